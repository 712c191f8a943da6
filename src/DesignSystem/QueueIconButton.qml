import QtQuick
import QtQuick.Controls
import Tuvo

// The small round icon button of the queue controls (add or remove, move up, move down, remove): a
// glyph on a faint white circle, which alone takes clicks. It reacts only to being pressed; a caller
// that disables it dims it itself. Give it an `Accessible.name`; `toolTip` shows on hover.
Clickable {
    id: control
    property string symbol
    property real symbolSize: 11
    property int symbolWeight: Font.DemiBold
    property string toolTip

    implicitWidth: 28
    implicitHeight: 28
    focusRadius: 14
    opacity: down ? 0.7 : 1
    Accessible.name: toolTip

    ToolTip.visible: toolTip !== "" && hovered
    ToolTip.text: toolTip
    ToolTip.delay: 600

    containmentMask: QtObject {
        function contains(point: point): bool {
            const r = control.width / 2;
            const dx = point.x - r, dy = point.y - control.height / 2;
            return dx * dx + dy * dy <= r * r;
        }
    }

    background: RoundedBox {
        radius: width / 2
        color: Qt.rgba(1, 1, 1, control.down ? 0.1 : 0.04)
        borderWidth: 0.5
        borderColor: Qt.rgba(1, 1, 1, 0.1)
        glyph: Tokens.symbol(control.symbol)
        glyphFont.family: Tokens.iconFont
        glyphFont.pixelSize: Tokens.iconPixels(control.symbolSize)
        glyphFont.weight: control.symbolWeight
        glyphColor: Tokens.inkSecondary
    }
}
