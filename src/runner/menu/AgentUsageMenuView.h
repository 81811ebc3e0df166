#pragma once

#include "runner/menu/AgentUsageController.h"

#include <QMap>
#include <QRect>
#include <QWidget>

#include <array>
#include <functional>

class QMessageBox;
class QPushButton;

namespace zorvik {

class UsageMiniRingView;

// The status menu's coding-agent rows: one per visible agent. The Claude Code row shows the
// session usage on a ring and, once the user consented, opens on a click into an accordion with
// the weekly figures, up to three per-model weekly limits, up to four per-model token lines and a
// disconnect button. The other agents are placeholders. The view lays out and paints what its
// AgentUsageController holds, and hands it the clicks.
//
// The owner (the status menu) calls menuWillOpen() each time the menu opens and follows
// sizeHint(), which changes when the accordion opens or closes (onToggleExpand tells when).
class AgentUsageMenuView : public QWidget {
public:
    using Track = AgentUsageController::Track;
    using AskConsent = AgentUsageController::AskConsent;
    // askConsent, when empty, is the consent alert.
    using Dependencies = AgentUsageController::Dependencies;

    static constexpr int kWidth = 280;
    static constexpr int kRowHeight = 56;
    static constexpr int kLineHeight = 18;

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
    const QList<AgentRegistry::Agent>& visibleAgents() const { return controller_.visibleAgents(); }

    QSize sizeHint() const override;

    // After a click opened or closed the accordion, and after a disconnect.
    std::function<void()> onToggleExpand;
    // The credits button closes the menu before it asks for consent.
    std::function<void()> onCloseMenu;

    static QMessageBox* makeConsentAlert(QWidget* parent);

    // What the rows show, for the owner's checks and tests.
    const AgentUsageController& controller() const { return controller_; }
    bool isExpanded() const { return controller_.isExpanded(); }
    bool isAuthorized() const { return controller_.isAuthorized(); }
    bool needsReconnect() const { return controller_.needsReconnect(); }
    bool accordionVisible() const { return controller_.accordionVisible(); }
    const QMap<QString, QRect>& agentRowFrames() const { return agentRowFrames_; }
    UsageMiniRingView* ring(const QString& agentId) const;
    QPushButton* creditsButton() const { return creditsButton_; }
    QPushButton* disconnectButton() const { return disconnectButton_; }
    QString chevronDescription() const { return controller_.chevronDescription(); }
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
    void showState();
    void expandToggled();
    void layoutRows();
    int layoutClaudeRow(int top);
    void layoutAccordion(int top);
    void hideAll();

    AgentUsageController controller_;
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
