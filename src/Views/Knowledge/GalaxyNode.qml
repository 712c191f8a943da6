import QtQuick
import Tuvo

// One concept as the map draws it, placed by its centre: a glow while emphasised, a soft ring, the core,
// and its name in a capsule at the label's centre.
Item {
    id: node
    required property int index
    required property string name
    required property real nodeX
    required property real nodeY
    required property real size
    required property real labelX
    required property real labelY
    required property color tint
    property bool selected: false
    // Selected or under the pointer: the glow and the stronger label.
    property bool emphasised: false
    property real labelOpacity: 0.82

    function withAlpha(c, alpha) {
        return Qt.rgba(c.r, c.g, c.b, alpha);
    }

    Rectangle {
        visible: node.emphasised
        x: node.nodeX - width / 2
        y: node.nodeY - height / 2
        width: (node.size + 11) * 2
        height: width
        radius: width / 2
        color: node.withAlpha(node.tint, 0.16)
    }
    Rectangle {
        x: node.nodeX - width / 2
        y: node.nodeY - height / 2
        width: (node.size + 4) * 2
        height: width
        radius: width / 2
        color: node.withAlpha(node.tint, 0.13)
    }
    Rectangle {
        x: node.nodeX - width / 2
        y: node.nodeY - height / 2
        width: node.size * 2
        height: width
        radius: width / 2
        color: node.withAlpha(node.tint, node.selected ? 1 : 0.88)
        border.width: node.selected ? 2.5 : 1.5
        border.color: Qt.rgba(1, 1, 1, node.selected ? 1 : 0.85)
    }
    Rectangle {
        x: node.labelX - width / 2
        y: node.labelY - height / 2
        width: label.implicitWidth + 10
        height: label.implicitHeight + 3
        radius: height / 2
        color: Qt.rgba(0xef / 255, 0xe3 / 255, 0xce / 255, node.labelOpacity)
        Text {
            id: label
            anchors.centerIn: parent
            text: Fmt.label(node.name)
            font.family: Tokens.sans
            font.pointSize: Tokens.pt(11.5)
            font.weight: node.emphasised ? Font.DemiBold : Font.Medium
            color: node.emphasised ? Tokens.inkPrimary : Tokens.inkSecondary
            textFormat: Text.PlainText
        }
    }
}
