#pragma once

#include "platform/FrontmostApplication.h"
#include "support/FutureWait.h"

#include <QDeadlineTimer>
#include <QWindow>

namespace zorvik::test {

// Shows the window and asks for it to become the active window until the window manager
// reports it so. A request can go unheard, and a window mapped while the window manager is
// still starting may never be managed: it is mapped again each second.
inline bool showActive(QWindow& window, const FrontmostApplication& frontmost) {
    window.show();
    QDeadlineTimer nextRequest(0), nextMap(1000);
    return waitUntil(
        [&] {
            if (nextMap.hasExpired()) {
                window.hide();
                window.show();
                nextMap.setRemainingTime(1000);
            }
            if (nextRequest.hasExpired()) {
                window.requestActivate();
                nextRequest.setRemainingTime(250);
            }
            const std::optional<FrontmostApplicationInfo> app = frontmost.current();
            return app && app->window == window.winId();
        },
        10000);
}

} // namespace zorvik::test
