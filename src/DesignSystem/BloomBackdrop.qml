import QtQuick
import Tuvo
import QtQuick.Shapes
import QtQuick.Window

// The warm paper ground of the window with soft glows: one in the accent colour at the top right, one
// sand-coloured at the bottom left. Only gradients, no blur.
Item {
    id: root
    property color accent: Tokens.brandOrange
    property real strength: 0.85
    property bool secondary: true

    // Drawn once into a texture where the scene graph can, so page changes do not redraw the gradients;
    // a half-float texture keeps the layered gradients from banding.
    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown
    layer.format: ShaderEffectSource.RGBA16F

    Rectangle {
        anchors.fill: parent
        color: Tokens.paper
    }
    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: root.width; y1: 0
                x2: 0; y2: root.height
                GradientStop { position: 0; color: Qt.rgba(0.961, 0.902, 0.847, 0.6) }
                GradientStop { position: 1; color: Qt.rgba(0.961, 0.902, 0.847, 0) }
            }
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
            PathLine { x: 0; y: 0 }
        }
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: root.width; y1: 0
                x2: 0; y2: root.height
                GradientStop { position: 0; color: Qt.rgba(0.937, 0.906, 0.875, 0) }
                GradientStop { position: 1; color: Qt.rgba(0.937, 0.906, 0.875, 0.5) }
            }
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
            PathLine { x: 0; y: 0 }
        }
    }
    Glow {
        cx: root.width - 60
        cy: 240
        outer: 420
        middle: 230
        color: root.accent
        innerOpacity: 0.55
        middleOpacity: 0.2
        opacity: root.strength * 0.65
    }
    Glow {
        visible: root.secondary
        cx: -40
        cy: root.height - 80
        outer: 380
        middle: 210
        color: "#e8c79e"
        innerOpacity: 0.55
        middleOpacity: 0.18
        opacity: root.strength * 0.5
    }

    // A radial glow: full strength up to radius 40, fading through the middle stop to clear at outer.
    component Glow: Shape {
        id: glow
        property real cx
        property real cy
        property real outer
        property real middle
        property color color
        property real innerOpacity
        property real middleOpacity

        x: cx - outer
        y: cy - outer
        width: outer * 2
        height: outer * 2
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: glow.outer; centerY: glow.outer; centerRadius: glow.outer
                focalX: glow.outer; focalY: glow.outer; focalRadius: 0
                GradientStop { position: 0; color: Qt.rgba(glow.color.r, glow.color.g, glow.color.b, glow.innerOpacity) }
                GradientStop { position: 40 / glow.outer; color: Qt.rgba(glow.color.r, glow.color.g, glow.color.b, glow.innerOpacity) }
                GradientStop { position: glow.middle / glow.outer; color: Qt.rgba(glow.color.r, glow.color.g, glow.color.b, glow.middleOpacity) }
                GradientStop { position: 1; color: Qt.rgba(glow.color.r, glow.color.g, glow.color.b, 0) }
            }
            startX: 0; startY: glow.outer
            PathArc { x: glow.outer * 2; y: glow.outer; radiusX: glow.outer; radiusY: glow.outer }
            PathArc { x: 0; y: glow.outer; radiusX: glow.outer; radiusY: glow.outer }
        }
    }
}
