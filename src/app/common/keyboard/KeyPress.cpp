#include "app/common/keyboard/KeyPress.h"

#include <QKeyEvent>

namespace zorvik {

std::optional<KeyPress> KeyPress::from(const QKeyEvent& event) {
    const bool release = event.type() == QEvent::KeyRelease;
    if (release && event.isAutoRepeat())
        return std::nullopt;
    const Phase phase = release ? Phase::up : event.isAutoRepeat() ? Phase::repeat : Phase::down;
    return KeyPress{phase, event.key(), event.modifiers(), event.nativeScanCode()};
}

bool KeyPress::isModifierKey() const {
    switch (key) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

} // namespace zorvik
