import Zorvik

// The shortcuts overlay as the home page shows it. A file of its own, so the page loads it on the
// first opening and not with the window.
ShortcutsOverlay {
    keyLayers: HomeController.keyLayers
    menuChannel: HomeController.menuChannel
    settingsShortcut: HomeController.settingsShortcut
    onDismissed: KeyboardEvents.closeShortcutsOverlay()
}
