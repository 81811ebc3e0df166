#pragma once

#include "channel/hotkeys/HotkeyConfig.h"
#include "ground/async/Clock.h"
#include "ground/keys/ModifierBits.h"
#include "platform/InputGrab.h"
#include "runner/tools/InputLockTarget.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace zorvik {

class HotkeyManager;
class InputLockHud;

// Locks the keyboard or the pointer (the trackpad) for cleaning: every event of the locked
// device is swallowed before any application sees it, a HUD says how to unlock, and on the
// keyboard the unlock combination (hot key 9's) is recognised among the swallowed keys.
// GUI thread only.
class InputLockController : public QObject {
    Q_OBJECT
public:
    // Shows a message to the user without waiting for an answer.
    using Alert = std::function<void(const QString& message, const QString& informative)>;

    // Modifier bits compared for the unlock combination: ⌘, ⇧, ⌥, ⌃ and nothing else.
    static constexpr quint32 kComparedModifiers = ModifierBits::kKnown;

    // A grab another client holds (a menu just closing, a key of another application's grab
    // still down) is asked for again every kRetryInterval, kRetries times, before the alert.
    static constexpr std::chrono::milliseconds kRetryInterval{100};
    static constexpr int kRetries = 5;

    // Without an alert, a non-blocking message box above every window.
    InputLockController(InputGrab& grab, const HotkeyManager& hotkeys, Alert alert = {},
                        Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~InputLockController() override;

    std::optional<InputLockTarget> activeLock() const { return activeLock_; }
    // No lock: locks the target. The target locked (or still being asked for): unlocks. The
    // other one locked: nothing.
    void toggleLock(InputLockTarget target);
    void unlock();

    // Hot key 8's (trackpad) or 9's (keyboard) combination as text.
    QString shortcutDisplay(InputLockTarget target) const;
    QString hudText(InputLockTarget target) const;
    InputLockHud* hud() const { return hud_.get(); }

    // After a lock started, after an unlock, and when no display server is there to lock.
    std::function<void()> onStateChange;

private:
    HotkeyConfig comboOf(InputLockTarget target) const;
    void lock(InputLockTarget target);
    void tryGrab(InputLockTarget target, int retriesLeft);
    void refused();
    void locked(InputLockTarget target);
    void keyPressed(quint32 keyCode, quint32 modifiers);

    InputGrab& grab_;
    const HotkeyManager& hotkeys_;
    Alert alert_;
    Clock& clock_;
    std::optional<InputLockTarget> activeLock_;
    std::optional<InputLockTarget> pendingLock_; // refused so far, asked for again
    TimerHandle retry_;
    std::optional<HotkeyConfig> keyboardUnlock_;
    std::unique_ptr<InputLockHud> hud_;
};

} // namespace zorvik
