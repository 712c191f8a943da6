import QtQuick
import QtQuick.Layouts
import Tuvo

// A card's title and the line that says what the card is for (both already translated).
ColumnLayout {
    id: heading
    property string title
    property string help

    Layout.fillWidth: true
    Layout.bottomMargin: 18
    spacing: 4

    Text {
        text: heading.title
        font.family: Tokens.serif
        font.pointSize: Tokens.pt(22)
        font.weight: Font.Medium
        color: Tokens.inkPrimary
        textFormat: Text.PlainText
    }
    Text {
        Layout.fillWidth: true
        text: heading.help
        wrapMode: Text.WordWrap
        lineHeightMode: Text.FixedHeight
        lineHeight: 19
        font.family: Tokens.sans
        font.pointSize: Tokens.pt(13)
        color: Tokens.inkTertiary
        textFormat: Text.PlainText
    }
}
