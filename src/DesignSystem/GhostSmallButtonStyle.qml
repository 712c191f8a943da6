import QtQuick
import Tuvo
import QtQuick.Templates as T

// A small quiet action on a faint grey ground.
T.Button {
    id: control
    property string symbol

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    leftPadding: 11
    rightPadding: 11
    topPadding: 7
    bottomPadding: 7
    font.family: Tokens.sans
    font.pointSize: Tokens.pt(12)
    font.weight: Font.Medium
    opacity: enabled ? 1 : 0.45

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
