import Zorvik

// The settings drawer as the home page shows it. A file of its own, so the page loads it on the
// first opening and not with the window.
SettingsDrawer {
    keyLayers: HomeController.keyLayers
    hasPrivacy: SettingsDrawerOpening.hasPrivacy
    onClosed: KeyboardEvents.closeSettingsDrawer()
}
