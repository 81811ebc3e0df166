import QtQuick
import QtQuick.Controls.Material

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
}
