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
    // A panel that stays in place on the screen (the sidebar's, the dock's, the one behind a list's rows,
    // which the list keeps in view) is drawn once into a texture, and each frame from it, until its size
    // or its place over the backdrop changes. A panel that scrolls would be drawn twice a frame.
    property bool still: false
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
    readonly property bool shaded: GraphicsInfo.api !== GraphicsInfo.Software
                                   && GraphicsInfo.api !== GraphicsInfo.Unknown
                                   && backdrop !== null && width > 0 && height > 0
    readonly property color tintColor: spec.tint
    readonly property color outline: Qt.rgba(1, 1, 1, 0.55)

    ShaderEffect {
        id: pane
        visible: glass.shaded
        layer.enabled: glass.still && glass.shaded

        // The shadow: warm, radius 16, 8 down, none under a tile. Laid out as a rectangular glow under
        // the panel shrunk by a third of the radius, its corners rounded past the panel's.
        readonly property real inset: glass.isTile ? 0 : 16 * 0.35
        readonly property real drop: glass.isTile ? 0 : 8
        readonly property real glowRadius: glass.isTile ? 0 : 16 * 0.75
        readonly property real glowWidth: Math.max(0, glass.width - 2 * inset)
        readonly property real glowHeight: Math.max(0, glass.height - 2 * inset)
        readonly property real glowCorner: Math.max(0, Math.min(glass.radius + glowRadius,
                                                                Math.min(glowWidth, glowHeight) / 2 + glowRadius))
        readonly property real glowReach: glowRadius + glowCorner
        property rect shadowRect: Qt.rect(inset - glowReach, drop + inset - glowReach, glowWidth + 2 * glowReach,
                                          glowHeight + 2 * glowReach)
        // At least a unit, so a tile's absent shadow stays a defined zero.
        property real shadowRamp: Math.max(1, glowRadius + 2 * glowCorner)
        property color shadowColor: glass.isTile ? "transparent"
                                                 : Qt.rgba(Tokens.shadowWarm.r, Tokens.shadowWarm.g,
                                                           Tokens.shadowWarm.b, 0.1)

        x: Math.min(0, shadowRect.x)
        y: Math.min(0, shadowRect.y)
        width: Math.max(glass.width, shadowRect.x + shadowRect.width) - x
        height: Math.max(glass.height, shadowRect.y + shadowRect.height) - y
        property rect area: Qt.rect(x, y, width, height)
        property size panelSize: Qt.size(glass.width, glass.height)
        property real radius: glass.radius

        property Item backdrop: glass.shaded ? glass.backdrop : null
        property rect place
        property real behind: glass.isTile ? 0 : 1
        property color veil: Qt.rgba(1, 1, 1, glass.isTile ? 0.42 : 0.32)
        property color tint: Qt.rgba(glass.tintColor.r, glass.tintColor.g, glass.tintColor.b, glass.spec.tintOpacity)
        property color outline: glass.outline
        fragmentShader: "GlassBackground.frag.qsb"

        // Where the drawn area lies in the backdrop's texture.
        function follow() {
            const b = glass.backdrop;
            if (!glass.shaded || glass.isTile || b.width <= 0 || b.height <= 0)
                return;
            const r = glass.mapToItem(b, x, y, width, height);
            const p = Qt.rect(r.x / b.width, r.y / b.height, r.width / b.width, r.height / b.height);
            // A panel kept in place by scrolling maps to its place give or take rounding, which must not
            // draw it again: it moves when it moves by a hundredth of a pixel.
            const moved = (a, c, side) => Math.abs(a - c) * side > 0.01;
            if (moved(p.x, place.x, b.width) || moved(p.y, place.y, b.height) || moved(p.width, place.width, b.width)
                || moved(p.height, place.height, b.height))
                place = p;
        }
        // A list laid out in a frame moves its panel back and forth before it settles where it was: a
        // panel drawn from its texture looks once the frame's layout is done, so it is drawn again only
        // when it has moved.
        onAreaChanged: glass.still ? Qt.callLater(follow) : follow()
    }
    // The panel moves with scrolling and layout without its own geometry changing, so it looks up its
    // place behind every frame that is drawn anyway.
    Connections {
        target: glass.shaded && !glass.isTile && glass.visible ? glass.Window.window : null
        function onAfterAnimating() { pane.follow() }
    }
    Component.onCompleted: pane.follow()
    onVisibleChanged: pane.follow()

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
