import QtQuick
import Tuvo
import QtQuick.Window
import Qt5Compat.GraphicalEffects

// The translucent panel behind sidebars, cards, chips, the dock and tiles. Put it first inside the item
// it backs, with anchors.fill: parent. Where the scene graph has shaders the panel shows what lies behind
// it blurred: by default the window's backdrop, which the window blurs once for all panels; blurSource
// names another item to blur here instead (the dock over the page). The software renderer has no
// shaders, so there the panel uses a more opaque veil instead.
Item {
    id: glass

    // "panel", "sidebar", "chip", "dock", "deep" or "tile"
    property string variant: "panel"
    property Item blurSource: null
    readonly property Item windowBackdrop: Window.window && Window.window.glassBackdrop !== undefined
                                           ? Window.window.glassBackdrop : null
    readonly property Item behindItem: blurSource !== null ? blurSource : windowBackdrop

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
    readonly property bool shaders: GraphicsInfo.api !== GraphicsInfo.Software
                                    && GraphicsInfo.api !== GraphicsInfo.Unknown
    readonly property bool blurs: shaders && !isTile && behindItem !== null && width > 0 && height > 0

    SoftShadow {
        shapeRadius: glass.radius
        shadowRadius: 16
        offsetY: 8
        shadowColor: Tokens.shadowWarm
        shadowOpacity: glass.isTile ? 0 : 0.1
    }

    ShaderEffectSource {
        id: behind
        visible: false
        sourceItem: glass.blurs ? glass.behindItem : null
        width: glass.width
        height: glass.height
        live: true
        recursive: false
        function follow() {
            if (!glass.blurs)
                return;
            const r = glass.mapToItem(glass.behindItem, 0, 0, glass.width, glass.height);
            if (r.x !== sourceRect.x || r.y !== sourceRect.y || r.width !== sourceRect.width
                    || r.height !== sourceRect.height)
                sourceRect = r;
        }
    }
    // The panel moves with scrolling and layout without its own geometry changing, so it looks up its
    // place behind every frame that is drawn anyway.
    Connections {
        target: glass.blurs ? glass.Window.window : null
        function onAfterAnimating() { behind.follow() }
    }
    Component.onCompleted: behind.follow()
    onWidthChanged: behind.follow()
    onHeightChanged: behind.follow()

    FastBlur {
        id: blurred
        visible: false
        anchors.fill: parent
        source: glass.blurSource !== null ? behind : null
        radius: 48
        transparentBorder: false
    }
    Rectangle {
        id: mask
        visible: false
        anchors.fill: parent
        radius: glass.radius
        color: "black"
    }
    OpacityMask {
        visible: glass.blurs
        anchors.fill: parent
        source: glass.blurSource !== null ? blurred : behind
        maskSource: mask
    }

    // Base: the material's lightening veil, or the tile's plain white.
    Rectangle {
        anchors.fill: parent
        radius: glass.radius
        color: "white"
        opacity: glass.isTile ? 0.42 : (glass.blurs ? 0.32 : 0.5)
    }
    // Tint.
    Rectangle {
        anchors.fill: parent
        radius: glass.radius
        color: glass.spec.tint
        opacity: glass.spec.tintOpacity
    }
    // Outline.
    Rectangle {
        anchors.fill: parent
        radius: glass.radius
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.55)
    }
}
