import QtQuick
import Tuvo

// The square artwork tile of a show or an episode. Until (or unless) the artwork arrives it shows a
// gradient in the title's colours with the title's first letter, so no tile is ever empty; bars in the
// corner mark the episode that is playing.
Item {
    id: cover
    property string artworkUrl
    property string title
    property real size: 48
    property real radius: 8
    property bool playing: false
    // Take the largest square that fits the offered space instead of size.
    property bool fill: false

    readonly property real side: fill ? Math.min(width, height) : size

    implicitWidth: size
    implicitHeight: size

    SoftShadow {
        anchors.fill: tile
        shapeRadius: cover.radius
        shadowRadius: 6
        offsetY: 4
        shadowOpacity: 0.18
    }

    Item {
        id: tile
        width: cover.side
        height: cover.side
        anchors.centerIn: parent

        // The gradient, with the title's letter, and the artwork come drawn with their corners rounded, so the
        // tile needs no mask.
        CachedImage {
            id: placeholder
            objectName: "coverPlaceholder"
            anchors.fill: parent
            // Hidden under artwork that has faded in.
            visible: !art.hasImage || art.opacity < 1
            radius: cover.radius
            placeholder: true
            placeholderTitle: cover.title
            placeholderFont.family: Tokens.serif
            placeholderFont.pixelSize: Math.max(Math.round(0.5 * cover.side), 1)
            placeholderFont.weight: Font.Medium
            placeholderFont.italic: true
        }

        CachedImage {
            id: art
            anchors.fill: parent
            source: cover.artworkUrl
            radius: cover.radius
            // An image already in the memory cache shows at once; a fetched one fades in.
            onFetchedImageShown: fadeIn.restart()
            NumberAnimation {
                id: fadeIn
                target: art
                property: "opacity"
                from: 0
                to: 1
                duration: 320
                easing.type: Easing.OutQuad
            }
        }

        // Built only while playing: most covers never show it.
        Loader {
            objectName: "playingBadge"
            active: cover.playing
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 6
            sourceComponent: Rectangle {
                id: badge
                width: 20
                height: 14
                radius: 7
                color: Qt.rgba(0, 0, 0, 0.45)
                // Seconds since the badge showed, in steps of a tenth: the window is drawn whole for every
                // change, for as long as an episode plays, and an animation would change it at the
                // display's rate.
                property real elapsed: 0
                Timer {
                    interval: 100
                    repeat: true
                    running: true
                    onTriggered: badge.elapsed += interval / 1000
                }
                Row {
                    anchors.centerIn: parent
                    height: 12
                    spacing: 2
                    Repeater {
                        model: 3
                        BarsAnim {
                            required property int index
                            delay: index * 0.08
                            elapsed: badge.elapsed
                        }
                    }
                }
            }
        }
    }

    // One bar of the playing badge: 4 high until `delay` (s) has passed, then swinging to 12 and back
    // every 1.2 s, eased in and out, each bar 0.08 s behind its left neighbour.
    component BarsAnim: Rectangle {
        property real delay
        property real elapsed
        // 0 to 1 and back over two half swings of 0.6 s.
        readonly property real swing: {
            const half = Math.max(0, elapsed - delay) / 0.6;
            const x = half % 2 <= 1 ? half % 2 : 2 - half % 2;
            return x < 0.5 ? 2 * x * x : 1 - 2 * (1 - x) * (1 - x);
        }
        // Centred in the row, whose height is the tallest swing.
        y: (12 - height) / 2
        width: 2
        height: 4 + 8 * swing
        radius: 1
        color: "white"
    }
}
