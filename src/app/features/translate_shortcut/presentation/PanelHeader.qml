import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zorvik

// The card's header: the mode's icon and title, the update badge, the version and the hint
// that Esc closes.
RowLayout {
    id: header

    required property TranslateModeLook look

    spacing: 10

    Label {
        Layout.leftMargin: 16
        Layout.topMargin: 12
        Layout.bottomMargin: 12
        text: header.look.icon
        color: header.look.accent
        font.pixelSize: 18
        font.family: "DejaVu Sans"
    }
    Label {
        objectName: "title"
        Layout.fillWidth: true
        text: header.look.title
        color: "#F1F1F4"
        font.pixelSize: 15
        font.weight: Font.DemiBold
    }
    UpdateBadge {}
    AppVersionLabel {
        fontSize: 10
    }
    Label {
        Layout.rightMargin: 16
        text: "ESC"
        color: Qt.rgba(1, 1, 1, 0.35)
        font.pixelSize: 10
        font.weight: Font.DemiBold
        font.letterSpacing: 1
    }
}
