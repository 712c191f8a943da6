import QtQuick
import Tuvo

// A selectable capsule of the browse page: a genre, or a catalogue cluster with its show count.
Choice {
    id: chip
    property bool on: false
    // Shown after the label when not empty.
    property string count

    focusRadius: height / 2
    leftPadding: 11
    rightPadding: 11
    topPadding: 5
    bottomPadding: 5
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    chosen: on

    contentItem: Row {
        spacing: 6
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            font.family: Tokens.sans
            font.pointSize: Tokens.pt(12)
            font.weight: Font.Medium
            color: chip.on ? "white" : Tokens.inkSecondary
            textFormat: Text.PlainText
        }
        Text {
            visible: chip.count !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: chip.count
            font.family: Tokens.sans
            font.pointSize: Tokens.pt(11)
            font.weight: Font.Medium
            color: chip.on ? Qt.rgba(1, 1, 1, 0.55) : Tokens.inkTertiary
            textFormat: Text.PlainText
        }
    }
    background: Rectangle {
        radius: height / 2
        color: chip.on ? Tokens.inkOnPaper : Qt.rgba(0, 0, 0, chip.down ? 0.08 : 0.04)
        border.width: 1
        border.color: chip.on ? Tokens.inkOnPaper : Qt.rgba(0, 0, 0, 0.05)
    }
}
