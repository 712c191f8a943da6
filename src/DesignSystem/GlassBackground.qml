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
    // A panel that stays in place on the screen (the dock's) is drawn once into a texture, and each
    // frame from it, until its size or its place over the backdrop changes. A panel that scrolls would be
    // drawn twice a frame.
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

    // The shadow: warm, radius 16, 8 down, none under a tile. Laid out as a rectangular glow under the
    // panel shrunk by a third of the radius, its corners rounded past the panel's.
    readonly property real inset: isTile ? 0 : 16 * 0.35
    readonly property real drop: isTile ? 0 : 8
    readonly property real glowRadius: isTile ? 0 : 16 * 0.75
    readonly property real glowWidth: Math.max(0, width - 2 * inset)
    readonly property real glowHeight: Math.max(0, height - 2 * inset)
    readonly property real glowCorner: Math.max(0, Math.min(radius + glowRadius,
                                                            Math.min(glowWidth, glowHeight) / 2 + glowRadius))
    readonly property real glowReach: glowRadius + glowCorner
    readonly property rect shadowRect: Qt.rect(inset - glowReach, drop + inset - glowReach,
                                               glowWidth + 2 * glowReach, glowHeight + 2 * glowReach)
    // The drawn area, in the panel's own coordinates: the panel and its shadow.
    readonly property rect area: {
        const left = Math.min(0, shadowRect.x), top = Math.min(0, shadowRect.y);
        return Qt.rect(left, top, Math.max(width, shadowRect.x + shadowRect.width) - left,
                       Math.max(height, shadowRect.y + shadowRect.height) - top);
    }
    // How far in from each side of the panel its rim reaches: the rounded corners, the outline and the
    // edge's smoothing. Past it, a panel over the backdrop is its plain inside, and so is a tile, which
    // shows no backdrop: its inside is its veil and tint over whatever lies below.
    readonly property real rim: Math.max(radius, 2) + 1
    readonly property bool mayHaveInside: overBackdrop || isTile
    readonly property bool hasInside: mayHaveInside && width > 2 * rim && height > 2 * rim
    // The parts the shader draws: the four bands around the plain inside (the top, the bottom, the left
    // and the right), or the whole area in the first and nothing in the others.
    function piece(index: int): rect {
        const a = area;
        if (!hasInside)
            return index === 0 ? a : Qt.rect(0, 0, 0, 0);
        switch (index) {
        case 0:
            return Qt.rect(a.x, a.y, a.width, rim - a.y);
        case 1:
            return Qt.rect(a.x, height - rim, a.width, a.y + a.height - height + rim);
        case 2:
            return Qt.rect(a.x, rim, rim - a.x, height - 2 * rim);
        default:
            return Qt.rect(width - rim, rim, a.x + a.width - width + rim, height - 2 * rim);
        }
    }

    Repeater {
        id: panes
        // By count, so that a panel that changes its size keeps its shader items (a list's panel can be
        // too small for an inside for a moment while it lays out rows); none while the panel is hidden
        // (an empty state's card, a page's tab not shown).
        model: glass.shadable && glass.visible ? (glass.mayHaveInside ? 4 : 1) : 0
        delegate: ShaderEffect {
            required property int index
            visible: glass.shaded && width > 0
            layer.enabled: glass.still && glass.shaded && !glass.hasInside

            x: area.x
            y: area.y
            width: area.width
            height: area.height
            property rect area: glass.piece(index)
            property size panelSize: Qt.size(glass.width, glass.height)
            property real radius: glass.radius
            property rect shadowRect: glass.shadowRect
            // At least a unit, so a tile's absent shadow stays a defined zero.
            property real shadowRamp: Math.max(1, glass.glowRadius + 2 * glass.glowCorner)
            property color shadowColor: glass.isTile ? "transparent"
                                                     : Qt.rgba(Tokens.shadowWarm.r, Tokens.shadowWarm.g,
                                                               Tokens.shadowWarm.b, 0.1)
            property Item backdrop: glass.backdrop
            property rect place
            property real behind: glass.isTile ? 0 : 1
            property color veil: glass.veil
            property color tint: glass.tint
            property color outline: glass.outline
            fragmentShader: "GlassBackground.frag.qsb"

            // A list laid out in a frame moves its panel back and forth before it settles where it was: a
            // panel drawn from its texture looks once the frame's layout is done, so it is drawn again
            // only when it has moved.
            onAreaChanged: glass.still ? Qt.callLater(glass.follow) : glass.follow()
            Component.onCompleted: glass.follow()
        }
    }
    // The inside of a panel over the backdrop: the veil and the tint over what lies below, composed in
    // one colour.
    Rectangle {
        visible: glass.shaded && glass.hasInside
        x: glass.rim
        y: glass.rim
        width: glass.width - 2 * glass.rim
        height: glass.height - 2 * glass.rim
        color: {
            const v = glass.veil, t = glass.tint;
            const alpha = 1 - (1 - v.a) * (1 - t.a);
            const channel = (vc, tc) => (tc * t.a + vc * v.a * (1 - t.a)) / alpha;
            return Qt.rgba(channel(v.r, t.r), channel(v.g, t.g), channel(v.b, t.b), alpha);
        }
    }

    // Where each shader item's area lies in the backdrop's texture. The panel is mapped once, and its
    // items' places follow from its own: this runs for every panel in every frame.
    function follow() {
        const b = backdrop;
        if (!shaded || isTile || b.width <= 0 || b.height <= 0)
            return;
        const r = mapToItem(b, 0, 0, width, height);
        const sx = r.width / width / b.width, sy = r.height / height / b.height;
        // A panel kept in place by scrolling maps to its place give or take rounding, which must not draw
        // it again: it moves when it moves by a hundredth of a pixel.
        const moved = (a, c, side) => Math.abs(a - c) * side > 0.01;
        for (let i = 0; i < panes.count; ++i) {
            const a = piece(i), pane = panes.itemAt(i);
            if (a.width <= 0 || !pane)
                continue;
            const p = Qt.rect(r.x / b.width + a.x * sx, r.y / b.height + a.y * sy, a.width * sx, a.height * sy);
            const q = pane.place;
            if (moved(p.x, q.x, b.width) || moved(p.y, q.y, b.height) || moved(p.width, q.width, b.width)
                || moved(p.height, q.height, b.height))
                pane.place = p;
        }
    }
    // The panel moves with scrolling and layout without its own geometry changing, so it looks up its
    // place behind every frame that is drawn anyway.
    Connections {
        target: glass.shaded && !glass.isTile && glass.visible ? glass.Window.window : null
        function onAfterAnimating() { glass.follow() }
    }
    onVisibleChanged: follow()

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
