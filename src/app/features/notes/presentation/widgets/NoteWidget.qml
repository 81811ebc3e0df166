pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import Zorvik

// One note card of the search results. Title and content are plain text; the matches are
// formats painted over it.
Rectangle {
    id: card

    required property int index
    required property string title
    required property var titleHighlights
    required property string content
    required property var contentHighlights
    required property var tags
    required property var tagHighlighted
    required property string relativeDate
    required property string fullDate
    required property string keyHint

    readonly property bool focused: index === NoteCardFocus.focusedIndex
    // The content's text arrives once the card is complete and its width known: given earlier,
    // the field lays the whole text out unwrapped and then again at its width.
    property bool complete: false
    // Until its text is scrolled the card lays out only the part that fills it.
    property bool scrolled: false

    width: 320
    height: 400
    radius: 12
    color: Qt.lighter(Material.background, 1.35)
    border.width: focused ? 2 : 0
    border.color: "#2196F3"

    opacity: 0
    Component.onCompleted: {
        complete = true
        opacity = 1
    }
    Behavior on opacity { NumberAnimation { duration: Math.min(card.index, 10) * 100 + 100 } }

    // Sized from the card's fixed size rather than anchored: its fields then have their width
    // while they are built, instead of laying their text out again once the anchors settle.
    Column {
        x: 16
        y: 16
        width: card.width - 32
        height: card.height - 32
        spacing: 10

        Item {
            width: parent.width
            height: titleText.contentHeight
            clip: true
            TextEdit {
                id: titleText
                width: parent.width
                readOnly: true
                activeFocusOnPress: false
                text: card.title
                textFormat: TextEdit.PlainText
                color: "white"
                font.pixelSize: 20
                font.bold: true
                wrapMode: TextEdit.NoWrap
                RangeHighlighter {
                    document: titleText.textDocument
                    ranges: card.titleHighlights
                }
            }
            Text {
                anchors.right: parent.right
                visible: titleText.contentWidth > parent.width
                text: "…"
                color: "white"
                font.pixelSize: 20
                font.bold: true
                Rectangle { anchors.fill: parent; z: -1; color: card.color }
            }
        }

        Rectangle { width: parent.width; height: 1; color: Qt.rgba(1, 1, 1, 0.15) }

        WheelScrollArea {
            id: body
            width: parent.width
            height: parent.height - y - footer.height - 10
            contentHeight: contentText.contentHeight
            scrollable: contentHeight > height || contentText.length < card.content.length
            onWheelTurned: card.scrolled = true
            TextEdit {
                id: contentText
                objectName: "cardContent"
                width: body.width
                readOnly: true
                activeFocusOnPress: false
                text: !card.complete ? ""
                      : card.scrolled ? card.content
                      : TextFill.leadingPart(card.content, font, width, body.height)
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                color: Qt.rgba(1, 1, 1, 0.85)
                font.pixelSize: 15
                RangeHighlighter {
                    document: contentText.textDocument
                    ranges: card.contentHighlights
                }
            }
            // Fades out towards the bottom: fully visible down to 85 % of the height.
            Rectangle {
                parent: body
                anchors.bottom: parent.bottom
                width: parent.width
                height: parent.height * 0.15
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 1; color: card.color }
                }
            }
        }

        Column {
            id: footer
            width: parent.width
            spacing: 8

            WheelScrollArea {
                id: tagArea
                objectName: "cardTags"
                visible: card.tags.length > 0
                width: parent.width
                height: Math.min(tagFlow.implicitHeight, 70)
                contentHeight: tagFlow.implicitHeight
                Flow {
                    id: tagFlow
                    objectName: "cardTagFlow"
                    width: tagArea.width
                    spacing: 6
                    Repeater {
                        model: card.tags
                        delegate: Rectangle {
                            required property string modelData
                            required property int index
                            readonly property bool hit: card.tagHighlighted[index] === true
                            width: tagLabel.implicitWidth + 16
                            height: tagLabel.implicitHeight + 6
                            radius: height / 2
                            color: hit ? "#FFEB3B" : Qt.rgba(0.13, 0.59, 0.95, 0.3)
                            Text {
                                id: tagLabel
                                anchors.centerIn: parent
                                text: parent.modelData
                                textFormat: Text.PlainText
                                color: parent.hit ? "#E65100" : "#BBDEFB"
                                font.bold: parent.hit
                                font.pixelSize: 12
                            }
                        }
                    }
                }
            }

            Row {
                visible: card.relativeDate !== ""
                width: parent.width
                spacing: 6
                Text { text: "🕒"; color: Qt.rgba(1, 1, 1, 0.6); font.pixelSize: 12 }
                Text {
                    text: card.relativeDate
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 12
                    ToolTip.visible: dateHover.hovered
                    ToolTip.text: card.fullDate
                    HoverHandler { id: dateHover }
                }
                Item { width: parent.width - x - keyHintText.width; height: 1 }
                Text {
                    id: keyHintText
                    text: card.keyHint
                    color: Qt.rgba(1, 1, 1, 0.45)
                    font.pixelSize: 12
                }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: NoteCardFocus.focusNoteByIndex(card.index)
    }
}
