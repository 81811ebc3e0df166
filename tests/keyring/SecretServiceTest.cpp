#include "platform/linux/LibsecretSecretStore.h"

#include "support/QStringPrinter.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace zorvik {
namespace {

const QString kService = QStringLiteral("net.zorvik.app.test-item");

// What secret-tool, the desktop's own client, reads under the service attribute.
QByteArray lookedUp(const QString& service) {
    QProcess tool;
    tool.start("secret-tool", {"lookup", "service", service});
    tool.waitForFinished();
    return tool.readAllStandardOutput();
}

QString searched(const QString& service) {
    QProcess tool;
    tool.start("secret-tool", {"search", "--all", "service", service});
    tool.waitForFinished();
    return QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
}

// Runs under scripts/with-private-keyring.sh: a private bus with an unlocked keyring.
TEST(SecretServiceTest, KeepsOneItemUnderOurSchemaUntilRemoved) {
    LibsecretSecretStore store;
    ASSERT_TRUE(store.remove(kService));
    EXPECT_EQ(store.read(kService), std::nullopt);

    ASSERT_TRUE(store.write(kService, "Zorvik test item", "first-token"));
    ASSERT_TRUE(store.write(kService, "Zorvik test item", "second-token"));
    EXPECT_EQ(store.read(kService), std::optional<QByteArray>("second-token"));
    EXPECT_EQ(lookedUp(kService), "second-token");
    const QString listing = searched(kService);
    EXPECT_EQ(listing.count("\nlabel = "), 1) << listing.toStdString();
    EXPECT_TRUE(listing.contains("schema = net.zorvik.app.Secret")) << listing.toStdString();
    EXPECT_TRUE(listing.contains("label = Zorvik test item")) << listing.toStdString();

    // Another service is another item.
    ASSERT_TRUE(store.write(kService + ".other", "Other", "other-token"));
    ASSERT_TRUE(store.remove(kService));
    EXPECT_EQ(store.read(kService), std::nullopt);
    EXPECT_EQ(lookedUp(kService), "");
    EXPECT_EQ(store.read(kService + ".other"), std::optional<QByteArray>("other-token"));
}

QStringList* capturedLines = nullptr;

void capture(QtMsgType, const QMessageLogContext&, const QString& message) {
    capturedLines->append(message);
}

// Runs with a session bus address that leads nowhere.
TEST(NoSecretServiceTest, KeepsNothingAndSaysSoOnce) {
    QStringList lines;
    capturedLines = &lines;
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    LibsecretSecretStore store;
    EXPECT_FALSE(store.write(kService, "Zorvik test item", "a-token"));
    EXPECT_EQ(store.read(kService), std::nullopt);
    EXPECT_FALSE(store.remove(kService));
    EXPECT_FALSE(store.write(kService, "Zorvik test item", "a-token"));
    qInstallMessageHandler(previous);
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith("[AgentUsage]"));
    EXPECT_TRUE(lines[0].contains("solo en memoria"));
    EXPECT_FALSE(lines[0].contains("a-token"));
}

} // namespace
} // namespace zorvik
