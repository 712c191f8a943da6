pragma ComponentBehavior: Bound
import QtQuick
import Tuvo
import QtQuick.Window

// The translucent panel behind sidebars, cards, chips, the dock and tiles. Put it first inside the item
// it backs, with anchors.fill: parent. Where the scene graph has shaders and the window offers its
// backdrop (drawn once into a texture for all panels), one shader draws the panel with its shadow,
// showing the part of the backdrop that lies behind it. Elsewhere (the software renderer has no
// shaders) the panel is a more opaque veil without the backdrop and the shadow.
Item {
    id: glass

    // "panel", "sidebar", "chip", "dock", "deep" or "tile"
    property string variant: "panel"
    // A panel that stays in place on the screen (the dock's, the sidebar's) is drawn once into a texture,
    // and each frame from it, until its size or its place over the backdrop changes; over the backdrop,
    // only its rim is. A panel that scrolls would be drawn twice a frame.
    property bool still: false
    // A panel that lies right on the window's backdrop, with nothing drawn between (the sidebar's, the
    // one behind a list's rows): what the window drew under its inside is the backdrop itself, so the
    // inside is a plain veil over it, and the shader draws only the rim (the rounded edge, the outline
    // and the shadow). The software rasteriser pays for the shader by the pixel, and these panels are
    // the largest of the window.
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

    readonly property bool hasInside: shape.hasInside

    GlassShape {
        id: shape
        panel: glass
        backdrop: glass.backdrop
        radius: glass.radius
        tile: glass.isTile
        overBackdrop: glass.overBackdrop
        following: glass.shaded && !glass.isTile && glass.visible
        still: glass.still
    }

    Repeater {
        id: panes
        // By count, so that a panel that changes its size keeps its shader items (a list's panel can be
        // too small for an inside for a moment while it lays out rows); none while the panel is hidden
        // (an empty state's card, a page's tab not shown).
        model: glass.shadable && glass.visible ? (glass.overBackdrop || glass.isTile ? 4 : 1) : 0
        delegate: ShaderEffect {
            required property int index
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
            property color shadowColor: glass.isTile ? "transparent"
                                                     : Qt.rgba(Tokens.shadowWarm.r, Tokens.shadowWarm.g,
                                                               Tokens.shadowWarm.b, 0.1)
            property Item backdrop: glass.backdrop
            property real behind: glass.isTile ? 0 : 1
            property color veil: glass.veil
            property color tint: glass.tint
            property color outline: glass.outline
            fragmentShader: "GlassBackground.frag.qsb"

            Component.onCompleted: shape.take(index, this)
        }
    }
    // The inside of a panel over the backdrop: the veil and the tint over what lies below, composed in
    // one colour.
    Rectangle {
        visible: glass.shaded && glass.hasInside
        x: shape.rim
        y: shape.rim
        width: glass.width - 2 * shape.rim
        height: glass.height - 2 * shape.rim
        color: {
            const v = glass.veil, t = glass.tint;
            const alpha = 1 - (1 - v.a) * (1 - t.a);
            const channel = (vc, tc) => (tc * t.a + vc * v.a * (1 - t.a)) / alpha;
            return Qt.rgba(channel(v.r, t.r), channel(v.g, t.g), channel(v.b, t.b), alpha);
        }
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
