import QtQuick
import Zorvik

// The main window's page: the editor or the search page, and above them the version label and
// the overlays. Keys reach HomeController before the focused field (WindowKeyFilter).
FocusScope {
    id: page

    focus: true

    Loader {
        id: pageLoader
        anchors.fill: parent
        focus: true
        sourceComponent: HomeController.createMode ? editorPage : searchPage
    }
    Component {
        id: editorPage
        CreateNotePage {}
    }
    Component {
        id: searchPage
        SearchNotesPage {}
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
        sourceComponent: ShortcutsOverlay {
            // Reached through the context: Qt 6.4's Loader cannot create a bound component.
            blurSource: pageLoader // qmllint disable unqualified
            keyLayers: HomeController.keyLayers
            menuChannel: HomeController.menuChannel
            settingsShortcut: HomeController.settingsShortcut
            onDismissed: KeyboardEvents.closeShortcutsOverlay()
        }
    }

    Loader {
        anchors.fill: parent
        active: KeyboardEvents.settingsDrawerVisible
        sourceComponent: SettingsDrawer {
            keyLayers: HomeController.keyLayers
            hasPrivacy: SettingsDrawerOpening.hasPrivacy
            onClosed: KeyboardEvents.closeSettingsDrawer()
        }
    }

    QuitConfirmationOverlay {
        anchors.fill: parent
        visible: HomeController.quitConfirmationVisible
    }
}
