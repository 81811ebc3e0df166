import QtQuick
import Zorvik

// The card inside its animated glowing rim: the rim turns once every 6 s while the panel is on
// screen. A hidden window keeps its items visible, so the window's own visibility stops it.
Item {
    id: aura

    default property alias content: holder.data
    property real cornerRadius: 16
    property real rimWidth: 2
    property real glowMargin: 48
    readonly property alias rim: rim

    AiAuraRim {
        id: rim
        anchors.fill: parent
        anchors.margins: -aura.glowMargin
        glowMargin: aura.glowMargin
        cornerRadius: aura.cornerRadius
        rimWidth: aura.rimWidth

        // A turn in 6 s, step by step: an animation that only pauses lets the animation clock
        // sleep between steps, where one that eases the angle would wake it every frame.
        SequentialAnimation {
            objectName: "auraTurn"
            loops: Animation.Infinite
            running: aura.visible && aura.Window.visibility !== Window.Hidden
            PauseAnimation { duration: rim.stepMs }
            ScriptAction { script: rim.step() }
        }
    }

    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: aura.rimWidth
    }
}
