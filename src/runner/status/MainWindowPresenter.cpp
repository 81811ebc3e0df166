#include "runner/status/MainWindowPresenter.h"

#include "platform/FrontmostApplication.h"
#include "runner/status/MainWindowFrame.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace zorvik {

MainWindowPresenter::MainWindowPresenter(QWindow& window, const FrontmostApplication& frontmost,
                                         ActivateWindow activate, VisibleArea visibleArea)
    : window_(&window), frontmost_(frontmost), activate_(std::move(activate)),
      visibleArea_(visibleArea ? std::move(visibleArea) : VisibleArea(visibleAreaUnderPointer)) {}

std::optional<QRect> MainWindowPresenter::visibleAreaUnderPointer() {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return screen->availableGeometry();
}

void MainWindowPresenter::present() {
    if (!window_)
        return;
    if (const std::optional<QRect> area = visibleArea_()) {
        const QRect frame = MainWindowFrame::on(*area);
        // A visible area smaller than the window's usual minimum still shows all of it.
        if (!usualMinimum_)
            usualMinimum_ = window_->minimumSize();
        window_->setMinimumSize(usualMinimum_->boundedTo(frame.size()));
        window_->setGeometry(frame);
    }
    window_->setOpacity(1.0);
    if (!window_->flags().testFlag(Qt::WindowStaysOnTopHint))
        window_->setFlag(Qt::WindowStaysOnTopHint, true);
    window_->show();
    window_->raise();
    window_->requestActivate();
}

void MainWindowPresenter::toggle() {
    if (!window_)
        return;
    if (window_->isVisible()) {
        window_->hide();
        if (const std::optional<FrontmostApplicationInfo> previous =
                std::exchange(previousFrontmost_, std::nullopt);
            previous && activate_)
            activate_(previous->window);
        return;
    }
    // Our own windows are told by our pid: a window that does not give one is someone else's.
    previousFrontmost_ = frontmost_.current();
    if (previousFrontmost_ && previousFrontmost_->isThisApplication())
        previousFrontmost_.reset();
    present();
}

} // namespace zorvik
