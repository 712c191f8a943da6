import QtQuick
import QtQuick.Window
import "WindowActions.js" as WindowActions

// An empty stretch of the window's top that moves the window when dragged and zooms it on a double click.
Item {
    DragHandler {
        target: null
        onActiveChanged: if (active && Window.window) Window.window.startSystemMove()
    }
    TapHandler {
        onDoubleTapped: WindowActions.toggleZoom(Window.window, Window.Maximized)
    }
}
