import QtQuick
import Tuvo
import QtQuick.Templates as T

// A link-like action without a ground; it turns the brand colour while held.
T.Button {
    id: control
    property string symbol

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    leftPadding: 8
    rightPadding: 8
    topPadding: 6
    bottomPadding: 6
    font.family: Tokens.sans
    font.pointSize: Tokens.pt(12.5)
    font.weight: Font.Medium
    opacity: enabled ? 1 : 0.45

    contentItem: ButtonLabel {
        symbol: control.symbol
        text: control.text
        font: control.font
        color: control.down ? Tokens.brandOrange : Tokens.inkSecondary
    }
    background: Item {}
}
