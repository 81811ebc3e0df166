#pragma once

#include "runner/agents/AgentRegistry.h"
#include "runner/usage/AgentUsage.h"
#include "runner/usage/UsageProvider.h"

#include <QMap>
#include <QObject>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace zorvik {

class KeyValueStore;

// What the coding-agent rows of the status menu know and do: which agents are shown, the Claude
// Code usage and the texts made of it, whether the user consented and signed in, whether the
// accordion is open. Fetches the usage, asks for consent, signs out; the view lays out and paints
// what it holds. The consent, the sign-in and the accordion are kept in the user defaults.
class AgentUsageController : public QObject {
    Q_OBJECT
public:
    using Track = std::function<void(const QString& name, const QMap<QString, QString>& props)>;
    using AskConsent = std::function<void(std::function<void()> accepted)>;

    static constexpr int kMaxScoped = 3;
    static constexpr int kMaxModels = 4;
    static inline const QString kClaudeId = QStringLiteral("claude-code");

    struct Dependencies {
        KeyValueStore* userDefaults = nullptr;   // required
        std::unique_ptr<UsageProvider> provider; // required; owned here
        Track track;                             // usage telemetry; none when empty
        AskConsent askConsent;                   // required
    };

    // The texts of the Claude Code row and its accordion. They stay as they were when the usage
    // goes; the session line alone goes back to its placeholder on a disconnect.
    struct Lines {
        QString session;
        QString weekly;
        std::array<QString, kMaxScoped> scoped;
        std::array<QString, kMaxModels> modelNames;
        std::array<QString, kMaxModels> modelTokens;
    };

    explicit AgentUsageController(Dependencies dependencies, QObject* parent = nullptr);
    ~AgentUsageController() override;

    // Reads which agents are shown again.
    void reloadAgents();
    // A routine fetch, when the user consented and the Claude row is shown.
    void refresh();
    // The credits button: reconnects at once when signed in, else closes the menu and, on a
    // later turn, asks for consent before the first interactive fetch.
    void credits();
    void disconnect();
    // A click on an agent's row: the signed-in Claude row opens or closes the accordion.
    void rowClicked(const QString& agentId);

    const QList<AgentRegistry::Agent>& visibleAgents() const { return visibleAgents_; }
    bool claudeVisible() const;
    bool isExpanded() const { return isExpanded_; }
    bool isAuthorized() const { return isAuthorized_; }
    bool needsReconnect() const { return needsReconnect_; }
    bool showsCredits() const { return !isAuthorized_ || needsReconnect_; }
    bool accordionVisible() const { return claudeVisible() && isAuthorized_ && isExpanded_; }
    int shownScopedCount() const;
    int shownModelCount() const;
    const Lines& lines() const { return lines_; }
    // The session's share for the ring; none shows "—".
    std::optional<double> sessionProgress() const { return sessionProgress_; }
    QString creditsTitle() const;
    QString chevronDescription() const;

signals:
    // What the rows show changed: they are laid out again.
    void changed();
    // A click opened or closed the accordion, or the user disconnected: the owner lays the menu
    // out again.
    void expandToggled();
    void menuCloseRequested();

private:
    void fetch(bool interactive, bool confirmAuthorization);
    void handleFetchResult(const UsageFetchResult& result, bool confirmAuthorization);
    void render(const AgentUsage& usage);
    void signOut();
    void setExpanded(bool expanded);
    void setAuthorized(bool authorized);

    KeyValueStore& userDefaults_;
    std::unique_ptr<UsageProvider> provider_;
    Track track_;
    AskConsent askConsent_;

    QList<AgentRegistry::Agent> visibleAgents_;
    std::optional<AgentUsage> usage_;
    bool isExpanded_ = false;
    bool isAuthorized_ = false;
    bool needsReconnect_ = false;
    Lines lines_;
    std::optional<double> sessionProgress_;
};

} // namespace zorvik
