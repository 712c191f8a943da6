import QtQuick
import Tuvo

// A moment of the episode to play from: a small play glyph and the clock time on an accent capsule.
Clickable {
    id: chip
    required property color accent
    property real seconds: 0

    text: Fmt.time(seconds)
    focusRadius: height / 2
    leftPadding: 7
    rightPadding: 7
    topPadding: 3
    bottomPadding: 3
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    contentItem: Row {
        spacing: 4
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "play.fill"
            size: 8
            color: Tokens.brandOrange700
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            font.family: Tokens.mono
            font.pointSize: Tokens.pt(10.5)
            font.weight: Font.Medium
            color: Tokens.brandOrange700
            textFormat: Text.PlainText
        }
    }
    background: Rectangle {
        radius: height / 2
        color: Qt.rgba(chip.accent.r, chip.accent.g, chip.accent.b, chip.down ? 0.2 : 0.1)
    }
}
