import QtQuick

// One key cap of a keyboard shortcut.
Item {
    id: key

    required property string label
    required property real keyWidth
    required property real keyHeight

    implicitWidth: keyWidth + 8
    implicitHeight: keyHeight

    // Drawn on a canvas: Qt Quick's own gradients are only vertical or horizontal, and the
    // canvas can blur the shadow. It reaches past the cap so the shadow has room.
    Canvas {
        id: cap

        readonly property real pad: 8

        x: -pad
        y: -pad
        width: key.keyWidth + 2 * pad
        height: key.keyHeight + 2 * pad
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        onPaint: {
            const ctx = getContext("2d")
            const w = key.keyWidth
            const h = key.keyHeight
            ctx.reset()
            ctx.translate(pad, pad)

            const fill = ctx.createLinearGradient(0, 0, w, h)
            fill.addColorStop(0, "#28284C")
            fill.addColorStop(1, "#1B1B36")
            ctx.shadowColor = Qt.rgba(0, 0, 0, 0.35)
            ctx.shadowBlur = 6
            ctx.shadowOffsetY = 2
            ctx.beginPath()
            ctx.roundedRect(0, 0, w, h, 8, 8)
            ctx.fillStyle = fill
            ctx.fill()

            ctx.shadowColor = "transparent"
            ctx.beginPath()
            ctx.roundedRect(0.75, 0.75, w - 1.5, h - 1.5, 7.25, 7.25)
            ctx.lineWidth = 1.5
            ctx.strokeStyle = "#343460"
            ctx.stroke()
        }
    }

    Text {
        x: 4
        y: 2
        width: key.keyWidth - 8
        height: key.keyHeight - 4
        text: key.label
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.Fit
        minimumPixelSize: 1
        font.pixelSize: 20
        font.weight: Font.DemiBold
        font.letterSpacing: 0.5
        color: "#E0E0E0"
    }
}
