import QtQuick

// One clipboard entry: the kind's badge, the content (text, link, picture or file name) and a
// meta line with the source application, when it was copied and its size.
Item {
    id: card

    required property string kind
    required property string text
    required property url imageUrl
    required property bool hasImage
    required property string fileName
    required property url sourceIconUrl
    required property bool isUniversal
    required property string metaLine
    required property bool selected

    signal tapped()

    readonly property color kindAccent: ({ text: "#7AA2F7", url: "#BB9AF7", image: "#9ECE6A",
                                           file: "#E0AF68" })[kind] || "#7AA2F7"
    readonly property string kindIcon: ({ text: "¶", url: "⚭", image: "▣", file: "▤" })[kind] || "¶"

    implicitHeight: content.implicitHeight + 20

    Rectangle {
        anchors.fill: parent
        radius: 12
        opacity: card.selected ? 1 : 0
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(0.71, 0.15, 0.97, 0.20) }
            GradientStop { position: 1; color: Qt.rgba(0.71, 0.15, 0.97, 0.04) }
        }
        Behavior on opacity { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
    }
    Rectangle {
        width: 3
        height: parent.height - 16
        anchors.verticalCenter: parent.verticalCenter
        radius: 1.5
        color: "#B625F7"
        visible: card.selected
    }

    Row {
        id: content
        x: 12 + (card.selected ? 4 : 0)
        y: 10
        width: card.width - 24
        spacing: 12
        Behavior on x { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }

        Rectangle {
            width: 34
            height: 34
            radius: 9
            color: Qt.rgba(card.kindAccent.r, card.kindAccent.g, card.kindAccent.b, 0.16)
            Text {
                anchors.centerIn: parent
                text: card.kindIcon
                color: card.kindAccent
                font.pixelSize: 17
            }
        }

        Column {
            width: content.width - 46
            spacing: 6

            Text {
                visible: card.kind === "text" || card.kind === "url"
                width: parent.width
                text: card.text
                textFormat: Text.PlainText
                color: card.kind === "url" ? card.kindAccent : "#E6E9F0"
                font.family: "DejaVu Sans Mono"
                font.pixelSize: 13
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                maximumLineCount: 2
                elide: Text.ElideRight
            }

            ClipboardThumbnail {
                visible: card.kind === "image" || (card.kind === "file" && card.hasImage)
                source: card.imageUrl
            }

            Text {
                visible: card.kind === "file"
                width: parent.width
                text: card.fileName
                textFormat: Text.PlainText
                color: card.kindAccent
                font.family: "DejaVu Sans Mono"
                font.pixelSize: 13
                elide: Text.ElideMiddle
            }

            Item {
                width: parent.width
                height: 18

                Item {
                    width: 18
                    height: 18
                    Image {
                        id: appIcon
                        anchors.fill: parent
                        visible: !card.isUniversal && status === Image.Ready
                        source: card.sourceIconUrl
                        sourceSize.width: 36
                        sourceSize.height: 36
                        asynchronous: true
                        fillMode: Image.PreserveAspectFit
                    }
                    Text {
                        anchors.centerIn: parent
                        visible: !appIcon.visible
                        text: card.isUniversal ? "⇄" : "◫"
                        color: Qt.rgba(1, 1, 1, 0.5)
                        font.pixelSize: 13
                    }
                }

                Text {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - 30)
                    text: card.metaLine
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.45)
                    font.family: "DejaVu Sans Mono"
                    font.pixelSize: 11
                    elide: Text.ElideLeft
                }
            }
        }
    }

    TapHandler {
        onTapped: card.tapped()
    }
}
