import QtQuick
import Tuvo

// A small orange badge of a symbol and a text; always the brand orange, whatever the accent.
RoundedBox {
    id: badge
    property string icon
    property string text

    implicitWidth: row.implicitWidth + 14
    implicitHeight: row.implicitHeight + 4
    radius: height / 2
    color: Qt.rgba(0.816, 0.416, 0.227, 0.1)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Icon {
            visible: badge.icon !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: badge.icon
            size: 9
            color: Tokens.brandOrange700
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: badge.text
            font.family: Tokens.sans
            font.pointSize: Tokens.pt(10.5)
            font.weight: Font.Medium
            color: Tokens.brandOrange700
            textFormat: Text.PlainText
        }
    }
}
