import QtQuick
import Tuvo

// A quiet monospaced detail line (dates, durations, counts), shown as given.
Text {
    font.family: Tokens.mono
    font.pointSize: Tokens.pt(11)
    font.weight: Font.Medium
    color: Tokens.inkTertiary
    textFormat: Text.PlainText
}
