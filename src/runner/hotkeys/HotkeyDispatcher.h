#pragma once

#include "channel/TranslateMode.h"
#include "channel/hotkeys/HotkeyId.h"
#include "runner/tools/InputLockTarget.h"

#include <QObject>

#include <functional>

namespace zorvik {

class MethodChannel;

// What a press of each global hot key does. Every press, known id or not, is first reported to
// the main engine as "shortcutUsed"; the key's log line follows, then its action, in a later turn
// of the event loop than the press.
class HotkeyDispatcher : public QObject {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> toggleMainWindow;                 // 1
        std::function<void()> showClipboardPanel;               // 2
        std::function<void(TranslateMode mode)> captureAndShow; // 3 to 5
        std::function<void()> restoreLastResult;                // 6
        std::function<void(InputLockTarget)> toggleLock;        // 8 and 9
        std::function<void()> toggleMicMute;                    // 10
        // While a selection capture runs, the AI keys start no second one.
        std::function<bool()> captureRunning;
    };
    using NotesChannel = std::function<MethodChannel*()>;

    HotkeyDispatcher(NotesChannel notesChannel, Actions actions, QObject* parent = nullptr);

    // The pressed handler of the global hot keys.
    void dispatch(int id);

private:
    std::function<void()> actionFor(HotkeyId id) const;
    void later(std::function<void()> task);

    NotesChannel notesChannel_;
    Actions actions_;
};

} // namespace zorvik
