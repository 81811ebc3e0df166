import QtQuick
import Zorvik

// The App's version and build number, dim and small; empty until the version is known.
Text {
    required property real fontSize

    text: AppVersionInfo.label
    color: Qt.rgba(1, 1, 1, 0.25)
    font.family: "DejaVu Sans Mono"
    font.pixelSize: fontSize
}
