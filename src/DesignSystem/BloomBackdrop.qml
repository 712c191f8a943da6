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

    // The two washes along the diagonal, from the top right to the bottom left: the first fades out, the
    // second fades in.
    readonly property color washFrom: Qt.rgba(0.961, 0.902, 0.847, 0.6)
    readonly property color washTo: Qt.rgba(0.937, 0.906, 0.875, 0.5)

    // Where the scene graph runs shaders, the picture is computed per pixel and dithered to 8 bits per
    // channel (BloomBackdrop.frag): drawn as shapes, its faint gradients go through 8-bit colour tables
    // and reach the screen as thin diagonal streaks. It is drawn once into a texture, so page changes do
    // not compute it again. The software scene graph has no shaders and draws the shapes below; there
    // they only describe the picture to the shader.
    readonly property bool shaded: GraphicsInfo.api !== GraphicsInfo.Software
        && GraphicsInfo.api !== GraphicsInfo.Unknown
    layer.enabled: shaded

    ShaderEffect {
        visible: root.shaded
        anchors.fill: parent
        property size size: Qt.size(width, height)
        property vector4d paper: root.straight(Tokens.paper)
        property vector4d washFrom: root.straight(root.washFrom)
        property vector4d washTo: root.straight(root.washTo)
        property vector4d accentShape: accentGlow.shape
        property vector4d accentLevels: accentGlow.levels
        property vector4d accentColor: root.straight(accentGlow.color)
        property vector4d sandShape: sandGlow.shape
        property vector4d sandLevels: sandGlow.levels
        property vector4d sandColor: root.straight(sandGlow.color)
        fragmentShader: "BloomBackdrop.frag.qsb"
    }

    Rectangle {
        visible: !root.shaded
        anchors.fill: parent
        color: Tokens.paper
    }
    Shape {
        visible: !root.shaded
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: root.width; y1: 0
                x2: 0; y2: root.height
                GradientStop { position: 0; color: root.washFrom }
                GradientStop { position: 1; color: Qt.rgba(root.washFrom.r, root.washFrom.g, root.washFrom.b, 0) }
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
                GradientStop { position: 0; color: Qt.rgba(root.washTo.r, root.washTo.g, root.washTo.b, 0) }
                GradientStop { position: 1; color: root.washTo }
            }
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
            PathLine { x: 0; y: 0 }
        }
    }
    Glow {
        id: accentGlow
        visible: !root.shaded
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
        id: sandGlow
        visible: !root.shaded && root.secondary
        cx: -40
        cy: root.height - 80
        outer: 380
        middle: 210
        color: "#e8c79e"
        innerOpacity: 0.55
        middleOpacity: 0.18
        opacity: root.secondary ? root.strength * 0.5 : 0
    }

    // A colour as the shader takes it, without premultiplied alpha.
    function straight(c: color): vector4d {
        return Qt.vector4d(c.r, c.g, c.b, c.a)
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
        readonly property vector4d shape: Qt.vector4d(cx, cy, outer, middle)
        readonly property vector4d levels: Qt.vector4d(innerOpacity, middleOpacity, opacity, 0)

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
