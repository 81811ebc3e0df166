#pragma once

#include "platform/GlobalHotkeys.h"

#include <xcb/xcb.h>

#include <QMap>

#include <array>
#include <memory>

class QSocketNotifier;

namespace zorvik {

class X11KeyNames;
class XcbConnection;

// Global hot keys as passive key grabs on the root window, on an X connection of its own (not
// Qt's), one grab for every combination of Caps Lock and Num Lock so the locks never hide a
// hot key. A grab another client holds is refused by the server and reported as Refused.
class X11GlobalHotkeys : public GlobalHotkeys {
public:
    // Connects to $DISPLAY; the key names give the X key codes and modifier masks.
    explicit X11GlobalHotkeys(const X11KeyNames& keyNames);
    ~X11GlobalHotkeys() override;

    Status registerHotkey(int id, quint32 keyCode, quint32 modifiers) override;
    void unregisterHotkey(int id) override;
    void setPressedHandler(std::function<void(int id)> handler) override;

private:
    struct Grab {
        xcb_keycode_t key = 0;
        quint16 modifiers = 0;
        quint16 numLock = 0; // the Num Lock mask the grab was made with
    };

    // The grab's modifiers are combined with every state of Caps Lock and Num Lock.
    static std::array<quint16, 4> lockVariants(quint16 numLock);
    bool connectToServer();
    quint16 xModifiers(quint32 modifiers) const;
    void ungrab(const Grab& grab);
    void readEvents();
    void drainLater();
    void handleKeyPress(const xcb_key_press_event_t& event);

    const X11KeyNames& keyNames_;
    std::unique_ptr<XcbConnection> connection_;
    QMap<int, Grab> grabs_;
    // The key of the last press not yet released: with detectable auto-repeat the server sends
    // repeated presses without releases in between.
    xcb_keycode_t heldKey_ = 0;
    std::function<void(int)> pressed_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace zorvik
