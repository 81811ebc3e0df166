#pragma once

#include <functional>

namespace zorvik {

class HotkeyManager;

// The host's start, once the main window has woken with its engine: the current hot-key
// combinations, the tray item with its menu, the hot-key handler, the registrations, the two
// panels, and only then the main window, shown in front.
class LaunchSequence {
public:
    struct Steps {
        std::function<void()> createStatusItem; // the tray item, its menu, and their callbacks
        std::function<void()> installHotkeyHandler;
        std::function<bool()> initializeClipboardPanel;
        std::function<bool()> initializeTranslatePanel;
        std::function<void()> showMainWindow;
    };

    // False as soon as a panel could not start; nothing after it runs then.
    static bool run(HotkeyManager& hotkeys, const Steps& steps);
};

} // namespace zorvik
