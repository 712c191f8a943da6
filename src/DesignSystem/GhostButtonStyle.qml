import QtQuick
import Tuvo

// A light secondary action with a hairline outline.
ButtonBase {
    id: control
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
        color: Tokens.inkPrimary
    }
    background: Rectangle {
        radius: 9
        color: Qt.rgba(1, 1, 1, control.down ? 0.85 : 0.7)
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.08)
    }
}
