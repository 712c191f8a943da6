import QtQuick
import Tuvo

// A small upper-case label above a section; callers translate the text first.
Text {
    text: ""
    font.family: Tokens.mono
    font.pointSize: Tokens.pt(10.5)
    font.weight: Font.DemiBold
    font.letterSpacing: 1.3
    font.capitalization: Font.AllUppercase
    color: Tokens.inkTertiary
    textFormat: Text.PlainText
}
