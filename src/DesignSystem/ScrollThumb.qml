import QtQuick
import Tuvo

// The slim glass thumb of a page's scrolling content, at the right edge of its parent, which lies over
// `flickable`: shown only when the content is more than 4 points taller than the view, wider while
// hovered. Used by GlassScroll, and by pages whose content is a list view of their own.
Item {
    id: thumb
    required property Flickable flickable
    // A list view's margins hold the content of its page above and below the rows.
    readonly property real contentH: flickable.contentHeight + flickable.topMargin + flickable.bottomMargin
    readonly property real viewportH: flickable.height
    readonly property real offsetY: flickable.contentY - flickable.originY + flickable.topMargin
    readonly property bool shown: contentH > viewportH + 4
    readonly property real thumbH: Math.max(viewportH * viewportH / Math.max(contentH, 1), 48)
    readonly property real fraction: Math.min(Math.max(offsetY / Math.max(contentH - viewportH, 1), 0), 1)

    visible: shown
    width: hover.hovered ? 8 : 5
    height: thumbH
    anchors.right: parent.right
    anchors.rightMargin: 4
    y: fraction * (viewportH - thumbH)
    Behavior on width { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }

    HoverHandler { id: hover }
    // The design's translucent material reads as a warm grey over the paper backdrop.
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(0.235, 0.157, 0.078, 0.22)
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(1, 1, 1, 0.18)
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.35)
    }
}
