#pragma once

#include "platform/KeyNames.h"

#include <xcb/xcb.h>

#include <memory>

class QSocketNotifier;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace zorvik {

class XcbConnection;

// The core keyboard's keymap, read with libxkbcommon-x11 on a connection of its own and
// refreshed whenever the server reports a new keymap or a layout switch. Besides the key names
// it answers what the hot-key grabs need: X key codes and real modifier masks.
class X11KeyNames : public KeyNames {
public:
    // Connects to $DISPLAY; without a server every lookup answers none.
    X11KeyNames();
    ~X11KeyNames() override;

    std::optional<QString> symbol(quint32 keyCode) const override;
    std::optional<quint32> keyCodeFromNative(quint32 nativeScanCode) const override;

    // The X key code of a stored key code in the current keymap.
    std::optional<xcb_keycode_t> nativeKeyCode(quint32 keyCode) const;
    // The real modifiers a virtual modifier ("Alt", "Super", "NumLock") is bound to; 0 if none.
    quint16 realModifiers(const char* virtualModifier) const;

private:
    struct XkbDeleter {
        void operator()(xkb_context* context) const;
        void operator()(xkb_keymap* keymap) const;
        void operator()(xkb_state* state) const;
    };

    bool connectToServer();
    bool selectKeyboardEvents();
    void reloadKeymap();
    void readEvents();
    void handleXkbEvent(const xcb_generic_event_t* event);

    std::unique_ptr<XcbConnection> connection_;
    qint32 deviceId_ = -1;
    quint8 xkbEventBase_ = 0;
    std::unique_ptr<xkb_context, XkbDeleter> context_;
    std::unique_ptr<xkb_keymap, XkbDeleter> keymap_;
    std::unique_ptr<xkb_state, XkbDeleter> state_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace zorvik
