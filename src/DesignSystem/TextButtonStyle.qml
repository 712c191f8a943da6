import QtQuick
import Tuvo

// A link-like action without a ground; it turns the brand colour while held.
ButtonBase {
    id: control
    leftPadding: 8
    rightPadding: 8
    topPadding: 6
    bottomPadding: 6
    font.pointSize: Tokens.pt(12.5)
    font.weight: Font.Medium

    contentItem: ButtonLabel {
        symbol: control.symbol
        text: control.text
        font: control.font
        color: control.down ? Tokens.brandOrange : Tokens.inkSecondary
    }
    background: Item {}
}
