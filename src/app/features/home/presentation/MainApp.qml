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

    HomeMacPage {
        anchors.fill: parent
    }

    ToastOverlay {
        anchors.fill: parent
    }
}
