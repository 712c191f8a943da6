import QtQuick
import Tuvo

// A light secondary action with a hairline outline; a state the button reports (done, subscribed) may
// tint its label and symbol.
ButtonBase {
    id: control
    property color labelColor: Tokens.inkPrimary
    property color symbolColor: labelColor
    focusRadius: 9
    leftPadding: 14
    rightPadding: 14
    topPadding: 8
    bottomPadding: 8
    font.pointSize: Tokens.pt(13)
    font.weight: Font.DemiBold

    contentItem: ButtonLabel {
        symbol: control.symbol
        text: control.text
        font: control.font
        color: control.labelColor
        symbolColor: control.symbolColor
    }
    background: Rectangle {
        radius: 9
        color: Qt.rgba(1, 1, 1, control.down ? 0.85 : 0.7)
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.08)
    }
}
