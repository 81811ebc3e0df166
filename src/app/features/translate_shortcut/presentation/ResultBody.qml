import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zorvik

// The original (when there is one) and the answer, side by side on the wide panel, else
// stacked.
GridLayout {
    id: result

    required property color accent
    // "Translation", "Corrected" or "Improved", shown upper-cased.
    required property string resultLabel
    required property string original
    required property bool showOriginal
    // The answer line by line: a streamed piece lays out only the line it extends.
    required property var paragraphs
    required property bool sideBySide

    columns: sideBySide ? 3 : 1
    rowSpacing: 0
    columnSpacing: 0

    ColumnLayout {
        objectName: "originalSection"
        visible: result.showOriginal
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.alignment: Qt.AlignTop
        Layout.margins: 16
        spacing: 6
        Label {
            text: "Original"
            font.capitalization: Font.AllUppercase
            color: result.accent
            font.pixelSize: 10
            font.weight: Font.Bold
            font.letterSpacing: 1.2
        }
        Label {
            Layout.fillWidth: true
            text: result.original
            wrapMode: Text.Wrap
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 13
        }
    }
    Rectangle {
        visible: result.showOriginal
        Layout.fillWidth: !result.sideBySide
        Layout.fillHeight: result.sideBySide
        implicitWidth: 1
        implicitHeight: 1
        color: Qt.rgba(1, 1, 1, 0.08)
    }
    ColumnLayout {
        objectName: "outputSection"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.alignment: Qt.AlignTop
        Layout.margins: 16
        spacing: 6
        Label {
            text: result.resultLabel
            font.capitalization: Font.AllUppercase
            color: result.accent
            font.pixelSize: 10
            font.weight: Font.Bold
            font.letterSpacing: 1.2
        }
        ColumnLayout {
            objectName: "output"
            Layout.fillWidth: true
            spacing: 0
            Repeater {
                model: result.paragraphs
                delegate: Label {
                    objectName: "outputLine"
                    required property string line
                    Layout.fillWidth: true
                    text: line
                    wrapMode: Text.Wrap
                    color: "#F4F4F7"
                    font.pixelSize: 16
                    lineHeight: 1.4
                }
            }
        }
    }
}
