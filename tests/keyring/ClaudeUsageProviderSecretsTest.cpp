#include "runner/usage/ClaudeUsageProvider.h"

#include "platform/linux/LibsecretSecretStore.h"
#include "support/FutureWait.h"
#include "support/ScriptedUsageTransport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvik {
namespace {

using Kind = UsageFetchResult::Kind;
using test::ScriptedUsageTransport;

// Unlikely to appear in any file by chance.
const QByteArray kToolToken = "tool-token-7f3a9c21e5";

// The provider's own token copy with the real libsecret store: with a keyring daemon on a
// private bus (run under scripts/with-private-keyring.sh), and with no bus at all.
class ProviderSecretsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(home.path()).mkpath(".claude");
        QFile file(home.filePath(".claude/.credentials.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"claudeAiOauth":{"accessToken":")" + kToolToken + R"("}})");
        transport->script = {UsageTransport::Response{200, R"({"five_hour":{"utilization":1}})"},
                             UsageTransport::Response{200, R"({"five_hour":{"utilization":2}})"}};
    }

    std::unique_ptr<ClaudeUsageProvider> makeProvider() {
        ClaudeUsageProvider::Environment environment;
        environment.secrets = &store;
        environment.home = home.path();
        environment.usageUrl = QUrl("https://usage.invalid/api/oauth/usage");
        environment.makeTransport = [state = transport] {
            return std::make_unique<ScriptedUsageTransport>(state);
        };
        return std::make_unique<ClaudeUsageProvider>(environment);
    }

    static std::optional<Kind> fetch(ClaudeUsageProvider& provider, bool interactive) {
        std::optional<Kind> kind;
        provider.fetchUsage(interactive, [&kind](const UsageFetchResult& r) { kind = r.kind; });
        test::waitUntil([&kind] { return kind.has_value(); }, 30000);
        return kind;
    }

    // Files below the folder, other than the tool's login, that hold the token in the clear.
    QStringList filesHoldingTheToken(const QString& folder) const {
        QStringList found;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!path.endsWith("/.credentials.json") && file.open(QIODevice::ReadOnly) &&
                file.readAll().contains(kToolToken))
                found << path;
        }
        return found;
    }

    QTemporaryDir home;
    LibsecretSecretStore store;
    std::shared_ptr<ScriptedUsageTransport::State> transport =
        std::make_shared<ScriptedUsageTransport::State>();
};

QByteArray lookedUp() {
    QProcess tool;
    tool.start("secret-tool", {"lookup", "service", ClaudeUsageProvider::kOwnTokenService});
    tool.waitForFinished();
    return tool.readAllStandardOutput();
}

using SecretServiceProviderTest = ProviderSecretsFixture;

TEST_F(SecretServiceProviderTest, TheCopyLivesInTheKeyringAcrossRestartsUntilDisconnect) {
    {
        const auto provider = makeProvider();
        ASSERT_EQ(fetch(*provider, true), Kind::success);
    }
    EXPECT_EQ(lookedUp(), kToolToken);
    // Only the keyring holds it, encrypted: no file of ours, nor the keyring's own, in the clear.
    EXPECT_TRUE(filesHoldingTheToken(home.path()).isEmpty());
    EXPECT_TRUE(filesHoldingTheToken(qEnvironmentVariable("XDG_DATA_HOME")).isEmpty());

    // The tool's login goes away; a restarted provider still serves routine fetches.
    QFile::remove(home.filePath(".claude/.credentials.json"));
    const auto provider = makeProvider();
    ASSERT_EQ(fetch(*provider, false), Kind::success);
    EXPECT_EQ(transport->tokens(), (QList<QByteArray>{kToolToken, kToolToken}));

    provider->invalidateCredentials();
    EXPECT_EQ(fetch(*provider, false), Kind::reauthorizationRequired);
    EXPECT_EQ(lookedUp(), "");
}

using NoSecretServiceProviderTest = ProviderSecretsFixture;

TEST_F(NoSecretServiceProviderTest, TheTokenStaysInMemoryOnly) {
    {
        const auto provider = makeProvider();
        ASSERT_EQ(fetch(*provider, true), Kind::success);
        ASSERT_EQ(fetch(*provider, false), Kind::success);
    }
    EXPECT_TRUE(filesHoldingTheToken(home.path()).isEmpty());
    const auto restarted = makeProvider();
    EXPECT_EQ(fetch(*restarted, false), Kind::reauthorizationRequired);
}

} // namespace
} // namespace zorvik
