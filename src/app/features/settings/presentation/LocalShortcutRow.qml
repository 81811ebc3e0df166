import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zorvik

// The in-app settings shortcut, recorded by the drawer's own key handling.
RowLayout {
    objectName: "localShortcutRow"
    spacing: 8

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4

        Label {
            text: "Open / close Settings"
            font.pixelSize: 14
        }
        Label {
            Layout.fillWidth: true
            visible: LocalShortcutsController.errorText !== ""
            text: LocalShortcutsController.errorText
            color: "#F87171"
            font.pixelSize: 12
            wrapMode: Text.WordWrap
        }
        Label {
            visible: LocalShortcutsController.recording
            text: "Press keys… (Esc to cancel)"
            font.italic: true
            font.pixelSize: 13
            opacity: 0.8
        }
        HotkeyChips {
            Layout.fillWidth: true
            visible: !LocalShortcutsController.recording
            display: LocalShortcutsController.display
            capHeight: 28
        }
    }

    RecordButton {
        objectName: "localRecordButton"
        label: LocalShortcutsController.recording ? "Cancel"
               : (LocalShortcutsController.errorText !== "" ? "Retry" : "Record")
        destructive: LocalShortcutsController.recording
        onClicked: LocalShortcutsController.recording ? LocalShortcutsController.cancelRecording()
                                                      : LocalShortcutsController.startRecording()
    }

    RestoreDefaultButton {
        enabled: !LocalShortcutsController.isDefault && !LocalShortcutsController.recording
        onClicked: LocalShortcutsController.restoreDefault()
    }
}
