#include "runner/usage/ClaudeUsageProvider.h"

#include "platform/fake/MemorySecretStore.h"
#include "runner/usage/NetworkUsageTransport.h"
#include "support/FutureWait.h"
#include "support/LoopbackHttpsServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvik {
namespace {

using Kind = UsageFetchResult::Kind;
using test::LoopbackHttpsServer;

const QString kOwnItem = QString::fromLatin1(ClaudeUsageProvider::kOwnTokenService);
const QByteArray kUsageBody = R"({"five_hour":{"utilization":42}})";

// The provider against a real TLS server on the loopback, trusting only that server's
// certificate.
class ClaudeUsageProviderHttpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        QDir(home.path()).mkpath(".claude");
        QFile file(home.filePath(".claude/.credentials.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"claudeAiOauth":{"accessToken":"fresh"}})");
    }

    std::unique_ptr<ClaudeUsageProvider> makeProvider(int timeoutMs) {
        ClaudeUsageProvider::Environment environment;
        environment.secrets = &secrets;
        environment.home = home.path();
        environment.usageUrl = server.url("/api/oauth/usage");
        environment.timeoutMs = timeoutMs;
        environment.makeTransport = [] {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.setCaCertificates({LoopbackHttpsServer::certificate()});
            return std::make_unique<NetworkUsageTransport>(tls);
        };
        return std::make_unique<ClaudeUsageProvider>(environment);
    }

    std::optional<Kind> fetch(bool interactive, int timeoutMs = ClaudeUsageProvider::kTimeoutMs) {
        const std::unique_ptr<ClaudeUsageProvider> provider = makeProvider(timeoutMs);
        std::optional<Kind> kind;
        provider->fetchUsage(interactive, [&kind](const UsageFetchResult& r) { kind = r.kind; });
        test::waitUntil([&kind] { return kind.has_value(); }, 15000);
        return kind;
    }

    QList<QByteArray> bearerTokens() const {
        QList<QByteArray> tokens;
        for (const LoopbackHttpsServer::Request& request : server.requests)
            for (const auto& [name, value] : request.headers)
                if (name == "Authorization")
                    tokens << value;
        return tokens;
    }

    LoopbackHttpsServer server;
    QTemporaryDir home;
    MemorySecretStore secrets;
};

TEST_F(ClaudeUsageProviderHttpsTest, StatusTable) {
    using Reply = LoopbackHttpsServer::Reply;
    const struct {
        const char* name;
        bool interactive;
        QList<Reply> replies;
        int timeoutMs;
        Kind kind;
        QList<QByteArray> sent;
    } cases[] = {
        {"200", false, {{200, kUsageBody}}, 8000, Kind::success, {"Bearer own"}},
        {"500 with a usage body", false, {{500, kUsageBody}}, 8000, Kind::success, {"Bearer own"}},
        {"malformed body",
         false,
         {{200, "{\"five_hour\":"}},
         8000,
         Kind::transientFailure,
         {"Bearer own"}},
        {"401 routine", false, {{401, "{}"}}, 8000, Kind::reauthorizationRequired, {"Bearer own"}},
        {"401 interactive, then a retry",
         true,
         {{401, "{}"}, {200, kUsageBody}},
         8000,
         Kind::success,
         {"Bearer own", "Bearer fresh"}},
        {"no answer in time",
         false,
         {{200, {}, {}, true}},
         500,
         Kind::transientFailure,
         {"Bearer own"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.requests.clear();
        server.replies = c.replies;
        secrets.setItem(kOwnItem, "own");
        EXPECT_EQ(fetch(c.interactive, c.timeoutMs), c.kind);
        EXPECT_EQ(bearerTokens(), c.sent);
    }
}

TEST_F(ClaudeUsageProviderHttpsTest, SendsTheThreeHeadersInOrder) {
    server.replies = {{200, kUsageBody}};
    secrets.setItem(kOwnItem, "own");
    ASSERT_EQ(fetch(false), Kind::success);
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].line, "GET /api/oauth/usage HTTP/1.1");
    QList<QPair<QByteArray, QByteArray>> ours;
    for (const auto& header : server.requests[0].headers)
        if (QList<QByteArray>{"Authorization", "anthropic-beta", "Content-Type"}.contains(
                header.first))
            ours << header;
    EXPECT_EQ(ours, (QList<QPair<QByteArray, QByteArray>>{{"Authorization", "Bearer own"},
                                                          {"anthropic-beta", "oauth-2025-04-20"},
                                                          {"Content-Type", "application/json"}}));
}

// The token never follows a redirect to another origin.
TEST_F(ClaudeUsageProviderHttpsTest, ARedirectToAnotherOriginIsNotFollowed) {
    LoopbackHttpsServer elsewhere;
    ASSERT_TRUE(elsewhere.start());
    elsewhere.replies = {{200, kUsageBody}};
    server.replies = {
        {302, {}, "Location: " + elsewhere.url("/api/oauth/usage").toEncoded() + "\r\n"}};
    secrets.setItem(kOwnItem, "own");
    EXPECT_EQ(fetch(false), Kind::transientFailure);
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(elsewhere.requests.isEmpty());
    EXPECT_EQ(secrets.item(kOwnItem), std::optional<QByteArray>("own"));
}

} // namespace
} // namespace zorvik
