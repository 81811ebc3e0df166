/*
 * Checks that MathImageProvider draws a formula's SVG from a shared FormulaCache into an image
 * that is transparent where the SVG draws nothing. With no size asked, the image is expected at 40
 * by 20, twice the cached 20 by 10. An asked size is used as it is. An id the cache lacks yields a
 * null image.
 */
#include "app/core/markdown/MathImageProvider.h"
#include "app/core/markdown/FormulaCache.h"

#include <gtest/gtest.h>

#include <memory>

namespace zorvik {
namespace {

// A formula whose left half is a red bar: what is drawn must fill the size asked for, the
// rest stays transparent.
TEST(MathImageProviderTest, DrawsTheFormulaAtTheSizeAskedForOnATransparentGround) {
    auto cache = std::make_shared<FormulaCache>();
    cache->insert("f", {"image://zorvikmath/f", QSizeF(20, 10),
                        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10">)"
                        R"(<rect width="10" height="10" fill="#ff0000"/></svg>)"});
    MathImageProvider provider(cache);

    struct Case {
        QSize requested;
        QSize expected;
    };
    for (const Case& c : {Case{QSize(), QSize(40, 20)}, Case{QSize(100, 50), QSize(100, 50)}}) {
        SCOPED_TRACE(c.requested.width());
        QSize size;
        const QImage image = provider.requestImage("f", &size, c.requested);
        ASSERT_EQ(image.size(), c.expected);
        EXPECT_EQ(size, c.expected);
        // The rectangle covers x 0 to 10 of the 20-unit viewBox, so at 40 by 20 pixel (10, 10) is
        // red and (30, 10) is transparent; at 100 by 50 the pixels are (25, 25) and (75, 25).
        EXPECT_EQ(image.pixelColor(c.expected.width() / 4, c.expected.height() / 2),
                  QColor(255, 0, 0));
        EXPECT_EQ(image.pixelColor(c.expected.width() * 3 / 4, c.expected.height() / 2).alpha(), 0);
    }
    EXPECT_TRUE(provider.requestImage("unknown", nullptr, QSize()).isNull());
}

} // namespace
} // namespace zorvik
