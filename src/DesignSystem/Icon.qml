import QtQuick
import Tuvo

// One symbol of the icon font, named as the design names it (see Tokens.symbols).
Text {
    property string name
    property real size: 13

    text: Tokens.symbol(name)
    font.family: Tokens.iconFont
    font.pointSize: Tokens.pt(size * Tokens.iconScale)
    color: Tokens.inkSecondary
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    textFormat: Text.PlainText
}
