import QtQuick
import Tuvo
import QtQuick.Window
import Qt5Compat.GraphicalEffects

// A blurred shadow under a rounded shape, for items that fill their parent. Drawn only where the scene
// graph has shaders; the software renderer goes without.
RectangularGlow {
    property real shapeRadius: 0
    property real shadowRadius: 8
    property real offsetY: 0
    property color shadowColor: "black"
    property real shadowOpacity: 0.1

    visible: GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown
             && shadowOpacity > 0
    anchors.fill: parent
    anchors.topMargin: offsetY + shadowRadius * 0.35
    anchors.bottomMargin: -offsetY + shadowRadius * 0.35
    anchors.leftMargin: shadowRadius * 0.35
    anchors.rightMargin: shadowRadius * 0.35
    glowRadius: shadowRadius * 0.75
    spread: 0
    cornerRadius: shapeRadius + glowRadius
    color: Qt.rgba(shadowColor.r, shadowColor.g, shadowColor.b, shadowOpacity)
}
