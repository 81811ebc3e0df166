#include "app/features/clipboard_history/domain/ClipboardEventFormatException.h"
#include "app/features/clipboard_history/domain/ContentHasher.h"
#include "app/features/clipboard_history/domain/RawClipboardEvent.h"
#include "app/features/clipboard_history/domain/UrlDetector.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace zorvik;

TEST(UrlDetectorTest, OnlyAbsoluteUrlsWithAHostAreUrls) {
    const struct {
        const char* text;
        bool isUrl;
    } cases[] = {
        {"https://a.b/c", true},
        {"http://user@host:8080/x?y#z", true},
        {"ftp://files.example.org", true},
        {"", false},
        {" https://a.b", false},
        {"https://a.b ", false},
        {"mailto:x@y.z", false},
        {"example.com", false},
        {"localhost:8080", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"just some words", false},
    };
    UrlDetector detector;
    for (const auto& c : cases)
        EXPECT_EQ(detector.isUrl(QString::fromUtf8(c.text)), c.isUrl) << c.text;
}

TEST(ContentHasherTest, MatchesSha256sumOfTheUtf8Bytes) {
    const QString text = QStringLiteral("héllo ✓\nline two");
    QProcess sha;
    sha.start("sha256sum", {});
    ASSERT_TRUE(sha.waitForStarted());
    sha.write(text.toUtf8());
    sha.closeWriteChannel();
    ASSERT_TRUE(sha.waitForFinished());
    const QString expected = QString::fromLatin1(sha.readAllStandardOutput()).section(' ', 0, 0);
    EXPECT_EQ(ContentHasher().hashText(text), expected);
}

TEST(RawClipboardEventTest, ReadsEveryKeyAndDefaultsTheSourceApplication) {
    const RawClipboardEvent event = RawClipboardEvent::fromMap(
        {{"type", "image"}, {"imageBlobPath", "/b.png"}, {"thumbnailPath", "/t.png"},
         {"byteSize", qint64(5'000'000'000)}, {"width", 3840}, {"height", qint64(2160)},
         {"sourceAppIconPath", "/i.png"}, {"copiedAtEpochMs", qint64(1'700'000'000'123)}});
    EXPECT_EQ(event.type, "image");
    EXPECT_EQ(event.byteSize, 5'000'000'000);
    EXPECT_EQ(event.width, 3840);
    EXPECT_EQ(event.copiedAtEpochMs, 1'700'000'000'123);
    EXPECT_EQ(event.sourceAppName, "");
    EXPECT_EQ(event.sourceAppBundleId, "");
    EXPECT_FALSE(event.text.has_value());
}

TEST(RawClipboardEventTest, RejectsMissingOrMistypedValues) {
    const QVariantMap valid{{"type", "text"}, {"copiedAtEpochMs", 1}};
    const struct {
        const char* key;
        QVariant value;
    } cases[] = {
        {"type", QVariant()},          {"type", 3},         {"copiedAtEpochMs", QVariant()},
        {"copiedAtEpochMs", "1"},      {"copiedAtEpochMs", 1.5}, {"text", 5},
        {"byteSize", "big"},           {"width", true},     {"sourceAppName", QVariantList{}},
    };
    for (const auto& c : cases) {
        QVariantMap map = valid;
        if (c.value.isValid())
            map.insert(c.key, c.value);
        else
            map.remove(c.key);
        EXPECT_THROW(RawClipboardEvent::fromMap(map), ClipboardEventFormatException) << c.key;
    }
    try {
        RawClipboardEvent::fromMap({{"type", "text"}, {"copiedAtEpochMs", "x"}});
    } catch (const ClipboardEventFormatException& e) {
        EXPECT_STREQ(e.what(), "RawClipboardEvent payload inválido: se esperaba int en "
                               "\"copiedAtEpochMs\", se recibió String (x)");
    }
}
