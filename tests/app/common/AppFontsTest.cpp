#include "app/common/AppFonts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFontInfo>
#include <QResource>

#include <malloc.h>

namespace zorvik {
namespace {

qint64 heapInUse() {
    const struct mallinfo2 info = ::mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// The font database reads the bundled weights where the library maps them: a copy of each file
// would be held on the heap for the life of the process.
TEST(AppFontsTest, TheBundledWeightsLoadUnderTheDisplayFamilyWithoutACopyOfTheirFiles) {
    qint64 fileBytes = 0;
    for (const QFileInfo& file : QDir(QStringLiteral(":/fonts")).entryInfoList({"*.ttf"}))
        fileBytes += QResource(file.filePath()).uncompressedSize();
    ASSERT_GT(fileBytes, 500'000);

    const qint64 before = heapInUse();
    ASSERT_TRUE(AppFonts::load());
    EXPECT_LT(heapInUse() - before, fileBytes / 2);

    const QFont font(QString::fromLatin1(AppFonts::kDisplayFamily));
    EXPECT_TRUE(QFontInfo(font).family().startsWith(QStringLiteral("Montserrat")))
        << QFontInfo(font).family().toStdString();
}

} // namespace
} // namespace zorvik
