#pragma once

#include "runner/agents/AgentRegistry.h"
#include "runner/usage/AgentUsage.h"
#include "runner/usage/UsageProvider.h"

#include <QMap>
#include <QRect>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QMessageBox;
class QPushButton;

namespace zorvik {

class KeyValueStore;
class UsageMiniRingView;

// The status menu's coding-agent rows: one per visible agent. The Claude Code row shows the
// session usage on a ring and, once the user consented, opens on a click into an accordion with
// the weekly figures, up to three per-model weekly limits, up to four per-model token lines and a
// disconnect button. The other agents are placeholders.
//
// The owner (the status menu) calls menuWillOpen() each time the menu opens and follows
// sizeHint(), which changes when the accordion opens or closes (onToggleExpand tells when).
class AgentUsageMenuView : public QWidget {
public:
    using Track = std::function<void(const QString& name, const QMap<QString, QString>& props)>;
    using AskConsent = std::function<void(std::function<void()> accepted)>;

    static constexpr int kWidth = 280;
    static constexpr int kRowHeight = 56;
    static constexpr int kLineHeight = 18;

    struct Dependencies {
        KeyValueStore* userDefaults = nullptr;   // required
        std::unique_ptr<UsageProvider> provider; // required; owned by the view
        Track track;                             // usage telemetry; the host's relay when empty
        AskConsent askConsent;                   // the consent alert when empty
    };

    // A painted text: its frame from the last layout, its text, and whether it is shown.
    struct TextItem {
        QRect frame;
        QString text;
        bool visible = false;
    };

    explicit AgentUsageMenuView(Dependencies dependencies, QWidget* parent = nullptr);
    ~AgentUsageMenuView() override;

    // The menu is about to open: rebuild the rows and height, then fetch fresh usage.
    void menuWillOpen();
    void applyLayoutForState();
    // A routine fetch, when the user consented and the Claude row is shown.
    void refresh();
    const QList<AgentRegistry::Agent>& visibleAgents() const { return visibleAgents_; }

    QSize sizeHint() const override;

    // After a click opened or closed the accordion, and after a disconnect.
    std::function<void()> onToggleExpand;
    // The credits button closes the menu before it asks for consent.
    std::function<void()> onCloseMenu;

    static QMessageBox* makeConsentAlert(QWidget* parent);

    // What the rows show, for the owner's checks and tests.
    bool isExpanded() const { return isExpanded_; }
    bool isAuthorized() const { return isAuthorized_; }
    bool needsReconnect() const { return needsReconnect_; }
    bool accordionVisible() const;
    const QMap<QString, QRect>& agentRowFrames() const { return agentRowFrames_; }
    UsageMiniRingView* ring(const QString& agentId) const;
    QPushButton* creditsButton() const { return creditsButton_; }
    QPushButton* disconnectButton() const { return disconnectButton_; }
    QString chevronDescription() const;
    const TextItem& sessionLine() const { return sessionLine_; }
    const TextItem& weeklyLine() const { return weeklyLine_; }
    const TextItem& scopedLine(int index) const { return scopedLines_.at(size_t(index)); }
    const TextItem& modelName(int index) const { return modelNames_.at(size_t(index)); }
    const TextItem& modelTokens(int index) const { return modelTokens_.at(size_t(index)); }
    const TextItem& placeholderSubtitle(const QString& agentId) const;
    QString placeholderToolTip(const QString& agentId) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct PlaceholderRow {
        UsageMiniRingView* ring = nullptr;
        TextItem title;
        TextItem subtitle;
    };

    int accordionHeight() const;
    int shownScopedCount() const;
    int shownModelCount() const;
    bool claudeVisible() const;
    void layoutRows();
    int layoutClaudeRow(int top);
    void layoutAccordion(int top);
    void hideAll();
    void render(const AgentUsage& usage);
    void fetch(bool interactive, bool confirmAuthorization);
    void handleFetchResult(const UsageFetchResult& result, bool confirmAuthorization);
    void onCreditsClicked();
    void onDisconnectClicked();
    void signOut();
    void setExpanded(bool expanded);
    void setAuthorized(bool authorized);
    void updateCreditsTitle();

    KeyValueStore& userDefaults_;
    std::unique_ptr<UsageProvider> provider_;
    Track track_;
    AskConsent askConsent_;

    std::optional<AgentUsage> usage_;
    QList<AgentRegistry::Agent> visibleAgents_;
    bool isExpanded_ = false;
    bool isAuthorized_ = false;
    bool needsReconnect_ = false;
    int height_ = 1;

    UsageMiniRingView* ring_;
    QPushButton* creditsButton_;
    QPushButton* disconnectButton_;
    TextItem title_;
    TextItem sessionLine_;
    QRect chevronFrame_;
    bool chevronVisible_ = false;
    TextItem weeklyLine_;
    std::array<TextItem, 3> scopedLines_;
    std::array<TextItem, 4> modelNames_;
    std::array<TextItem, 4> modelTokens_;
    QRect claudeRowFrame_;
    QMap<QString, QRect> agentRowFrames_;
    QMap<QString, PlaceholderRow> placeholderRows_;
};

} // namespace zorvik
