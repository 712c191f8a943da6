pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tuvo

// The Library page: the subscribed shows as a grid of cards, or all, the downloaded or the transcribed
// episodes as rows, one tab at a time. The grid and the lists build only what comes into view, so the
// page's cost does not grow with the library. It opens on the Shows tab each time it is built.
Item {
    id: page
    required property ViewEnvironment env
    property int tab: LibraryEpisodesModel.Shows

    readonly property real columnWidth: Math.max(0, Math.min(width - 64, 1240))
    readonly property bool showsTab: tab === LibraryEpisodesModel.Shows

    readonly property var tabs: [
        { value: LibraryEpisodesModel.Shows, label: qsTr("Shows") },
        { value: LibraryEpisodesModel.Episodes, label: qsTr("Episodes") },
        { value: LibraryEpisodesModel.Downloaded, label: qsTr("Downloaded") },
        { value: LibraryEpisodesModel.Transcripts, label: qsTr("Transcripts") }
    ]

    ShowsModel {
        id: shows
        context: page.env.modelContext
    }
    LibraryEpisodesModel {
        id: episodes
        context: page.env.modelContext
        tab: page.tab
    }


    // Only the view of the current tab is shown and has a model, so the other builds nothing. The
    // heading lies in each view's content just above the first row, in the room of its top margin.
    GridView {
        id: showGrid
        objectName: "showGrid"
        readonly property int columns: Math.max(1, Math.floor((page.columnWidth + 22) / (200 + 22)))
        readonly property real cardWidth: Math.min(240, (page.columnWidth - (columns - 1) * 22) / columns)
        readonly property alias heading: showsHeading
        anchors.fill: parent
        clip: true
        leftMargin: 32
        topMargin: 8 + showsHeading.height
        bottomMargin: 140
        cellWidth: cardWidth + 22
        // Rows 32 apart: a card is its square cover over the texts of a show with episodes.
        cellHeight: cardWidth + captionProbe.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        maximumFlickVelocity: 4000
        activeFocusOnTab: false
        keyNavigationEnabled: false
        visible: page.showsTab
        model: page.showsTab ? shows : null

        LibraryHeading {
            id: showsHeading
            list: showGrid
            y: -height
            width: page.columnWidth
            tabs: page.tabs
            tab: page.tab
            onPicked: value => page.tab = value
            EmptyNote {
                objectName: "noShows"
                visible: shows.count === 0
                Layout.fillWidth: true
                text: qsTr("No subscriptions yet.")
                fontSize: Tokens.pt(17)
                color: Tokens.inkSecondary
                PrimaryButtonStyle {
                    objectName: "browseButton"
                    Layout.alignment: Qt.AlignHCenter
                    symbol: "globe"
                    text: qsTr("Browse podcasts")
                    onClicked: page.env.store.goTo(AppView.Browse)
                }
            }
        }
        delegate: ShowCard {
            env: page.env
            width: showGrid.cardWidth
        }
        ShowCardCaption {
            id: captionProbe
            visible: false
            width: showGrid.cardWidth
            title: " "
            host: " "
            hasNewest: true
        }
    }

    ListView {
        id: episodeList
        objectName: "episodeList"
        readonly property alias heading: episodesHeading
        anchors.fill: parent
        clip: true
        leftMargin: 32
        // The rows' panel pads them by 6 above and below. The model's count, not the list's: the list
        // takes in removed rows only when it lays out, which a new margin can start, and its count then
        // changed under this binding as it was being set (a binding loop once the rows went).
        topMargin: 8 + episodesHeading.height + (episodes.count > 0 ? 6 : 0)
        bottomMargin: 140 + 6
        boundsBehavior: Flickable.StopAtBounds
        maximumFlickVelocity: 4000
        activeFocusOnTab: false
        keyNavigationEnabled: false
        reuseItems: true
        visible: !page.showsTab
        model: page.showsTab ? null : episodes

        LibraryHeading {
            id: episodesHeading
            list: episodeList
            y: -height - (episodes.count > 0 ? 6 : 0)
            width: page.columnWidth
            tabs: page.tabs
            tab: page.tab
            onPicked: value => page.tab = value
            EmptyNote {
                objectName: "noEpisodes"
                visible: episodes.count === 0
                Layout.fillWidth: true
                text: page.tab === LibraryEpisodesModel.Downloaded ? qsTr("No downloads yet.")
                    : page.tab === LibraryEpisodesModel.Transcripts ? qsTr("No transcripts yet.")
                    // Stays in English in every language.
                    : "No episodes yet."
                fontSize: Tokens.pt(16)
                color: Tokens.inkTertiary
            }
        }
        ListPanel {
            parent: episodeList.contentItem
            list: episodeList
            width: page.columnWidth
        }

        delegate: EpisodeRow {
            required property Episode record
            env: page.env
            episode: record
            showsShowName: true
            x: 6
            width: page.columnWidth - 12
        }
    }

    ScrollThumb {
        flickable: page.showsTab ? showGrid : episodeList
    }
}
