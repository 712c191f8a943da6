import QtQuick
import Tuvo

// The vertical scroll container of the pages: no system scroll bars, a slim glass thumb at the right
// edge that appears only when the content is taller than the view. Children are laid out in a body as
// wide as the view; its height is the content height.
Item {
    id: root
    default property alias content: body.data
    readonly property alias flickable: flick
    readonly property real offsetY: flick.contentY - flick.originY
    readonly property real contentH: body.height
    readonly property real viewportH: height

    clip: true

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.height
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        maximumFlickVelocity: 4000

        Item {
            id: body
            width: flick.width
            height: childrenRect.height
        }
    }

    Item {
        id: thumb
        readonly property bool shown: root.contentH > root.viewportH + 4
        readonly property real thumbH: Math.max(root.viewportH * root.viewportH / Math.max(root.contentH, 1), 48)
        readonly property real fraction: Math.min(Math.max(root.offsetY / Math.max(root.contentH - root.viewportH, 1), 0), 1)

        visible: shown
        width: hover.hovered ? 8 : 5
        height: thumbH
        anchors.right: parent.right
        anchors.rightMargin: 4
        y: fraction * (root.viewportH - thumbH)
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
}
