import QtQuick
import QtQuick.Controls.Material

// The blocks of a MarkdownBlocksModel, one delegate each, scrolled by the view itself. Inline
// text is rich text the parser wrote with the note's characters escaped; links open only through
// linkActivated. Delegates exist only for the blocks on screen and a screen's worth around them,
// so a long note opens as fast as a short one.
//
// The blocks reach the view and their delegate through the context: Qt 6.4's Loader cannot create
// a component bound to its file, so the linter cannot follow those lookups.
// qmllint disable unqualified
ListView {
    id: view

    required property var blocks
    // A MarkdownSelection over the blocks, which a drag across them sets (see SelectionArea).
    property var selection: null
    property real fontSize: 18
    // Links in the light blue of the Material palette: legible on the dark card.
    property color linkColor: Material.color(Material.Blue, Material.Shade200)
    readonly property string linkStyle: "<style>a { color: " + linkColor + "; }</style>"
    signal linkActivated(string link)

    // The block under a point of the view and the position in its text (0 for a block without
    // text), or null between blocks.
    function hit(px, py) {
        const index = indexAt(px + contentX, py + contentY)
        const loader = itemAt(px + contentX, py + contentY)
        if (index < 0 || !loader)
            return null
        const edit = loader.item ? loader.item.edit : null
        if (!edit)
            return { block: index, position: 0, edit: null }
        const local = edit.mapFromItem(view, px, py)
        return { block: index, position: edit.positionAt(local.x, local.y), edit: edit, x: local.x, y: local.y }
    }

    spacing: 10
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    cacheBuffer: 900
    model: view.blocks

    delegate: Loader {
        id: block
        required property int index
        required property string kind
        required property int level
        required property string html
        required property string text
        required property string marker
        required property bool checked
        required property var rows
        required property string imageUrl
        required property string mathUrl
        required property real mathWidth
        required property real mathHeight

        // Inline text shows its part of the selection; a block element is in it whole.
        readonly property bool inlineText: kind === "paragraph" || kind === "quote"
        property bool wholeSelected: false
        // The text of a text block, set by the block itself.
        property TextEdit edit: null
        function showSelection() {
            const edit = inlineText ? block.edit : null
            const range = view.selection ? view.selection.rangeIn(index, edit ? edit.length : 1) : []
            wholeSelected = !edit && range.length === 2
            if (!edit)
                return
            if (range.length === 2)
                edit.select(range[0], range[1])
            else
                edit.deselect()
        }
        onLoaded: showSelection()
        Connections {
            target: view.selection
            function onChanged() { block.showSelection() }
        }

        Rectangle {
            anchors.fill: parent
            anchors.margins: -2
            z: 1
            visible: block.wholeSelected
            color: Qt.rgba(0.71, 0.15, 0.97, 0.25)
            radius: 4
        }

        width: view.width
        sourceComponent: kind === "code" ? codeBlock
                       : kind === "rule" ? ruleBlock
                       : kind === "table" ? tableBlock
                       : kind === "math" ? mathBlock
                       : kind === "image" ? imageBlock
                       : textBlock

        Component {
            id: textBlock
            Row {
                readonly property alias edit: inline
                Component.onCompleted: block.edit = inline
                readonly property bool item: block.kind === "bullet" || block.kind === "numbered"
                                             || block.kind === "task" || block.kind === "radio"
                leftPadding: item ? block.level * 24 : (block.kind === "quote" ? 12 : 0)
                spacing: 8
                Rectangle {
                    visible: block.kind === "quote"
                    width: 4
                    height: inline.height
                    color: Qt.rgba(1, 1, 1, 0.3)
                }
                Text {
                    visible: parent.item
                    text: block.kind === "bullet" ? "•"
                        : block.kind === "numbered" ? block.marker
                        : block.kind === "task" ? (block.checked ? "☑" : "☐")
                        : (block.checked ? "◉" : "○")
                    color: "white"
                    font.pixelSize: view.fontSize
                    lineHeight: 1.8
                }
                TextEdit {
                    id: inline
                    width: view.width - x - parent.leftPadding
                    readOnly: true
                    persistentSelection: true
                    selectedTextColor: "white"
                    selectionColor: Qt.rgba(0.71, 0.15, 0.97, 0.55)
                    textFormat: TextEdit.RichText
                    text: view.linkStyle + block.html
                    wrapMode: TextEdit.Wrap
                    color: "white"
                    font.pixelSize: block.kind === "heading" ? view.fontSize * (2.2 - block.level * 0.2) : view.fontSize
                    font.bold: block.kind === "heading"
                    onLinkActivated: (link) => view.linkActivated(link)
                    HoverHandler { cursorShape: inline.hoveredLink ? Qt.PointingHandCursor : Qt.IBeamCursor }
                }
            }
        }
        Component {
            id: codeBlock
            Rectangle {
                height: code.contentHeight + 24
                radius: 6
                color: Qt.rgba(1, 1, 1, 0.07)
                TextEdit {
                    id: code
                    x: 12
                    y: 12
                    width: parent.width - 24
                    readOnly: true
                    textFormat: TextEdit.PlainText
                    text: block.text
                    wrapMode: TextEdit.Wrap
                    color: "#E0E0E0"
                    font.family: "DejaVu Sans Mono"
                    font.pixelSize: view.fontSize * 0.8
                }
            }
        }
        Component {
            id: ruleBlock
            Item {
                height: 17
                Rectangle { anchors.centerIn: parent; width: parent.width; height: 1; color: Qt.rgba(1, 1, 1, 0.3) }
            }
        }
        Component {
            id: tableBlock
            // Every cell of a column as wide as the column's widest, every cell of a row as
            // high as the row's highest (a formula can be taller than a line of text).
            Grid {
                id: table
                readonly property int columnCount: block.rows.length > 0 ? block.rows[0].length : 1
                property var columnWidths: []
                property var rowHeights: []
                function measure() {
                    const widths = []
                    const heights = []
                    for (let i = 0; i < cells.count; ++i) {
                        const cell = cells.itemAt(i)
                        if (!cell)
                            continue
                        widths[cell.column] = Math.max(widths[cell.column] || 120, cell.naturalWidth)
                        heights[cell.row] = Math.max(heights[cell.row] || 0, cell.naturalHeight)
                    }
                    columnWidths = widths
                    rowHeights = heights
                }
                columns: columnCount
                columnSpacing: 0
                rowSpacing: 0
                Repeater {
                    id: cells
                    model: block.rows.length * table.columnCount
                    delegate: Rectangle {
                        required property int index
                        readonly property int row: Math.floor(index / table.columnCount)
                        readonly property int column: index % table.columnCount
                        readonly property real naturalWidth: cell.implicitWidth + 24
                        readonly property real naturalHeight: cell.implicitHeight + 12
                        onNaturalWidthChanged: Qt.callLater(table.measure) // qmllint disable type
                        onNaturalHeightChanged: Qt.callLater(table.measure) // qmllint disable type
                        width: table.columnWidths[column] || Math.max(120, naturalWidth)
                        height: table.rowHeights[row] || naturalHeight
                        color: row === 0 ? Qt.rgba(1, 1, 1, 0.1) : "transparent"
                        border.color: Qt.rgba(1, 1, 1, 0.25)
                        Text {
                            id: cell
                            anchors.centerIn: parent
                            textFormat: Text.RichText
                            text: block.rows[parent.row][parent.column] || ""
                            color: "white"
                            linkColor: view.linkColor
                            font.pixelSize: view.fontSize * 0.9
                            font.bold: parent.row === 0
                            onLinkActivated: (link) => view.linkActivated(link)
                        }
                    }
                }
            }
        }
        Component {
            id: mathBlock
            Item {
                height: Math.max(formula.height, fallback.implicitHeight) + 12
                Image {
                    id: formula
                    anchors.centerIn: parent
                    visible: block.mathUrl !== ""
                    source: block.mathUrl
                    width: block.mathWidth
                    height: block.mathHeight
                    sourceSize.width: block.mathWidth * 2
                    sourceSize.height: block.mathHeight * 2
                }
                Text {
                    id: fallback
                    anchors.centerIn: parent
                    visible: block.mathUrl === ""
                    text: "$$" + block.text + "$$"
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.family: "DejaVu Sans Mono"
                    font.pixelSize: view.fontSize * 0.8
                }
            }
        }
        Component {
            id: imageBlock
            Image {
                source: block.imageUrl
                fillMode: Image.PreserveAspectFit
                width: Math.min(implicitWidth, view.width)
                height: width > 0 && implicitWidth > 0 ? implicitHeight * width / implicitWidth : 0
            }
        }
    }
}
