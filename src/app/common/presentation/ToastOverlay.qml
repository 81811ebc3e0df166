import QtQuick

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
        if (!toastService.active)
            return
        widget = toastComponent.createObject(overlay, {
            serial: toastService.serial,
            message: toastService.message,
            background: toastService.background,
            duration: toastService.duration,
            showAtTop: toastService.showAtTop
        })
    }

    Component {
        id: toastComponent
        ToastWidget {
            onRemoved: serial => toastService.remove(serial)
        }
    }

    Connections {
        target: toastService
        function onCurrentChanged() { overlay.rebuild() }
    }

    Component.onCompleted: {
        toastService.attachOverlay(overlay)
        rebuild()
    }
}
