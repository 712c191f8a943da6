pragma ComponentBehavior: Bound
import QtQuick
import Tuvo
import QtQuick.Window

// The translucent panel behind sidebars, cards, chips, the dock and tiles. Put it first inside the item
// it backs, with anchors.fill: parent. Where the scene graph has shaders and the window offers its
// backdrop (drawn once into a texture for all panels), one shader draws the panel with its shadow,
// showing the part of the backdrop that lies behind it; a panel right on the backdrop, and a tile, is
// drawn from a picture instead (GlassRim). Elsewhere (the software renderer has no shaders) the panel is
// a more opaque veil without the backdrop and the shadow.
Item {
    id: glass

    // "panel", "sidebar", "chip", "dock", "deep" or "tile"
    property string variant: "panel"
    // A shaded panel that stays in place on the screen (the dock's) is drawn once into a texture, and
    // each frame from it, until its size or its place over the backdrop changes. A panel that scrolls
    // would be drawn twice a frame.
    property bool still: false
    // A panel that lies right on the window's backdrop, with nothing drawn between (the sidebar's, the
    // one behind a list's rows): what the shader would show of the backdrop is what the window drew
    // there already, so the panel needs no shader and is drawn from a picture. The software rasteriser
    // pays for a shader by the pixel, and these panels are the largest of the window.
    property bool overBackdrop: false
    readonly property Item backdrop: Window.window && Window.window.glassBackdrop !== undefined
                                     ? Window.window.glassBackdrop : null

    readonly property var spec: ({
        "panel": { radius: 18, tint: "#ffffff", tintOpacity: 0.18 },
        "sidebar": { radius: 12, tint: "#fcfaf7", tintOpacity: 0.22 },
        "chip": { radius: -1, tint: "#ffffff", tintOpacity: 0.2 },
        "dock": { radius: 18, tint: "#ffffff", tintOpacity: 0.22 },
        "deep": { radius: 14, tint: "#ffffff", tintOpacity: 0.1 },
        "tile": { radius: 28, tint: "#ffffff", tintOpacity: 0.05 }
    })[variant] || { radius: 18, tint: "#ffffff", tintOpacity: 0.18 }
    readonly property real radius: spec.radius < 0 ? height / 2 : Math.min(spec.radius, height / 2, width / 2)
    readonly property bool isTile: variant === "tile"
    readonly property bool shadable: GraphicsInfo.api !== GraphicsInfo.Software
                                     && GraphicsInfo.api !== GraphicsInfo.Unknown && backdrop !== null
    readonly property bool shaded: shadable && width > 0 && height > 0
    readonly property color tintColor: spec.tint
    readonly property color outline: Qt.rgba(1, 1, 1, 0.55)
    // The layers over the backdrop, in the order the shader composes them.
    readonly property color veil: Qt.rgba(1, 1, 1, isTile ? 0.42 : 0.32)
    readonly property color tint: Qt.rgba(tintColor.r, tintColor.g, tintColor.b, spec.tintOpacity)
    readonly property color shadowColor: isTile ? "transparent"
                                                : Qt.rgba(Tokens.shadowWarm.r, Tokens.shadowWarm.g, Tokens.shadowWarm.b, 0.1)
    // Over the backdrop, or a tile: what the shader would show behind is nothing, or what lies there.
    readonly property bool pictured: shaded && (overBackdrop || isTile)

    GlassShape {
        id: shape
        panel: glass
        backdrop: glass.backdrop
        radius: glass.radius
        tile: glass.isTile
        following: glass.shaded && !glass.pictured && glass.visible
        still: glass.still
    }

    Repeater {
        id: panes
        // None while the panel is hidden (an empty state's card, a page's tab not shown), or drawn from a
        // picture.
        model: glass.shadable && glass.visible && !glass.overBackdrop && !glass.isTile ? 1 : 0
        delegate: ShaderEffect {
            visible: glass.shaded && width > 0
            layer.enabled: glass.still && glass.shaded

            // Placed and sized by the shape, which also sets its area, the shadow's geometry and the place
            // behind.
            property rect area
            property size panelSize
            property rect shadowRect
            property real shadowRamp: 1
            property rect place
            property real radius: glass.radius
            property color shadowColor: glass.shadowColor
            property Item backdrop: glass.backdrop
            property color veil: glass.veil
            property color tint: glass.tint
            property color outline: glass.outline
            fragmentShader: "GlassBackground.frag.qsb"

            Component.onCompleted: shape.take(this)
        }
    }
    // A panel that samples nothing behind it is drawn whole on the processor, its shadow cut away under it.
    GlassRim {
        visible: glass.pictured
        shape: shape
        veil: glass.veil
        tint: glass.tint
        outline: glass.outline
        shadowColor: glass.shadowColor
    }

    onVisibleChanged: shape.follow()

    // Without the shader: the veil, the tint and the outline.
    Rectangle {
        visible: !glass.shaded
        anchors.fill: parent
        radius: glass.radius
        color: "white"
        opacity: glass.isTile ? 0.42 : 0.5
    }
    Rectangle {
        visible: !glass.shaded
        anchors.fill: parent
        radius: glass.radius
        color: glass.tintColor
        opacity: glass.spec.tintOpacity
    }
    Rectangle {
        visible: !glass.shaded
        anchors.fill: parent
        radius: glass.radius
        color: "transparent"
        border.width: 1
        border.color: glass.outline
    }
}
