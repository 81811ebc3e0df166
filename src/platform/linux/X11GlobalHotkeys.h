#pragma once

#include "platform/GlobalHotkeys.h"

#include <xcb/xcb.h>

#include <QMap>

#include <array>

namespace zorvik {

class X11EventSource;
class X11KeyNames;

// Global hot keys as passive key grabs on the root window, on the host's X event source (not
// Qt's connection), one grab for every combination of Caps Lock and Num Lock so the locks never
// hide a hot key. A grab another client holds is refused by the server and reported as Refused.
// When the key or modifier mapping changes, every grab is made again with the new key codes and
// masks.
class X11GlobalHotkeys : public GlobalHotkeys {
public:
    // The key names give the X key codes and modifier masks.
    X11GlobalHotkeys(X11EventSource& source, X11KeyNames& keyNames);
    ~X11GlobalHotkeys() override;

    Status registerHotkey(int id, quint32 keyCode, quint32 modifiers) override;
    void unregisterHotkey(int id) override;
    void setPressedHandler(std::function<void(int id)> handler) override;

private:
    struct Grab {
        quint32 keyCode = 0; // the stored key code and modifier bits it was made for
        quint32 modifierBits = 0;
        xcb_keycode_t key = 0;
        quint16 modifiers = 0;
        quint16 numLock = 0; // the Num Lock mask the grab was made with
    };

    // The grab's modifiers are combined with every state of Caps Lock and Num Lock.
    static std::array<quint16, 4> lockVariants(quint16 numLock);
    quint16 xModifiers(quint32 modifiers) const;
    Status grab(Grab& grab);
    void ungrab(const Grab& grab);
    void regrabAll();
    void handleEvent(const xcb_generic_event_t& event);
    void handleKeyPress(const xcb_key_press_event_t& event);

    X11EventSource& source_;
    X11KeyNames& keyNames_;
    int listenerId_ = 0;
    int keymapListenerId_ = 0;
    QMap<int, Grab> grabs_;
    // The key of the last press not yet released: with detectable auto-repeat the server sends
    // repeated presses without releases in between.
    xcb_keycode_t heldKey_ = 0;
    std::function<void(int)> pressed_;
};

} // namespace zorvik
