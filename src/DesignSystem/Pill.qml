import QtQuick
import Tuvo

// One segment of a PillBar: raised on white while its value is the selection.
Choice {
    id: pill
    property var value
    property var selection
    property string label
    readonly property bool selected: selection === value
    chosen: selected
    focusRadius: 7
    text: label

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    leftPadding: 14
    rightPadding: 14
    topPadding: 9
    bottomPadding: 9

    contentItem: Text {
        text: pill.label
        font.family: Tokens.sans
        font.pointSize: Tokens.pt(12.5)
        font.weight: pill.selected ? Font.DemiBold : Font.Medium
        color: pill.selected ? Tokens.inkPrimary : Tokens.inkSecondary
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
    }
    background: Item {
        SoftShadow { shapeRadius: 7; shadowRadius: 2; offsetY: 1; shadowOpacity: pill.selected ? 0.06 : 0 }
        Rectangle {
            anchors.fill: parent
            radius: 7
            color: pill.selected ? Qt.rgba(1, 1, 1, 0.95) : "transparent"
        }
    }
}
