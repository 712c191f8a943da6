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

    ScrollThumb {
        flickable: flick
    }
}
