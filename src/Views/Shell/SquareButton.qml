import QtQuick
import QtQuick.Controls
import Tuvo

// A 22 × 22 symbol button on a faint square, as in the sidebar's header and footer; its tool tip is
// also the name a screen reader gives it.
Clickable {
    id: button
    property string symbol
    property real symbolSize: 11
    property string toolTip

    Accessible.name: toolTip
    focusRadius: 5
    implicitWidth: 22
    implicitHeight: 22
    hoverEnabled: true
    ToolTip.visible: toolTip !== "" && hovered
    ToolTip.text: toolTip
    ToolTip.delay: 600
    contentItem: Icon {
        name: button.symbol
        size: button.symbolSize
        color: Tokens.inkSecondary
    }
    background: Rectangle {
        radius: 5
        color: Qt.rgba(0, 0, 0, button.down ? 0.08 : 0.04)
    }
}
