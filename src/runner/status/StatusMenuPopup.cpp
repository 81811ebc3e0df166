#include "runner/status/StatusMenuPopup.h"

#include "ground/logging/LogCategories.h"
#include "runner/menu/AgentUsageMenuView.h"
#include "runner/menu/BrightnessMenuItemView.h"
#include "runner/menu/InputLockMenuItemView.h"
#include "runner/menu/SystemMonitorMenuView.h"
#include "runner/status/StatusMenuLine.h"
#include "runner/status/StatusMenuModel.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace zorvik {
namespace {

class Separator : public QWidget {
public:
    explicit Separator(QWidget* parent) : QWidget(parent) { setFixedHeight(9); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(10, 4, width() - 20, 1), QColor(255, 255, 255, 40));
    }
};

} // namespace

StatusMenuPopup::StatusMenuPopup(Views views, const StatusMenuModel& model, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), views_(views), model_(model) {
    setWindowTitle(QStringLiteral("Zorvik menu"));
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(40, 40, 44));
    dark.setColor(QPalette::WindowText, QColor(236, 236, 240));
    dark.setColor(QPalette::Text, QColor(236, 236, 240));
    dark.setColor(QPalette::Highlight, QColor(46, 108, 220));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(dark);
    setAutoFillBackground(true);

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, kVerticalMargin, 0, kVerticalMargin);
    frame->setSpacing(0);
    scroller_ = new QScrollArea(this);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->viewport()->setAutoFillBackground(false);
    frame->addWidget(scroller_);
    content_ = new QWidget;
    auto* layout = new QVBoxLayout(content_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto addView = [this, layout](QWidget* view) {
        if (!view)
            return;
        view->setParent(content_);
        view->setFixedWidth(kWidth);
        layout->addWidget(view);
    };
    addView(views_.monitor);
    addView(views_.usage);
    addSeparator();
    addView(views_.brightness);
    addSeparator();
    addView(views_.keyboardLock);
    addLine(StatusCommand::trackpadLock, false);
    addSeparator();
    addLine(StatusCommand::muteMicrophone, true);
    addSeparator();
    addLine(StatusCommand::toggleMainWindow, true);
    addSeparator();
    addLine(StatusCommand::exportAllNotes, true);
    addLine(StatusCommand::importNotes, true);
    addSeparator();
    addLine(StatusCommand::openSettings, true);
    addSeparator();
    addLine(StatusCommand::checkForUpdates, true);
    addSeparator();
    addLine(StatusCommand::quit, true);
    scroller_->setWidget(content_);

    connect(&model_, &StatusMenuModel::changed, this, &StatusMenuPopup::refreshLines);
    refreshLines();
}

StatusMenuPopup::~StatusMenuPopup() {
    for (QWidget* view :
         {static_cast<QWidget*>(views_.monitor), static_cast<QWidget*>(views_.usage),
          static_cast<QWidget*>(views_.brightness), static_cast<QWidget*>(views_.keyboardLock)}) {
        if (view)
            view->setParent(nullptr);
    }
}

void StatusMenuPopup::addLine(StatusCommand command, bool actionable) {
    auto* line = new StatusMenuLine(actionable, content_);
    line->setFixedWidth(kWidth);
    lines_.insert(command, line);
    content_->layout()->addWidget(line);
    connect(line, &StatusMenuLine::triggered, this, [this, command] {
        close();
        emit commandChosen(command);
    });
}

void StatusMenuPopup::addSeparator() {
    auto* separator = new Separator(content_);
    separator->setFixedWidth(kWidth);
    content_->layout()->addWidget(separator);
}

void StatusMenuPopup::refreshLines() {
    for (const StatusMenuModel::Entry& entry : model_.entries()) {
        if (StatusMenuLine* line = lines_.value(entry.command))
            line->setContent(entry.title, entry.key.text(), entry.checked);
    }
}

void StatusMenuPopup::setUsageShown(bool shown) {
    if (views_.usage)
        views_.usage->setVisible(shown);
}

QPoint StatusMenuPopup::placement(const QRect& anchor, const QSize& size, const QRect& area) {
    const int x = std::clamp(anchor.left(), area.left(),
                             std::max(area.left(), area.right() + 1 - size.width()));
    int y = anchor.bottom() + 1;
    if (y + size.height() > area.bottom() + 1) {
        // No room below (a panel at the bottom): above the anchor, else as low as fits.
        y = anchor.top() - size.height();
        if (y < area.top())
            y = std::max(area.top(), area.bottom() + 1 - size.height());
    }
    return {x, y};
}

QSize StatusMenuPopup::fittedSize(const QSize& content, const QRect& area, int scrollBarWidth) {
    const int height = content.height() + 2 * kVerticalMargin;
    if (height <= area.height())
        return {content.width(), height};
    return {content.width() + scrollBarWidth, area.height()};
}

void StatusMenuPopup::openAt(const QRect& anchor) {
    anchor_ = anchor;
    followContent();
    show();
    raise();
    activateWindow();
}

void StatusMenuPopup::followContent() {
    content_->layout()->activate();
    content_->adjustSize();
    QScreen* screen = QGuiApplication::screenAt(anchor_.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, kWidth, QWIDGETSIZE_MAX);
    setFixedSize(
        fittedSize(content_->size(), area, scroller_->verticalScrollBar()->sizeHint().width()));
    move(placement(anchor_, size(), area));
}

void StatusMenuPopup::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    drawnSinceOpen_ = false;
    emit opened();
}

void StatusMenuPopup::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit closed();
}

void StatusMenuPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QColor(255, 255, 255, 50));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!std::exchange(drawnSinceOpen_, true))
        qCInfo(lcStatusMenu).noquote() << "[StatusMenu] menú dibujado";
}

} // namespace zorvik
