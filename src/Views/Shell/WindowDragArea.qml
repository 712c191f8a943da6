import QtQuick
import QtQuick.Window
import "WindowActions.js" as WindowActions

// An empty stretch of the window's top that moves the window when dragged and zooms it on a double click.
// (The window is the item's: a handler has no window of its own to name.)
Item {
    id: area

    DragHandler {
        objectName: "windowMove"
        target: null
        onActiveChanged: if (active && area.Window.window) area.Window.window.startSystemMove()
    }
    TapHandler {
        onDoubleTapped: WindowActions.toggleZoom(area.Window.window, Window.Maximized)
    }
}
