import QtQuick
import Zorvik

// The main window's page: the editor or the search page, and above them the version label and
// the overlays. Keys reach HomeController before the focused field (WindowKeyFilter).
FocusScope {
    id: page

    focus: true

    // Only the editor is on the first frame: the search page, the shortcuts overlay and the
    // settings drawer are loaded from their files when first shown, not with the window, and
    // the quit confirmation is built when it shows.
    Loader {
        id: pageLoader
        anchors.fill: parent
        focus: true
        source: HomeController.createMode ? "../features/notes/presentation/pages/CreateNotePage.qml"
                                          : "../features/notes/presentation/pages/SearchNotesPage.qml"
    }

    AppVersionLabel {
        fontSize: 10
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
    }

    Loader {
        anchors.fill: parent
        active: KeyboardEvents.shortcutsOverlayVisible
        source: "HomeShortcutsOverlay.qml"
        onLoaded: item.blurSource = pageLoader
    }

    Loader {
        anchors.fill: parent
        active: KeyboardEvents.settingsDrawerVisible
        source: "HomeSettingsDrawer.qml"
    }

    Loader {
        anchors.fill: parent
        active: HomeController.quitConfirmationVisible
        sourceComponent: QuitConfirmationOverlay {}
    }
}
