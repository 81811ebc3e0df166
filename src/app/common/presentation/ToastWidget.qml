import QtQuick

// One toast: slides in from beyond the near edge while fading in, stays for its duration, then
// plays the same way back and asks to be removed. A swipe removes it at once.
Item {
    id: toast

    required property int serial
    required property string message
    required property color background
    required property int duration
    required property bool showAtTop

    // 0 hidden beyond the edge, 1 in place; the fade runs beside the slide.
    property real slide: 0
    property bool finished: false

    signal removed(int serial)

    function finish() {
        if (finished)
            return
        finished = true
        stay.stop()
        removed(serial)
    }

    readonly property real areaHeight: parent ? parent.height : 0
    readonly property real shownY: showAtTop ? 20 : areaHeight - 20 - box.height
    readonly property real hiddenY: showAtTop ? -box.height : areaHeight

    x: 0
    width: parent ? parent.width : 0
    height: box.height
    y: hiddenY + (shownY - hiddenY) * slide
    opacity: 0

    // Ease-out in, ease-in out, for the slide; the fade plays its ease-out curve backwards.
    ParallelAnimation {
        id: enter
        running: true
        NumberAnimation {
            target: toast; property: "slide"; from: 0; to: 1; duration: 300
            easing { type: Easing.Bezier; bezierCurve: [0, 0, 0.58, 1, 1, 1] }
        }
        NumberAnimation {
            target: toast; property: "opacity"; from: 0; to: 1; duration: 300
            easing { type: Easing.Bezier; bezierCurve: [0, 0, 0.58, 1, 1, 1] }
        }
    }

    SequentialAnimation {
        id: leave
        ParallelAnimation {
            NumberAnimation {
                target: toast; property: "slide"; to: 0; duration: 300
                easing { type: Easing.Bezier; bezierCurve: [0, 0, 0.58, 1, 1, 1] }
            }
            NumberAnimation {
                target: toast; property: "opacity"; to: 0; duration: 300
                easing { type: Easing.Bezier; bezierCurve: [0.42, 0, 1, 1, 1, 1] }
            }
        }
        ScriptAction { script: toast.finish() }
    }

    Timer {
        id: stay
        interval: toast.duration
        running: true
        onTriggered: {
            enter.stop()
            leave.start()
        }
    }

    Rectangle {
        id: box
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(label.implicitWidth + 40, 400, toast.width - 40)
        height: label.height + 24
        radius: 12
        color: toast.background

        Text {
            id: label
            x: 20
            y: 12
            width: box.width - 40
            text: toast.message
            color: "white"
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }

        DragHandler {
            target: null
            onActiveChanged: if (!active) toast.finish()
        }
    }
}
