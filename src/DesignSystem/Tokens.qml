pragma Singleton
import QtQuick

// The colours, typefaces and symbols every screen draws with. Sizes in the views are logical pixels,
// which is what the design's points are on this platform.
QtObject {
    readonly property color inkPrimary: Qt.rgba(0, 0, 0, 0.95)
    readonly property color inkSecondary: "#615d59"
    readonly property color inkTertiary: "#87857f"
    readonly property color inkOnPaper: "#141413"
    readonly property color brandOrange: "#d06a3a"
    readonly property color brandOrange700: "#8e3d18"
    readonly property color successPrimary: "#1f7a4c"
    readonly property color dangerPrimary: "#b53333"

    readonly property color paper: "#f6f3ee"
    readonly property color shadowWarm: "#3c2814"

    // Titles are set in the serif face; Chinese characters fall back through fontconfig to Noto Serif CJK.
    readonly property string serif: "Noto Serif"
    readonly property string sans: "Noto Sans"
    readonly property string mono: "Noto Sans Mono"
    readonly property string iconFont: "Material Icons"

    // The design names its symbols after the macOS symbol set; this is the icon font's stand-in for each.
    // A name missing here is taken as the icon font's own ligature name.
    readonly property var symbols: ({
        "arrow.clockwise": "\ue5d5",
        "arrow.down": "\ue5db",
        "arrow.down.circle": "\uf181",
        "arrow.down.circle.fill": "\uf000",
        "arrow.up": "\ue5d8",
        "arrow.up.right": "\uf1e1",
        "bolt.horizontal": "\ue9f4",
        "bookmark": "\ue867",
        "bookmark.fill": "\ue866",
        "calendar": "\ue935",
        "captions.bubble": "\ue01c",
        "checkmark": "\ue5ca",
        "checkmark.circle": "\ue92d",
        "checkmark.circle.fill": "\ue86c",
        "checkmark.seal": "\uef76",
        "chevron.down": "\ue5cf",
        "chevron.left": "\ue5cb",
        "chevron.right": "\ue5cc",
        "clock": "\ue8b5",
        "doc.on.clipboard": "\ue14f",
        "doc.plaintext": "\uf1c6",
        "doc.text": "\ue873",
        "dot.radiowaves.left.and.right": "\uf048",
        "ellipsis": "\ue5d3",
        "envelope": "\ue158",
        "exclamationmark.triangle.fill": "\ue002",
        "gearshape": "\ue8b8",
        "globe": "\ue80b",
        "gobackward.15": "\ue059",
        "gobackward.5": "\ue05b",
        "goforward.30": "\ue057",
        "goforward.5": "\ue058",
        "hand.raised": "\ue925",
        "headphones": "\uf01f",
        "largecircle.fill.circle": "\ue837",
        "lightbulb": "\ue0f0",
        "link": "\ue157",
        "line.3.horizontal": "\ue25d",
        "list.bullet": "\ue896",
        "magnifyingglass": "\ue8b6",
        "minus": "\ue15b",
        "minus.circle": "\ue15d",
        "paperplane": "\ue163",
        "pause.fill": "\ue034",
        "play.fill": "\ue037",
        "plus": "\ue145",
        "rectangle.grid.2x2": "\ue9b0",
        "sparkles": "\ue65f",
        "square.and.arrow.up": "\ue6b8",
        "text.alignleft": "\ue236",
        "text.append": "\ue03b",
        "text.insert": "\ue261",
        "trash": "\ue872",
        "waveform": "\ue1b8",
        "xmark": "\ue5cd",
        "xmark.circle.fill": "\ue5c9"
    })

    // Font size for a size in the design's points (logical pixels at the usual 96 dpi).
    function pt(size) {
        return size * 0.75;
    }

    // The icon font's glyphs sit small in their em: a symbol of a size is set this much larger.
    readonly property real iconScale: 1.15

    // The icon font's whole pixel size for a symbol of `size`, for a symbol drawn into a picture.
    function iconPixels(size) {
        return Math.round(size * iconScale);
    }

    function symbol(name) {
        const glyph = symbols[name];
        return glyph === undefined ? name : glyph;
    }
}
