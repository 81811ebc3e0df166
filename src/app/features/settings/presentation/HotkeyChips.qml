pragma ComponentBehavior: Bound

import QtQuick
import Zorvik

// A combination drawn as key caps, sized as the settings drawer sizes them.
Flow {
    id: chips

    required property string display
    property real capHeight: 28

    spacing: 4

    Repeater {
        model: KeyCaps.splitDisplay(chips.display)
        KeyboardKey {
            required property string modelData
            label: modelData
            keyWidth: KeyCaps.drawerWidth(modelData)
            keyHeight: chips.capHeight
        }
    }
}
