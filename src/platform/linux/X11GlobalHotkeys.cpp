#include "platform/linux/X11GlobalHotkeys.h"

#include "platform/linux/X11KeyNames.h"
#include "platform/linux/XcbConnection.h"

// xcb's XKB header names a member "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>

#include <QDebug>
#include <QSocketNotifier>

#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

namespace zorvik {
namespace {

constexpr quint32 kCommand = 0x100; // Ctrl
constexpr quint32 kShift = 0x200;
constexpr quint32 kOption = 0x800;   // Alt
constexpr quint32 kControl = 0x1000; // Super

// The modifiers a key event's state may carry besides pointer buttons.
constexpr quint16 kKeyboardModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK |
                                       XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_2 |
                                       XCB_MOD_MASK_3 | XCB_MOD_MASK_4 | XCB_MOD_MASK_5;

quint16 orDefault(quint16 mask, quint16 fallback) {
    return mask != 0 ? mask : fallback;
}

} // namespace

X11GlobalHotkeys::X11GlobalHotkeys(const X11KeyNames& keyNames) : keyNames_(keyNames) {
    if (!connectToServer()) {
        qWarning().noquote() << "[HotkeyManager] sin conexión con el servidor X: no hay atajos "
                                "globales";
        connection_.reset();
        return;
    }
    notifier_ =
        std::make_unique<QSocketNotifier>(connection_->fileDescriptor(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { readEvents(); });
}

X11GlobalHotkeys::~X11GlobalHotkeys() {
    notifier_.reset();
    if (!connection_)
        return;
    for (const Grab& grab : std::as_const(grabs_))
        ungrab(grab);
    // A round trip: the combinations are free once we are gone, not some time later.
    xcb_connection_t* connection = connection_->get();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

bool X11GlobalHotkeys::connectToServer() {
    connection_ = std::make_unique<XcbConnection>();
    if (!connection_->isValid() || !connection_->screen())
        return false;

    xcb_connection_t* connection = connection_->get();
    if (!xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return false;
    const quint32 flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    xcb_xkb_per_client_flags_reply_t* reply = xcb_xkb_per_client_flags_reply(
        connection,
        xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0),
        nullptr);
    const bool detectable = reply && (reply->supported & flag) && (reply->value & flag);
    std::free(reply);
    if (!detectable)
        qWarning().noquote() << "[HotkeyManager] el servidor X no distingue la auto-repetición";
    return true;
}

std::array<quint16, 4> X11GlobalHotkeys::lockVariants(quint16 numLock) {
    return {0, XCB_MOD_MASK_LOCK, numLock, quint16(XCB_MOD_MASK_LOCK | numLock)};
}

quint16 X11GlobalHotkeys::xModifiers(quint32 modifiers) const {
    quint16 mask = 0;
    if (modifiers & kCommand)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & kShift)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & kOption)
        mask |= orDefault(keyNames_.realModifiers("Alt"), XCB_MOD_MASK_1);
    if (modifiers & kControl)
        mask |= orDefault(keyNames_.realModifiers("Super"), XCB_MOD_MASK_4);
    return mask;
}

GlobalHotkeys::Status X11GlobalHotkeys::registerHotkey(int id, quint32 keyCode, quint32 modifiers) {
    unregisterHotkey(id);
    if (!connection_)
        return Status::Unavailable;
    const std::optional<xcb_keycode_t> key = keyNames_.nativeKeyCode(keyCode);
    if (!key)
        return Status::NoSuchKey;
    const Grab grab{*key, xModifiers(modifiers),
                    orDefault(keyNames_.realModifiers("NumLock"), XCB_MOD_MASK_2)};

    std::vector<xcb_void_cookie_t> cookies;
    for (const quint16 variant : lockVariants(grab.numLock)) {
        cookies.push_back(xcb_grab_key_checked(connection_->get(), 1, connection_->root(),
                                               grab.modifiers | variant, grab.key,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    Status status = Status::Ok;
    for (const xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(connection_->get(), cookie)) {
            status = error->error_code == XCB_ACCESS ? Status::Refused : Status::NoSuchKey;
            std::free(error);
        }
    }
    drainLater();
    if (status != Status::Ok) {
        // Ungrabbing only ever releases our own grabs, so the other client keeps its own.
        ungrab(grab);
        xcb_flush(connection_->get());
        return status;
    }
    grabs_.insert(id, grab);
    return Status::Ok;
}

void X11GlobalHotkeys::unregisterHotkey(int id) {
    const auto it = grabs_.constFind(id);
    if (it == grabs_.cend())
        return;
    ungrab(*it);
    grabs_.erase(it);
    xcb_flush(connection_->get());
    // A release after the grab is gone may never reach us.
    heldKey_ = 0;
}

void X11GlobalHotkeys::setPressedHandler(std::function<void(int id)> handler) {
    pressed_ = std::move(handler);
}

void X11GlobalHotkeys::ungrab(const Grab& grab) {
    for (const quint16 variant : lockVariants(grab.numLock))
        xcb_ungrab_key(connection_->get(), grab.key, connection_->root(), grab.modifiers | variant);
}

void X11GlobalHotkeys::drainLater() {
    // A reply we waited for may have pulled events into xcb's queue without the socket
    // signalling them again.
    if (notifier_)
        QMetaObject::invokeMethod(
            notifier_.get(), [this] { readEvents(); }, Qt::QueuedConnection);
}

void X11GlobalHotkeys::readEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_->get())) {
        try {
            switch (event->response_type & 0x7f) {
            case XCB_KEY_PRESS:
                handleKeyPress(*reinterpret_cast<const xcb_key_press_event_t*>(event));
                break;
            case XCB_KEY_RELEASE:
                if (reinterpret_cast<const xcb_key_release_event_t*>(event)->detail == heldKey_)
                    heldKey_ = 0;
                break;
            default:
                break;
            }
        } catch (const std::exception& e) {
            qWarning().noquote() << "[HotkeyManager] pulsación no atendida:" << e.what();
        }
        std::free(event);
    }
    if (!connection_->isValid()) {
        qWarning().noquote() << "[HotkeyManager] conexión con el servidor X perdida";
        notifier_->setEnabled(false);
    }
}

void X11GlobalHotkeys::handleKeyPress(const xcb_key_press_event_t& event) {
    if (event.detail == heldKey_)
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
