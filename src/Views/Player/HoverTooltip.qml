import QtQuick
import QtQuick.Layouts
import Tuvo

// The capsule above the seek bar: the quote of a highlight saved near the hovered time, or else the
// title of the chapter playing then, followed by the time. It never takes the pointer from the bar.
Item {
    id: tooltip
    required property scrubberHover info
    property color accent: Tokens.brandOrange

    implicitWidth: Math.min(row.implicitWidth + 24, 320)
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
    RowLayout {
        id: row
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: tooltip.width - 24
        spacing: 8
        Icon {
            visible: tooltip.info.hasHighlight
            name: "bookmark.fill"
            size: 9
            font.weight: Font.DemiBold
            color: tooltip.accent
        }
        Text {
            objectName: "tooltipLabel"
            visible: tooltip.info.hasHighlight || tooltip.info.hasChapter
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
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
            objectName: "tooltipTime"
            text: Fmt.time(tooltip.info.time)
            font.family: Tokens.mono
            font.pointSize: Tokens.pt(10)
            font.weight: Font.Medium
            color: Tokens.inkTertiary
        }
    }
}
