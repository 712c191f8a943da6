import QtQuick
import Tuvo
import QtQuick.Window

// A blurred shadow under a rounded shape, for items that fill their parent: a rectangular glow under the
// shape shrunk by a third of the radius and moved down by offsetY, its corners rounded past the shape's.
// One shader item, however many covers and buttons carry one; it reaches past the shape by the shadow's
// extent, so give the shape's radius from the shape, not from the shadow's own size. Drawn only where the
// scene graph has shaders; the software renderer goes without.
ShaderEffect {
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

    visible: GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown
             && shadowOpacity > 0
    anchors.fill: parent
    anchors.topMargin: offsetY + inset - reach
    anchors.bottomMargin: -offsetY + inset - reach
    anchors.leftMargin: inset - reach
    anchors.rightMargin: inset - reach

    property size size: Qt.size(width, height)
    property real ramp: Math.max(1, glowRadius + 2 * corner)
    property color color: Qt.rgba(shadowColor.r, shadowColor.g, shadowColor.b, shadowOpacity)
    // Resolved here: a plain name on the root item would resolve where the shadow is used.
    fragmentShader: Qt.resolvedUrl("SoftShadow.frag.qsb")
}
