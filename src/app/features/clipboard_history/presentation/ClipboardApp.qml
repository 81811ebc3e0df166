import QtQuick
import QtQuick.Controls.Material
import Zorvik

// The clipboard panel's application view: dark theme on a transparent window.
Page {
    Material.theme: Material.Dark
    background: null
    font.family: "MontserratAlternates"

    ToastOverlay {
        anchors.fill: parent
    }
}
