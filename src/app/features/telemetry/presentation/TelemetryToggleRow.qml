import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zorvik

// The settings drawer's "Privacy" row.
RowLayout {
    spacing: 12

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2

        Label {
            Layout.fillWidth: true
            text: "Share anonymous usage stats"
            font.pixelSize: 14
            wrapMode: Text.WordWrap
        }
        Label {
            Layout.fillWidth: true
            text: "Counts app launches and shortcut usage. No notes, no text, no personal data."
            font.pixelSize: 12
            opacity: 0.6
            wrapMode: Text.WordWrap
        }
    }

    Switch {
        checked: TelemetrySettingsController.enabled
        onToggled: TelemetrySettingsController.toggle(checked)
    }
}
