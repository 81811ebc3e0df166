import QtQuick
import Zorvik

// Draws the engine's current toast above the rest of the window. Each toast gets a widget of its
// own, so a replaced toast's timer and animation go with it.
Item {
    id: overlay

    property Item widget: null

    z: 1000

    function rebuild() {
        if (widget) {
            widget.visible = false
            widget.destroy()
            widget = null
        }
        if (!ToastService.active)
            return
        widget = toastComponent.createObject(overlay, {
            serial: ToastService.serial,
            message: ToastService.message,
            background: ToastService.background,
            duration: ToastService.duration,
            showAtTop: ToastService.showAtTop
        })
    }

    Component {
        id: toastComponent
        ToastWidget {
            onRemoved: serial => ToastService.remove(serial)
        }
    }

    Connections {
        target: ToastService
        function onCurrentChanged() { overlay.rebuild() }
    }

    Component.onCompleted: {
        ToastService.attachOverlay()
        rebuild()
    }
    Component.onDestruction: ToastService.detachOverlay()
}
