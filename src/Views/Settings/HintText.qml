import QtQuick
import QtQuick.Layouts
import Tuvo

// A quiet line of help under a field (already translated).
Text {
    Layout.fillWidth: true
    Layout.bottomMargin: 14
    wrapMode: Text.WordWrap
    font.family: Tokens.sans
    font.pointSize: Tokens.pt(11.5)
    color: Tokens.inkTertiary
    textFormat: Text.PlainText
}
