import QtQuick
import Tuvo
import QtQuick.Templates as T

// A light secondary action with a hairline outline.
T.Button {
    id: control
    property string symbol

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    leftPadding: 14
    rightPadding: 14
    topPadding: 8
    bottomPadding: 8
    font.family: Tokens.sans
    font.pointSize: Tokens.pt(13)
    font.weight: Font.DemiBold
    opacity: enabled ? 1 : 0.45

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
