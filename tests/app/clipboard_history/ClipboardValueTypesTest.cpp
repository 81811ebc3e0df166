/*
 * Checks two clipboard domain helpers: UrlDetector against a table of strings, and ContentHasher
 * against the system's sha256sum tool.
 */
#include "app/features/clipboard_history/domain/ContentHasher.h"
#include "app/features/clipboard_history/domain/UrlDetector.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace zorvik;

TEST(UrlDetectorTest, OnlyTextThatParsesWithASchemeAndAHostIsAUrl) {
    const struct {
        const char* text;
        bool isUrl;
    } cases[] = {
        {"https://a.b/c", true},
        {"http://user@host:8080/x?y#z", true},
        {"ftp://files.example.org", true},
        {"https://a.b/?q=<x>", true},
        {"https://a.b/%zz", true},
        {"https://a.b/two words", true},
        {"http://[::1]:8080/", true},
        {"", false},
        {" https://a.b", false},
        {"https://a.b c", false},
        {"mailto:x@y.z", false},
        {"example.com", false},
        {"localhost:8080", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https://:80/", false},
        {"just some words", false},
    };
    UrlDetector detector;
    for (const auto& c : cases)
        EXPECT_EQ(detector.isUrl(QString::fromUtf8(c.text)), c.isUrl) << c.text;
}

TEST(ContentHasherTest, MatchesSha256sumOfTheUtf8Bytes) {
    // The non-ASCII characters make the hash differ unless it is taken over UTF-8 bytes.
    const QString text = QStringLiteral("héllo ✓\nline two");
    QProcess sha;
    sha.start("sha256sum", {});
    ASSERT_TRUE(sha.waitForStarted());
    sha.write(text.toUtf8());
    sha.closeWriteChannel();
    ASSERT_TRUE(sha.waitForFinished());
    // sha256sum prints the hex digest, a space and a name, so the first space-separated field is
    // the digest.
    const QString expected = QString::fromLatin1(sha.readAllStandardOutput()).section(' ', 0, 0);
    EXPECT_EQ(ContentHasher().hashText(text), expected);
}
