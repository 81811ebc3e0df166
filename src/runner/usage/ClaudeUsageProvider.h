#pragma once

#include "ground/async/Clock.h"
#include "ground/async/SerialWorker.h"
#include "runner/usage/AgentUsage.h"
#include "runner/usage/UsageProvider.h"

#include <QDateTime>
#include <QNetworkRequest>
#include <QObject>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace zorvik {

class SecretStore;
class UsageTransport;

// Claude Code's session and weekly limits from the usage service, with the per-model token
// breakdown of the session window from the tool's local logs.
//
// It signs in with the tool's own access token, which an interactive fetch (the user just asked
// to connect) reads from the tool's login file; it never writes that file. The provider keeps its
// copy of the token in the desktop's secret store so that routine fetches never read the file;
// without a secret store the token stays in memory only. The token goes only over HTTPS to the
// usage address, never to another origin, and is never logged.
//
// All work runs on a serial worker of its own, at low priority; calls come from and completions
// go to the GUI thread.
class ClaudeUsageProvider : public QObject, public UsageProvider {
    Q_OBJECT
public:
    static constexpr const char* kProviderId = "claude-code";
    static constexpr const char* kOwnTokenService = "net.zorvik.app.claude-usage-token";
    static constexpr int kTimeoutMs = 8000;
    static constexpr qint64 kSessionWindowSecs = 18000;

    struct Environment {
        SecretStore* secrets = nullptr; // required; the provider's own copy of the token
        QString home;                   // holds ".claude"; the user's home when empty
        QUrl usageUrl;                  // the build's usage address when empty
        std::function<std::unique_ptr<UsageTransport>()> makeTransport; // HTTPS when empty
        Clock* clock = &Clock::system();
        int timeoutMs = kTimeoutMs; // without any data for this long a request fails
    };

    // The first five members of AgentUsage: the usage answer before the breakdown is added.
    struct ParsedUtilization {
        double sessionUtilization = 0;
        std::optional<QDateTime> sessionResetsAt;
        std::optional<double> weeklyUtilization;
        std::optional<QDateTime> weeklyResetsAt;
        QList<ScopedWeeklyLimit> scopedWeekly;
    };

    explicit ClaudeUsageProvider(Environment environment, QObject* parent = nullptr);
    ~ClaudeUsageProvider() override;

    QString providerID() const override;
    QString displayName() const override;
    // A fetch of an older disconnect generation is dropped: its completion never runs.
    void fetchUsage(bool interactive, Completion completion) override;
    void invalidateCredentials() override;

    static QUrl defaultUsageUrl();
    static QNetworkRequest usageRequest(const QUrl& url, const QByteArray& token,
                                        int timeoutMs = kTimeoutMs);
    static std::optional<ParsedUtilization> parseUsageResponse(const QByteArray& data);
    static QString modelDisplayName(const QString& model);

private:
    struct Fetch {
        bool interactive = false;
        quint64 generation = 0;
        Completion completion;
    };

    void startFetch(const Fetch& fetch);
    void performUsageRequest(const QByteArray& token, const Fetch& fetch, bool retriedAfter401);
    void onResponse(const QByteArray& token, const Fetch& fetch, bool retriedAfter401, int status,
                    const std::optional<QByteArray>& body);
    void onUnauthorized(const QByteArray& token, const Fetch& fetch, bool retriedAfter401);
    void onSuccess(const ParsedUtilization& parsed, const Fetch& fetch);
    void post(const Fetch& fetch, const UsageFetchResult& result);
    bool isStale(const Fetch& fetch) const;

    std::optional<QByteArray> readOwnToken() const;
    void storeOwnToken(const QByteArray& token) const;
    void deleteOwnToken() const;
    std::optional<QByteArray> readClaudeCodeToken() const;

    Environment environment_;
    std::optional<QByteArray> cachedToken_;     // the worker's only
    std::atomic<quint64> generation_{0};        // bumped by every disconnect
    std::unique_ptr<UsageTransport> transport_; // used and destroyed on the worker
    // Last: it stops before the rest goes.
    SerialWorker worker_{QStringLiteral("net.zorvik.app.agent-usage"), QThread::LowPriority};
};

} // namespace zorvik
