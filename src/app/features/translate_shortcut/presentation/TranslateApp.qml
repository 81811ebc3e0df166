import QtQuick
import QtQuick.Controls.Material
import Zorvik

// The translate panel's application view: dark theme on a transparent window.
Page {
    Material.theme: Material.Dark
    background: null
    font.family: "MontserratAlternates"

    TranslatePanel {
        objectName: "translatePanel"
        anchors.fill: parent
    }

    ToastOverlay {
        anchors.fill: parent
    }
}
