import QtQuick

// The tile shown instead of the list: an empty history, or a search without results.
Rectangle {
    id: empty

    required property string query
    // The corner the host's backdrop behind the card follows.
    required property real cornerRadius

    implicitHeight: 200
    radius: cornerRadius
    color: Qt.rgba(1, 1, 1, 0.04)

    Column {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 10

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: empty.query.length === 0 ? "▦" : "⊘"
            color: Qt.rgba(1, 1, 1, 0.45)
            font.pixelSize: 40
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: empty.query.length === 0 ? "Clipboard history is empty"
                                           : "No results for \"" + empty.query + "\""
            color: "#E6E9F0"
            font.family: "MontserratAlternates"
            font.pixelSize: 16
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: empty.query.length === 0 ? "Copied text, links and images show up here"
                                           : "Try a different search"
            color: Qt.rgba(1, 1, 1, 0.55)
            font.family: "MontserratAlternates"
            font.pixelSize: 13
        }
    }
}
