import QtQuick
import QtQuick.Controls.Material
import Zorvik

// The main window's application view: dark Material theme around the home page. A Control, not
// a Page: a Page takes every press, and a press on the background must move the window.
Control {
    id: root
    Material.theme: Material.Dark
    font.capitalization: Font.MixedCase // the texts as written, not as Material shouts them
    background: Rectangle { color: root.Material.background }

    HomeMacPage {
        anchors.fill: parent
    }

    ToastOverlay {
        anchors.fill: parent
    }
}
