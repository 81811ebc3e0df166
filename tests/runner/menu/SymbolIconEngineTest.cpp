#include "runner/menu/SymbolIconEngine.h"

#include <QIcon>
#include <QImage>
#include <gtest/gtest.h>

namespace zorvik {
namespace {

// Drawn when asked, at the size asked: the symbol over a clear square, whatever the tray picks.
TEST(SymbolIconEngineTest, DrawsTheSymbolOverAClearSquareAtEachSizeAsked) {
    const QIcon icon(new SymbolIconEngine(QStringLiteral("note.text"), Qt::white));
    for (int side : {16, 22, 48}) {
        SCOPED_TRACE(side);
        const QImage image = icon.pixmap(QSize(side, side)).toImage();
        ASSERT_EQ(image.size(), QSize(side, side));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        int drawn = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                drawn += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(drawn, side);
    }
    EXPECT_TRUE(icon.availableSizes().contains(QSize(22, 22)));
    EXPECT_FALSE(icon.isNull());
}

} // namespace
} // namespace zorvik
