pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Tuvo
import "WindowActions.js" as WindowActions

// Close, minimise and zoom for the frameless window, drawn in the usual three colours; their symbols
// show while the pointer is over the row, and they turn grey while the window is inactive.
Row {
    id: buttons
    readonly property bool active: Window.window ? Window.window.active : true

    spacing: 8

    HoverHandler { id: rowHover }

    Repeater {
        model: [
            { role: "close", name: QT_TR_NOOP("Close"), color: "#ff5f57", edge: "#e0443e", glyph: "\ue5cd" },
            { role: "minimise", name: QT_TR_NOOP("Minimise"), color: "#febc2e", edge: "#dea123", glyph: "\ue15b" },
            { role: "zoom", name: QT_TR_NOOP("Zoom"), color: "#28c840", edge: "#1aab29", glyph: "\ue145" }
        ]
        Clickable {
            id: button
            required property var modelData
            objectName: "window-" + modelData.role
            Accessible.name: qsTr(modelData.name)
            focusRadius: 6
            width: 12
            height: 12
            onClicked: {
                const w = buttons.Window.window;
                if (!w)
                    return;
                if (modelData.role === "close")
                    w.close();
                else if (modelData.role === "minimise")
                    w.showMinimized();
                else
                    WindowActions.toggleZoom(w, Window.Maximized);
            }
            contentItem: Text {
                visible: rowHover.hovered
                text: button.modelData.glyph
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: "Material Icons"
                font.pointSize: Tokens.pt(10)
                color: Qt.rgba(0, 0, 0, 0.55)
            }
            background: Rectangle {
                radius: 6
                color: buttons.active || rowHover.hovered ? button.modelData.color : "#d9d6d2"
                border.width: 0.5
                border.color: buttons.active || rowHover.hovered ? button.modelData.edge : "#c7c3be"
            }
        }
    }
}
