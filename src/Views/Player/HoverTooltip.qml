import QtQuick
import Tuvo

// The capsule above the seek bar: the quote of a highlight saved near the hovered time, or else the
// title of the chapter playing then, followed by the time. It never takes the pointer from the bar.
Item {
    id: tooltip
    required property scrubberHover info
    property color accent: Tokens.brandOrange

    // At most 320 wide: a long quote or title is cut short, the time always shows whole. Sized by hand,
    // not by a layout, so the label takes its new text's width at once when what is under the pointer
    // changes.
    readonly property real labelRoom: 320 - 24 - time.implicitWidth - row.spacing
                                      - (icon.visible ? icon.implicitWidth + row.spacing : 0)
    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 12
    width: implicitWidth
    height: implicitHeight
    z: 5

    SoftShadow { shapeRadius: tooltip.height / 2; shadowRadius: 6; offsetY: 2; shadowOpacity: 0.15 }
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.86)
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.1)
    }
    Row {
        id: row
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Icon {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            visible: tooltip.info.hasHighlight
            name: "bookmark.fill"
            size: 9
            font.weight: Font.DemiBold
            color: tooltip.accent
        }
        Text {
            objectName: "tooltipLabel"
            anchors.verticalCenter: parent.verticalCenter
            visible: tooltip.info.hasHighlight || tooltip.info.hasChapter
            // Given a width only to cut it short: a width equal to its own can still cut its last letters.
            width: implicitWidth > tooltip.labelRoom ? tooltip.labelRoom : undefined
            text: Fmt.bounded(tooltip.info.hasHighlight ? "\"" + tooltip.info.quote + "\"" : tooltip.info.chapterTitle)
            font.family: Tokens.serif
            font.pointSize: Tokens.pt(tooltip.info.hasHighlight ? 12 : 12.5)
            font.weight: Font.Medium
            font.italic: tooltip.info.hasHighlight
            color: Tokens.inkPrimary
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
        Text {
            id: time
            objectName: "tooltipTime"
            anchors.verticalCenter: parent.verticalCenter
            text: Fmt.time(tooltip.info.time)
            font.family: Tokens.mono
            font.pointSize: Tokens.pt(10)
            font.weight: Font.Medium
            color: Tokens.inkTertiary
        }
    }
}
