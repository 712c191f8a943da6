import QtQuick
import Tuvo

// The label of the shared buttons: an optional symbol and the button's text, in the button's font; the
// symbol takes the text's colour unless it is given its own. Given more room than it needs (a button held
// to its minimum width, or one stretched across its column), the label stands in the middle.
Item {
    id: label
    property string symbol
    property string text
    property font font
    property color color
    property color symbolColor: color

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row
        x: Math.max(0, Math.round((label.width - implicitWidth) / 2))
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Icon {
            visible: label.symbol !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: label.symbol
            size: label.font.pointSize / 0.75
            color: label.symbolColor
        }
        Text {
            visible: label.text !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: label.text
            font: label.font
            color: label.color
            textFormat: Text.PlainText
        }
    }
}
