import QtQuick

// The tile shown instead of the list: an empty history, or a search without results.
Rectangle {
    id: empty

    required property string query
    required property string title
    required property string hint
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
            text: empty.title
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
            text: empty.hint
            color: Qt.rgba(1, 1, 1, 0.55)
            font.family: "MontserratAlternates"
            font.pixelSize: 13
        }
    }
}
