/*
 * Hands the window's key presses and releases to a handler and consumes those it takes.
 */
#include "app/shell/WindowKeyFilter.h"

#include <QKeyEvent>

namespace zorvik {

bool WindowKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    // Non-key events pass straight through to the base filter.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    const std::optional<KeyPress> key = KeyPress::from(*static_cast<QKeyEvent*>(event));
    // A key event that KeyPress::from cannot represent is never taken.
    return key && handler_(*key);
}

} // namespace zorvik
