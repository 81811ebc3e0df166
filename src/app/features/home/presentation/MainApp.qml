import QtQuick
import QtQuick.Controls.Material
import Zorvik

// The main window's application view: dark Material theme around the home page.
Item {
    id: root
    Material.theme: Material.Dark

    Rectangle {
        anchors.fill: parent
        color: root.Material.background
    }

    HomePage {
        anchors.fill: parent
    }

    AppVersionLabel {
        fontSize: 10
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
    }

    ToastOverlay {
        anchors.fill: parent
    }
}
