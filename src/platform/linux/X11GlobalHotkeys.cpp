#include "platform/linux/X11GlobalHotkeys.h"

#include "ground/keys/ModifierBits.h"
#include "ground/logging/LogCategories.h"
#include "platform/linux/X11EventSource.h"
#include "platform/linux/X11KeyNames.h"

#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

namespace zorvik {
namespace {

// The modifiers a key event's state may carry besides pointer buttons.
constexpr quint16 kKeyboardModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK |
                                       XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_2 |
                                       XCB_MOD_MASK_3 | XCB_MOD_MASK_4 | XCB_MOD_MASK_5;

quint16 orDefault(quint16 mask, quint16 fallback) {
    return mask != 0 ? mask : fallback;
}

} // namespace

X11GlobalHotkeys::X11GlobalHotkeys(X11EventSource& source, X11KeyNames& keyNames)
    : source_(source), keyNames_(keyNames) {
    if (!source_.isValid()) {
        qCWarning(lcHotkeys).noquote()
            << "[HotkeyManager] sin conexión con el servidor X: no hay atajos globales";
        return;
    }
    listenerId_ =
        source_.addListener([this](const xcb_generic_event_t& event) { handleEvent(event); });
    keymapListenerId_ = keyNames_.addKeymapListener([this] { regrabAll(); });
}

X11GlobalHotkeys::~X11GlobalHotkeys() {
    if (!listenerId_)
        return;
    source_.removeListener(listenerId_);
    keyNames_.removeKeymapListener(keymapListenerId_);
    for (const Grab& grab : std::as_const(grabs_))
        ungrab(grab);
    // A round trip: the combinations are free once we are gone, not some time later.
    xcb_connection_t* connection = source_.connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

std::array<quint16, 4> X11GlobalHotkeys::lockVariants(quint16 numLock) {
    return {0, XCB_MOD_MASK_LOCK, numLock, quint16(XCB_MOD_MASK_LOCK | numLock)};
}

quint16 X11GlobalHotkeys::xModifiers(quint32 modifiers) const {
    quint16 mask = 0;
    if (modifiers & ModifierBits::kCommand)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & ModifierBits::kShift)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & ModifierBits::kOption)
        mask |= orDefault(keyNames_.realModifiers("Alt"), XCB_MOD_MASK_1);
    if (modifiers & ModifierBits::kControl)
        mask |= orDefault(keyNames_.realModifiers("Super"), XCB_MOD_MASK_4);
    return mask;
}

GlobalHotkeys::Status X11GlobalHotkeys::registerHotkey(int id, quint32 keyCode, quint32 modifiers) {
    unregisterHotkey(id);
    if (!listenerId_)
        return Status::Unavailable;
    Grab made{keyCode, modifiers};
    const Status status = grab(made);
    if (status == Status::Ok)
        grabs_.insert(id, made);
    return status;
}

GlobalHotkeys::Status X11GlobalHotkeys::grab(Grab& grab) {
    const std::optional<xcb_keycode_t> key = keyNames_.nativeKeyCode(grab.keyCode);
    if (!key)
        return Status::NoSuchKey;
    grab.key = *key;
    grab.modifiers = xModifiers(grab.modifierBits);
    grab.numLock = orDefault(keyNames_.realModifiers("NumLock"), XCB_MOD_MASK_2);

    xcb_connection_t* connection = source_.connection();
    std::vector<xcb_void_cookie_t> cookies;
    for (const quint16 variant : lockVariants(grab.numLock)) {
        cookies.push_back(xcb_grab_key_checked(connection, 1, source_.root(),
                                               grab.modifiers | variant, grab.key,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    Status status = Status::Ok;
    for (const xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
            status = error->error_code == XCB_ACCESS ? Status::Refused : Status::NoSuchKey;
            std::free(error);
        }
    }
    if (status != Status::Ok) {
        // Ungrabbing only ever releases our own grabs, so the other client keeps its own.
        ungrab(grab);
        xcb_flush(connection);
    }
    return status;
}

void X11GlobalHotkeys::unregisterHotkey(int id) {
    const auto it = grabs_.constFind(id);
    if (it == grabs_.cend())
        return;
    ungrab(*it);
    grabs_.erase(it);
    xcb_flush(source_.connection());
    // A release after the grab is gone may never reach us.
    heldKey_ = 0;
}

void X11GlobalHotkeys::regrabAll() {
    for (const Grab& old : std::as_const(grabs_))
        ungrab(old);
    heldKey_ = 0;
    for (auto it = grabs_.begin(); it != grabs_.end();) {
        if (grab(*it) == Status::Ok) {
            ++it;
            continue;
        }
        qCWarning(lcHotkeys).noquote() << "[HotkeyManager] el atajo id=" << it.key()
                                       << "no se pudo registrar de nuevo tras cambiar el teclado";
        it = grabs_.erase(it);
    }
    xcb_flush(source_.connection());
}

void X11GlobalHotkeys::setPressedHandler(std::function<void(int id)> handler) {
    pressed_ = std::move(handler);
}

void X11GlobalHotkeys::ungrab(const Grab& grab) {
    for (const quint16 variant : lockVariants(grab.numLock))
        xcb_ungrab_key(source_.connection(), grab.key, source_.root(), grab.modifiers | variant);
}

void X11GlobalHotkeys::handleEvent(const xcb_generic_event_t& event) {
    switch (event.response_type & 0x7f) {
    case XCB_KEY_PRESS:
        handleKeyPress(reinterpret_cast<const xcb_key_press_event_t&>(event));
        break;
    case XCB_KEY_RELEASE:
        if (reinterpret_cast<const xcb_key_release_event_t&>(event).detail == heldKey_)
            heldKey_ = 0;
        break;
    default:
        break;
    }
}

void X11GlobalHotkeys::handleKeyPress(const xcb_key_press_event_t& event) {
    if (event.detail == heldKey_ || source_.keyboardGrabbed())
        return;
    heldKey_ = event.detail;
    for (auto it = grabs_.cbegin(); it != grabs_.cend(); ++it) {
        const quint16 held = event.state & kKeyboardModifiers & ~(XCB_MOD_MASK_LOCK | it->numLock);
        if (it->key == event.detail && it->modifiers == held) {
            if (pressed_)
                pressed_(it.key());
            return;
        }
    }
}

} // namespace zorvik
