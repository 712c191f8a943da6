import QtQuick
import Tuvo

// A small quiet action on a faint grey ground.
ButtonBase {
    id: control
    focusRadius: 7
    leftPadding: 11
    rightPadding: 11
    topPadding: 7
    bottomPadding: 7
    font.pointSize: Tokens.pt(12)
    font.weight: Font.Medium

    contentItem: ButtonLabel {
        symbol: control.symbol
        text: control.text
        font: control.font
        color: Tokens.inkSecondary
    }
    background: Rectangle {
        radius: 7
        color: Qt.rgba(0, 0, 0, control.down ? 0.08 : 0.04)
    }
}
