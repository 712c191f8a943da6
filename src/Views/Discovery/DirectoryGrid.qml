pragma ComponentBehavior: Bound
import QtQuick
import Tuvo

// The browse page's grid of directory tiles: columns 220 to 260 wide, 16 apart, rows 18 apart, as tall
// as their content (the page scrolls, not the grid), building only the tiles the page shows.
GridView {
    id: grid
    required property ViewEnvironment env
    // The page's scrolling view.
    required property Flickable scroller
    // Read by the subscribed test, so tiles turn to "Subscribed" as shows come and go.
    required property int showCount
    // The reason of a catalogue tile, by directory id; none for directory results.
    property var whyOf: null
    signal openPodcast(iTunesPodcast podcast)

    readonly property int columns: Math.max(1, Math.floor((width + 16) / (220 + 16)))
    readonly property real tileWidth: Math.min(260, (width - (columns - 1) * 16) / columns)

    interactive: false
    implicitHeight: contentHeight
    displayMarginBeginning: -shown.top
    displayMarginEnd: -(height - shown.bottom)
    cellWidth: tileWidth + 16
    cellHeight: probe.implicitHeight + 18
    // The last column's gap runs past the edge.
    rightMargin: -16

    ShownPart {
        id: shown
        item: grid
        scroller: grid.scroller
    }

    DirectoryTile {
        id: probe
        visible: false
        width: grid.tileWidth
        env: grid.env
        why: grid.whyOf ? " " : ""
        whyLines: 4
    }

    delegate: DirectoryTile {
        required podcast
        env: grid.env
        width: grid.tileWidth
        height: grid.cellHeight - 18
        why: grid.whyOf ? grid.whyOf(podcast.collectionId) : ""
        whyLines: 4
        subscribed: {
            grid.showCount;
            return grid.env.store.subscribedShow(podcast);
        }
        onOpen: grid.openPodcast(podcast)
    }
}
