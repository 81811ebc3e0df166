/*
 * Paints the coding-agent rows from the controller's state and turns presses and tooltip requests
 * into controller calls or tooltips. Texts are not child widgets but TextItem frames that
 * paintEvent() draws and the owner's checks read; the rings and the two buttons are child widgets
 * shown or hidden on each pass. Every layout pass starts from hideAll() and stacks the visible
 * rows top to bottom, with the accordion only under the Claude row. The controller's changed()
 * leads to showState(), which copies its texts and lays out again, while height_ changes only in
 * applyLayoutForState().
 */
#include "runner/menu/AgentUsageMenuView.h"

#include "runner/menu/UsageMiniRingView.h"

#include <QHelpEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace zorvik {
namespace {

// A reference to the controller's id, so both classes compare against the same string.
const QString& kClaudeId = AgentUsageController::kClaudeId;
const QString kNoValue = QStringLiteral("—");

// Height of the accordion apart from its scoped and model lines, added in accordionHeight().
constexpr int kBaseAccordion = 50;

QFont systemFont(const QFont& base, int pixels, QFont::Weight weight) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(alpha);
    return color;
}

// colour is a style-sheet colour string and weight a CSS font weight; the button draws as bare
// text.
QPushButton* textButton(QWidget* parent, const QString& colour, int weight) {
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; "
                                         "text-align: left; padding: 0; color: %1; "
                                         "font-size: 11px; font-weight: %2; }")
                              .arg(colour)
                              .arg(weight));
    return button;
}

void drawText(QPainter& painter, const AgentUsageMenuView::TextItem& item, const QFont& font,
              const QColor& colour, Qt::Alignment alignment) {
    // Hidden, unplaced or empty items draw nothing; the text is elided on the right to fit the
    // frame's width.
    if (!item.visible || item.frame.isEmpty() || item.text.isEmpty())
        return;
    painter.setFont(font);
    painter.setPen(colour);
    const QString shown =
        QFontMetrics(font).elidedText(item.text, Qt::ElideRight, item.frame.width());
    painter.drawText(item.frame, int(alignment | Qt::AlignVCenter), shown);
}

// The consent alert, unless the owner asks in its own way.
AgentUsageMenuView::Dependencies withConsentAlert(AgentUsageMenuView::Dependencies dependencies,
                                                  QWidget* receiver) {
    // The alert has no parent and deletes itself on close; accepted is connected with the view as
    // context, so it does not run once the view is gone.
    if (!dependencies.askConsent)
        dependencies.askConsent = [receiver](std::function<void()> accepted) {
            QMessageBox* alert = AgentUsageMenuView::makeConsentAlert(nullptr);
            alert->setAttribute(Qt::WA_DeleteOnClose);
            QObject::connect(alert, &QMessageBox::accepted, receiver, std::move(accepted));
            // open() returns at once; the choice arrives later through accepted.
            alert->open();
            alert->raise();
            alert->activateWindow();
        };
    return dependencies;
}

} // namespace

// controller_ is the first member, so it is built before the ring and buttons; the default consent
// alert is put in before the controller takes the dependencies.
AgentUsageMenuView::AgentUsageMenuView(Dependencies dependencies, QWidget* parent)
    : QWidget(parent), controller_(withConsentAlert(std::move(dependencies), this)),
      ring_(new UsageMiniRingView(this)),
      creditsButton_(textButton(this, QStringLiteral("rgb(217, 119, 87)"), 600)),
      disconnectButton_(textButton(this, QStringLiteral("rgb(255, 59, 48)"), 500)) {
    title_.text = QStringLiteral("Claude Code");
    disconnectButton_->setText(QStringLiteral("Disconnect account"));
    connect(creditsButton_, &QPushButton::clicked, &controller_, &AgentUsageController::credits);
    connect(disconnectButton_, &QPushButton::clicked, &controller_,
            &AgentUsageController::disconnect);
    // changed() copies the texts again; expandToggled() only repaints and tells the owner.
    connect(&controller_, &AgentUsageController::changed, this, [this] { showState(); });
    connect(&controller_, &AgentUsageController::expandToggled, this, [this] { expandToggled(); });
    connect(&controller_, &AgentUsageController::menuCloseRequested, this, [this] {
        if (onCloseMenu)
            onCloseMenu();
    });
    // Each registered agent other than Claude gets a placeholder row up front, visible or not, so
    // layout only shows or hides them.
    for (const AgentRegistry::Agent& agent : AgentRegistry::all()) {
        if (agent.id == kClaudeId)
            continue;
        PlaceholderRow row;
        row.ring = new UsageMiniRingView(this);
        row.ring->setProgress(0);
        row.ring->setLabel(kNoValue);
        row.title.text = agent.name;
        row.subtitle.text = QStringLiteral("Coming soon");
        placeholderRows_.insert(agent.id, row);
    }
    // The first pass uses the starting height_ of 1; applyLayoutForState() then sets the real
    // height.
    resize(kWidth, height_);
    showState();
    applyLayoutForState();
}

AgentUsageMenuView::~AgentUsageMenuView() = default;

// Layout comes before the fetch; a fetch result reaches the rows through changed() and
// showState().
void AgentUsageMenuView::menuWillOpen() {
    applyLayoutForState();
    refresh();
}

void AgentUsageMenuView::applyLayoutForState() {
    controller_.reloadAgents();
    // Eight pixels of margin, a row per visible agent and the accordion: two agents with it closed
    // give 8 + 2×56 = 120, with 1 as the floor.
    height_ = std::max(1, 8 + kRowHeight * int(visibleAgents().size()) + accordionHeight());
    setFixedHeight(height_);
    updateGeometry();
    layoutRows();
}

void AgentUsageMenuView::refresh() {
    controller_.refresh();
}

QSize AgentUsageMenuView::sizeHint() const {
    return {kWidth, height_};
}

// The ring, the texts and the credits button as the controller has them, laid out again.
void AgentUsageMenuView::showState() {
    // No session share shows an empty ring labelled with a dash.
    if (const std::optional<double> progress = controller_.sessionProgress()) {
        ring_->setProgress(*progress);
    } else {
        ring_->setProgress(0);
        ring_->setLabel(kNoValue);
    }
    const AgentUsageController::Lines& lines = controller_.lines();
    sessionLine_.text = lines.session;
    weeklyLine_.text = lines.weekly;
    for (size_t i = 0; i < scopedLines_.size(); ++i)
        scopedLines_[i].text = lines.scoped[i];
    for (size_t i = 0; i < modelNames_.size(); ++i) {
        modelNames_[i].text = lines.modelNames[i];
        modelTokens_[i].text = lines.modelTokens[i];
    }
    creditsButton_->setText(controller_.creditsTitle());
    setAccessibleDescription(chevronDescription());
    layoutRows();
}

// The height is not changed here; applyLayoutForState() sets it.
void AgentUsageMenuView::expandToggled() {
    setAccessibleDescription(chevronDescription());
    update();
    if (onToggleExpand)
        onToggleExpand();
}

// Two scoped limits and three models give 50 + 18×5 = 140.
int AgentUsageMenuView::accordionHeight() const {
    if (!accordionVisible())
        return 0;
    return kBaseAccordion +
           kLineHeight * (controller_.shownScopedCount() + controller_.shownModelCount());
}

void AgentUsageMenuView::hideAll() {
    ring_->hide();
    creditsButton_->hide();
    disconnectButton_->hide();
    title_.visible = sessionLine_.visible = chevronVisible_ = false;
    // Frames and visibility are cleared but the texts kept, since only showState() sets texts and
    // later layouts reuse them.
    weeklyLine_ = {QRect(), weeklyLine_.text, false};
    for (TextItem& item : scopedLines_)
        item = {QRect(), item.text, false};
    for (size_t i = 0; i < modelNames_.size(); ++i) {
        modelNames_[i] = {QRect(), modelNames_[i].text, false};
        modelTokens_[i] = {QRect(), modelTokens_[i].text, false};
    }
    for (PlaceholderRow& row : placeholderRows_) {
        row.ring->hide();
        row.title.visible = row.subtitle.visible = false;
    }
    // Row frames are rebuilt on each pass, so presses only hit rows laid out now.
    agentRowFrames_.clear();
}

void AgentUsageMenuView::layoutRows() {
    hideAll();
    const int w = width();
    int top = 4;
    // Rows stack from y = 4; the Claude row may be taller by its accordion.
    for (const AgentRegistry::Agent& agent : visibleAgents()) {
        const QRect row(0, top, w, kRowHeight);
        // The hit frame covers the row itself only, so presses inside the accordion miss every
        // frame and go to QWidget.
        agentRowFrames_.insert(agent.id, row);
        if (agent.id == kClaudeId) {
            top = layoutClaudeRow(top);
            continue;
        }
        // Every non-Claude agent got a placeholder in the constructor, so operator[] finds one
        // here.
        PlaceholderRow& placeholder = placeholderRows_[agent.id];
        const int mid = top + kRowHeight / 2;
        // A 40×40 ring centred on the row: at top 4 with row height 56, mid is 32 and the ring
        // spans y 12 to 52.
        placeholder.ring->setGeometry(22, mid - 20, 40, 40);
        placeholder.ring->show();
        placeholder.title = {QRect(72, mid - 18, w - 130, 16), placeholder.title.text, true};
        placeholder.subtitle = {QRect(72, mid + 2, w - 130, 14), placeholder.subtitle.text, true};
        top += kRowHeight;
    }
    update();
}

int AgentUsageMenuView::layoutClaudeRow(int top) {
    const int w = width();
    claudeRowFrame_ = QRect(0, top, w, kRowHeight);
    const int mid = top + kRowHeight / 2;
    ring_->setGeometry(22, mid - 20, 40, 40);
    ring_->show();
    title_ = {QRect(72, mid - 18, w - 130, 16), title_.text, true};
    // Without consent, or while a reconnect is needed, the credits button takes the session line's
    // place and the chevron is hidden.
    const bool showCredits = controller_.showsCredits();
    sessionLine_ = {QRect(72, mid + 2, w - 130, 14), sessionLine_.text, !showCredits};
    creditsButton_->setGeometry(68, mid, 150, 18);
    creditsButton_->setVisible(showCredits);
    chevronFrame_ = QRect(w - 36, mid - 7, 14, 14);
    chevronVisible_ = !showCredits;
    const int rowBottom = top + kRowHeight;
    // The next row starts right under this one unless the accordion adds its height.
    if (!accordionVisible())
        return rowBottom;
    layoutAccordion(rowBottom);
    return rowBottom + accordionHeight();
}

void AgentUsageMenuView::layoutAccordion(int top) {
    const int w = width();
    // 22 px margins on both sides.
    const int lineWidth = w - 44;
    int y = top + 2;
    weeklyLine_ = {QRect(22, y, lineWidth, kLineHeight), weeklyLine_.text, true};
    y += kLineHeight;
    for (int i = 0; i < controller_.shownScopedCount(); ++i, y += kLineHeight)
        scopedLines_[size_t(i)] = {QRect(22, y, lineWidth, kLineHeight),
                                   scopedLines_[size_t(i)].text, true};
    y += 2;
    const QFont tokensFont = systemFont(font(), 11, QFont::Normal);
    for (int i = 0; i < controller_.shownModelCount(); ++i, y += kLineHeight) {
        TextItem& tokens = modelTokens_[size_t(i)];
        // The tokens column takes its natural width plus 6, capped at w − 104; the name gets the
        // rest less an 8 px gap. At width 280, a 60 px tokens text gives a 66 px column at x 192
        // and a 162 px name.
        const int natural =
            int(std::ceil(QFontMetricsF(tokensFont).horizontalAdvance(tokens.text)));
        const int tokensWidth = std::min(natural + 6, w - 104);
        tokens = {QRect(w - 22 - tokensWidth, y, tokensWidth, kLineHeight), tokens.text, true};
        TextItem& name = modelNames_[size_t(i)];
        name = {QRect(22, y, lineWidth - tokensWidth - 8, kLineHeight), name.text, true};
    }
    // The disconnect button sits under the last model line, inside the height accordionHeight()
    // reserved.
    disconnectButton_->setGeometry(18, y + 2, lineWidth, kLineHeight);
    disconnectButton_->show();
}

// Unknown agent ids give nullptr.
UsageMiniRingView* AgentUsageMenuView::ring(const QString& agentId) const {
    if (agentId == kClaudeId)
        return ring_;
    const auto it = placeholderRows_.constFind(agentId);
    return it == placeholderRows_.cend() ? nullptr : it->ring;
}

const AgentUsageMenuView::TextItem&
AgentUsageMenuView::placeholderSubtitle(const QString& agentId) const {
    // Unknown agents get one shared empty, hidden item, so a reference can always be returned.
    static const TextItem none;
    const auto it = placeholderRows_.constFind(agentId);
    return it == placeholderRows_.cend() ? none : it->subtitle;
}

QString AgentUsageMenuView::placeholderToolTip(const QString& agentId) const {
    const auto it = placeholderRows_.constFind(agentId);
    return it == placeholderRows_.cend()
               ? QString()
               : it->title.text + QStringLiteral(" usage monitoring is coming in a future update");
}

QMessageBox* AgentUsageMenuView::makeConsentAlert(QWidget* parent) {
    auto* alert = new QMessageBox(parent);
    alert->setWindowTitle(QStringLiteral("Zorvik"));
    alert->setWindowModality(Qt::ApplicationModal);
    alert->setIcon(QMessageBox::Question);
    alert->setText(QStringLiteral("Receive Claude usage updates?"));
    alert->setInformativeText(QStringLiteral(
        "Zorvik shows your Claude Code session and weekly usage in the status menu. To connect, "
        "it reads the Claude Code sign-in file in your home folder (~/.claude/.credentials.json) "
        "and keeps a copy of its short-lived access token in your desktop keyring. Only the "
        "access token is read; the file is never changed."));
    QPushButton* receive =
        alert->addButton(QStringLiteral("Receive Updates"), QMessageBox::AcceptRole);
    alert->addButton(QStringLiteral("Not Now"), QMessageBox::RejectRole);
    alert->setDefaultButton(receive);
    return alert;
}

bool AgentUsageMenuView::event(QEvent* event) {
    // Only visible placeholder titles have tooltips; elsewhere any tooltip is hidden and the event
    // is not passed on.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        for (auto it = placeholderRows_.cbegin(); it != placeholderRows_.cend(); ++it) {
            if (it->title.visible && it->title.frame.contains(help->pos())) {
                QToolTip::showText(help->globalPos(), placeholderToolTip(it.key()), this);
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void AgentUsageMenuView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutRows();
}

void AgentUsageMenuView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Colours come from the palette's text colour, with the secondary texts at 60% opacity.
    const QColor label = palette().color(QPalette::WindowText);
    const QColor secondary = withAlpha(label, 0.6);

    QPainterPath backdrop;
    // Inset 10 px sideways and 4 px vertically, with 10 px corners, behind all rows.
    backdrop.addRoundedRect(QRectF(rect()).adjusted(10, 4, -10, -4), 10, 10);
    painter.fillPath(backdrop, withAlpha(label, 0.06));

    const QFont titleFont = systemFont(font(), 13, QFont::DemiBold);
    const QFont lineFont = systemFont(font(), 11, QFont::Normal);
    drawText(painter, title_, titleFont, label, Qt::AlignLeft);
    drawText(painter, sessionLine_, lineFont, secondary, Qt::AlignLeft);
    // Weekly and scoped lines are centred; model lines split into a left name and right tokens.
    drawText(painter, weeklyLine_, lineFont, secondary, Qt::AlignHCenter);
    for (const TextItem& item : scopedLines_)
        drawText(painter, item, lineFont, secondary, Qt::AlignHCenter);
    const QFont nameFont = systemFont(font(), 11, QFont::Medium);
    for (size_t i = 0; i < modelNames_.size(); ++i) {
        drawText(painter, modelNames_[i], nameFont, label, Qt::AlignLeft);
        drawText(painter, modelTokens_[i], lineFont, secondary, Qt::AlignRight);
    }
    const QFont soonFont = systemFont(font(), 11, QFont::DemiBold);
    for (const PlaceholderRow& row : placeholderRows_) {
        drawText(painter, row.title, titleFont, label, Qt::AlignLeft);
        drawText(painter, row.subtitle, soonFont, palette().color(QPalette::Highlight),
                 Qt::AlignLeft);
    }
    if (chevronVisible_) {
        // A chevron pointing down when closed, up when open.
        const QRectF box = QRectF(chevronFrame_).adjusted(3, 4.5, -3, -4.5);
        QPainterPath chevron;
        // The tip is at the top when expanded; a 14×14 frame inset by 3 and 4.5 leaves an 8×5 box.
        const qreal tipY = isExpanded() ? box.top() : box.bottom();
        const qreal baseY = isExpanded() ? box.bottom() : box.top();
        chevron.moveTo(box.left(), baseY);
        chevron.lineTo(box.center().x(), tipY);
        chevron.lineTo(box.right(), baseY);
        QPen pen(secondary, 1.8);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(chevron);
    }
}

void AgentUsageMenuView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Frames are stacked without overlap, so the first hit is the only one; a miss passes the
    // press on to QWidget.
    const auto row = std::find_if(agentRowFrames_.cbegin(), agentRowFrames_.cend(),
                                  [&at](const QRect& frame) { return frame.contains(at); });
    if (row == agentRowFrames_.cend()) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A hit is not passed to the base; the controller decides whether it toggles.
    controller_.rowClicked(row.key());
}

} // namespace zorvik
