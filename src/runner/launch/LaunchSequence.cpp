/*
 * Runs the steps in a fixed order: the hot keys load before the tray and handler, they register
 * after the handler exists, and the window shows only once both panels have started.
 */
#include "runner/launch/LaunchSequence.h"

#include "runner/hotkeys/HotkeyManager.h"

namespace zorvik {

bool LaunchSequence::run(HotkeyManager& hotkeys, const Steps& steps) {
    hotkeys.loadConfigs();
    steps.createStatusItem();
    steps.installHotkeyHandler();
    hotkeys.registerAll();
    if (!steps.initializeClipboardPanel() || !steps.initializeTranslatePanel())
        return false;
    steps.showMainWindow();
    return true;
}

} // namespace zorvik
