#pragma once

#include "platform/KeyNames.h"

#include <xcb/xcb.h>

#include <functional>
#include <map>
#include <memory>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace zorvik {

class X11EventSource;

// The core keyboard's keymap, read with libxkbcommon-x11 on the host's X event source and
// refreshed whenever the server reports a new keymap, a changed key or modifier mapping, or a
// layout switch. Besides the key names it answers what the hot-key grabs need: X key codes and
// real modifier masks.
class X11KeyNames : public KeyNames {
public:
    // Without a server (or without XKB) every lookup answers none.
    explicit X11KeyNames(X11EventSource& source);
    ~X11KeyNames() override;

    std::optional<QString> symbol(quint32 keyCode) const override;
    std::optional<quint32> keyCodeFromNative(quint32 nativeScanCode) const override;

    // The X key code of a stored key code in the current keymap.
    std::optional<xcb_keycode_t> nativeKeyCode(quint32 keyCode) const;
    // The real modifiers a virtual modifier ("Alt", "Super", "NumLock") is bound to; 0 if none.
    quint16 realModifiers(const char* virtualModifier) const;

    // Called after every reload of the keymap (key or modifier mapping changed): grabs made
    // with the old key codes or masks must be made again. Returns an id for the removal.
    int addKeymapListener(std::function<void()> listener);
    void removeKeymapListener(int id);

private:
    struct XkbDeleter {
        void operator()(xkb_context* context) const;
        void operator()(xkb_keymap* keymap) const;
        void operator()(xkb_state* state) const;
    };

    bool connectToKeyboard();
    bool selectKeyboardEvents();
    bool reloadKeymap();
    void handleEvent(const xcb_generic_event_t& event);
    void handleXkbEvent(const xcb_generic_event_t& event);
    void keymapChanged();

    X11EventSource& source_;
    int listenerId_ = 0;
    qint32 deviceId_ = -1;
    std::unique_ptr<xkb_context, XkbDeleter> context_;
    std::unique_ptr<xkb_keymap, XkbDeleter> keymap_;
    std::unique_ptr<xkb_state, XkbDeleter> state_;
    std::map<int, std::function<void()>> keymapListeners_;
    int nextKeymapListener_ = 1;
};

} // namespace zorvik
