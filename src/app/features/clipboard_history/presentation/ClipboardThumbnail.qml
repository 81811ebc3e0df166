import QtQuick

// An image entry's picture at 88 by 64, decoded small and off the GUI thread; a placeholder
// when there is no file or it cannot be read.
Item {
    id: thumbnail

    required property url source

    width: 88
    height: 64

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Qt.rgba(1, 1, 1, 0.06)
    }
    Image {
        id: picture
        anchors.fill: parent
        source: thumbnail.source
        sourceSize.width: 176
        sourceSize.height: 128
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        visible: status === Image.Ready
    }
    Text {
        anchors.centerIn: parent
        visible: picture.status !== Image.Ready && picture.status !== Image.Loading
        text: "⊠"
        color: Qt.rgba(1, 1, 1, 0.4)
        font.pixelSize: 22
    }
}
