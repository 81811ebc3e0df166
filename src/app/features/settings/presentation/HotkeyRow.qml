import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zorvik

// One global hot key: its combination, or the recording prompt, and its buttons.
RowLayout {
    id: row

    required property int hotkeyId
    required property string label
    required property string comboDisplay
    required property bool isDefault
    required property string rowState
    required property string errorText

    objectName: "hotkeyRow" + hotkeyId
    spacing: 8

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4

        Label {
            Layout.fillWidth: true
            text: row.label
            font.pixelSize: 14
            elide: Text.ElideRight
        }
        Label {
            Layout.fillWidth: true
            visible: row.rowState === "error"
            text: row.errorText
            color: "#F87171"
            font.pixelSize: 12
            wrapMode: Text.WordWrap
        }
        Label {
            visible: row.rowState === "recording"
            text: "Press keys… (Esc to cancel)"
            font.italic: true
            font.pixelSize: 13
            opacity: 0.8
        }
        HotkeyChips {
            Layout.fillWidth: true
            visible: row.rowState !== "recording"
            display: row.comboDisplay
            capHeight: 28
        }
    }

    RecordButton {
        objectName: "recordButton"
        label: row.rowState === "recording" ? "Cancel" : (row.rowState === "error" ? "Retry" : "Record")
        destructive: row.rowState === "recording"
        enabled: row.rowState !== "saving"
        onClicked: row.rowState === "recording" ? SettingsController.cancel()
                                              : SettingsController.record(row.hotkeyId)
    }

    RestoreDefaultButton {
        enabled: !row.isDefault && row.rowState !== "recording" && row.rowState !== "saving"
        onClicked: SettingsController.restoreRow(row.hotkeyId)
    }
}
