import QtQuick
import QtQuick.Controls
import Tuvo

// A menu entry with its symbol before the label; a destructive one is drawn in the danger colour, a
// disabled one faded.
MenuItem {
    id: entry
    property string symbol
    property bool destructive: false

    contentItem: Row {
        spacing: 8
        opacity: entry.enabled ? 1 : 0.45
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: entry.symbol
            size: 12
            color: entry.destructive ? Tokens.dangerPrimary : Tokens.inkSecondary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: entry.text
            font.family: Tokens.sans
            font.pointSize: Tokens.pt(13)
            color: entry.destructive ? Tokens.dangerPrimary : Tokens.inkPrimary
            textFormat: Text.PlainText
        }
    }
}
