import QtQuick
import Tuvo

// A blurred shadow under a rounded shape, for items that fill their parent: a rectangular glow under the
// shape shrunk by a third of the radius and moved down by offsetY, its corners rounded past the shape's.
// Drawn once into a picture shared by every shadow of the same size, however many covers and buttons
// carry one; it reaches past the shape by the shadow's extent, so give the shape's radius from the shape,
// not from the shadow's own size.
Glow {
    id: shadow
    property real shapeRadius: 0
    property real shadowRadius: 8
    property real offsetY: 0
    property color shadowColor: "black"
    property real shadowOpacity: 0.1

    readonly property real inset: shadowRadius * 0.35
    readonly property real glowRadius: shadowRadius * 0.75
    // How far the drawn rectangle reaches past the glow's own: its radius and its rounded corner.
    readonly property real reach: glowRadius + shapeRadius + glowRadius
    readonly property real glowWidth: Math.max(0, width - 2 * reach)
    readonly property real glowHeight: Math.max(0, height - 2 * reach)
    readonly property real corner: Math.max(0, Math.min(shapeRadius + glowRadius,
                                                        Math.min(glowWidth, glowHeight) / 2 + glowRadius))

    visible: shadowOpacity > 0
    anchors.fill: parent
    anchors.topMargin: offsetY + inset - reach
    anchors.bottomMargin: -offsetY + inset - reach
    anchors.leftMargin: inset - reach
    anchors.rightMargin: inset - reach

    ramp: Math.max(1, glowRadius + 2 * corner)
    color: Qt.rgba(shadowColor.r, shadowColor.g, shadowColor.b, shadowOpacity)
}
