/*
 * Carries keyboard events to listeners and keeps the shortcuts overlay and the settings drawer
 * from showing together: opening either one hides the other, and the private setters signal only
 * real changes.
 */
#include "app/common/keyboard/KeyboardEventsController.h"

namespace zorvik {

void KeyboardEventsController::emitEvent(const KeyboardEvent& event) {
    event_.reset();
    emit eventChanged();
    event_ = event;
    emit eventChanged();
    // emitted comes last, once event() already holds this event.
    emit emitted(event);
}

void KeyboardEventsController::toggleShortcutsOverlay() {
    // Only on opening: closing the overlay leaves the drawer as it is.
    if (!shortcutsOverlayVisible_)
        setSettingsDrawerVisible(false);
    setShortcutsOverlayVisible(!shortcutsOverlayVisible_);
}

void KeyboardEventsController::closeShortcutsOverlay() {
    setShortcutsOverlayVisible(false);
}

void KeyboardEventsController::openSettingsDrawer() {
    setShortcutsOverlayVisible(false);
    // Sent only while the drawer is hidden, and before it turns visible; reopening a drawer
    // already shown sends nothing.
    if (!settingsDrawerVisible_)
        emit settingsDrawerOpening();
    setSettingsDrawerVisible(true);
}

void KeyboardEventsController::closeSettingsDrawer() {
    setSettingsDrawerVisible(false);
}

void KeyboardEventsController::toggleSettingsDrawer() {
    if (settingsDrawerVisible_)
        closeSettingsDrawer();
    else
        openSettingsDrawer();
}

void KeyboardEventsController::setShortcutsOverlayVisible(bool visible) {
    if (shortcutsOverlayVisible_ == visible)
        return;
    shortcutsOverlayVisible_ = visible;
    emit shortcutsOverlayVisibleChanged();
}

void KeyboardEventsController::setSettingsDrawerVisible(bool visible) {
    if (settingsDrawerVisible_ == visible)
        return;
    settingsDrawerVisible_ = visible;
    emit settingsDrawerVisibleChanged();
}

} // namespace zorvik
