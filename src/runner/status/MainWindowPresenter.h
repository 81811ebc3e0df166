#pragma once

#include "platform/FrontmostApplicationInfo.h"

#include <QPointer>
#include <QRect>
#include <QWindow>

#include <functional>
#include <optional>

namespace zorvik {

class FrontmostApplication;

// Shows and hides the main window for the status menu and hot key 1: shown at the size the
// visible area under the pointer gives, kept above and activated; hidden again with the
// application that was in front before it activated once more.
class MainWindowPresenter {
public:
    // Asks the window manager to bring another application's window to the front.
    using ActivateWindow = std::function<void(quint32 window)>;
    // The visible area of the screen under the pointer; none without a screen.
    using VisibleArea = std::function<std::optional<QRect>()>;

    MainWindowPresenter(QWindow& window, const FrontmostApplication& frontmost,
                        ActivateWindow activate, VisibleArea visibleArea = {});

    // Sized, shown in front and activated. Only a visible area smaller than the window's usual
    // minimum size lowers that minimum, and only while it lasts.
    void present();
    // Hides a visible window and re-activates the application it came from; shows a hidden one
    // and remembers the application in front, unless that is this one.
    void toggle();
    bool isVisible() const { return window_ && window_->isVisible(); }
    const std::optional<FrontmostApplicationInfo>& previousFrontmost() const {
        return previousFrontmost_;
    }

    static std::optional<QRect> visibleAreaUnderPointer();

private:
    QPointer<QWindow> window_;
    const FrontmostApplication& frontmost_;
    ActivateWindow activate_;
    VisibleArea visibleArea_;
    std::optional<QSize> usualMinimum_; // as the window had it when first shown here
    std::optional<FrontmostApplicationInfo> previousFrontmost_;
};

} // namespace zorvik
