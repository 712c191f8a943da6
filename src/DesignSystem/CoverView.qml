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

        // The gradient and the artwork come drawn with their corners rounded, so the tile needs no mask.
        CachedImage {
            id: placeholder
            anchors.fill: parent
            // Hidden under artwork that has faded in.
            visible: !art.hasImage || art.opacity < 1
            radius: cover.radius
            placeholder: true
            placeholderTitle: cover.title
        }
        Text {
            objectName: "coverGlyph"
            anchors.centerIn: parent
            text: placeholder.placeholderGlyph
            font.family: Tokens.serif
            font.pointSize: Tokens.pt(Math.max(0.5 * cover.side, 1))
            font.weight: Font.Medium
            font.italic: true
            color: Qt.rgba(1, 1, 1, 0.92)
            textFormat: Text.PlainText
            style: Text.Raised
            styleColor: Qt.rgba(0, 0, 0, 0.18)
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

        // Built only while playing: most covers never show it, and its bars are animations.
        Loader {
            active: cover.playing
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 6
            sourceComponent: Rectangle {
                width: 20
                height: 14
                radius: 7
                color: Qt.rgba(0, 0, 0, 0.45)
                Row {
                    anchors.centerIn: parent
                    height: 12
                    spacing: 2
                    Repeater {
                        model: 3
                        BarsAnim {
                            required property int index
                            delay: index * 80
                        }
                    }
                }
            }
        }
    }

    // One bar of the playing badge, swinging between 4 and 12 high, each 80 ms behind its left neighbour.
    component BarsAnim: Rectangle {
        id: bar
        property int delay
        // Centred in the row, whose height is the tallest swing.
        y: (12 - height) / 2
        width: 2
        height: 4
        radius: 1
        color: "white"
        SequentialAnimation on height {
            PauseAnimation { duration: bar.delay }
            SequentialAnimation {
                loops: Animation.Infinite
                NumberAnimation { to: 12; duration: 600; easing.type: Easing.InOutQuad }
                NumberAnimation { to: 4; duration: 600; easing.type: Easing.InOutQuad }
            }
        }
    }
}
