import QtQuick

// A clipped area whose content moves under the wheel, from its top down to its end. A card's
// presses all go to the card, so the wheel is all that scrolls its parts; a Flickable would
// cost a card more to build than what it scrolls.
Item {
    id: area

    property real contentHeight: 0
    property bool scrollable: contentHeight > height
    property real contentY: 0
    default property alias content: holder.data

    // Before the content moves, so that a content cut short can be given whole first.
    signal wheelTurned()

    clip: true

    Item {
        id: holder
        width: area.width
        y: -area.contentY
    }

    WheelHandler {
        enabled: area.scrollable
        target: null
        onWheel: (wheel) => {
            area.wheelTurned()
            const end = Math.max(0, area.contentHeight - area.height)
            area.contentY = Math.max(0, Math.min(end, area.contentY - wheel.angleDelta.y / 4))
        }
    }
}
