pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tuvo

// The search page: what the library holds for one text, in shows, episodes, highlights and transcript
// lines, under the text and the number of matches, and a way to ask the directory for the same text.
// The heading follows every change of the text at once; the matches follow it once it has stood.
Item {
    id: page
    required property ViewEnvironment env
    property string query

    LibrarySearch {
        id: search
        context: page.env.modelContext
        query: page.query
    }

    GlassScroll {
        id: scroll
        anchors.fill: parent
        ColumnLayout {
            x: 32
            width: Math.min(parent.width - 64, 1240)
            spacing: 0

            Item { implicitHeight: 8 }
            EyebrowText {
                text: qsTr("Search")
                Layout.bottomMargin: 10
            }
            Text {
                objectName: "searchHeading"
                Layout.fillWidth: true
                Layout.bottomMargin: 8
                text: "\"" + page.query + "\""
                font.family: Tokens.serif
                font.pointSize: Tokens.pt(48)
                font.weight: Font.Medium
                font.italic: true
                color: page.env.brandAccent
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            Text {
                objectName: "searchTotal"
                Layout.bottomMargin: 24
                text: qsTr("%n local results", "", search.total)
                font.family: Tokens.mono
                font.pointSize: Tokens.pt(11)
                font.weight: Font.Medium
                color: Tokens.inkTertiary
                textFormat: Text.PlainText
            }

            // Nothing found.
            ColumnLayout {
                objectName: "searchEmpty"
                visible: search.total === 0
                Layout.fillWidth: true
                Layout.topMargin: 40
                Layout.bottomMargin: 40
                spacing: 16
                Icon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "magnifyingglass"
                    size: 28
                    color: Tokens.inkTertiary
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("Nothing in your library matches.")
                    font.family: Tokens.serif
                    font.pointSize: Tokens.pt(17)
                    font.weight: Font.Medium
                    font.italic: true
                    color: Tokens.inkSecondary
                    textFormat: Text.PlainText
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("Try Apple Podcasts to find new shows.")
                    font.family: Tokens.sans
                    font.pointSize: Tokens.pt(13)
                    color: Tokens.inkTertiary
                    textFormat: Text.PlainText
                }
            }

            // Shows.
            SectionHeader {
                visible: search.shows.count > 0
                Layout.fillWidth: true
                Layout.bottomMargin: 14
                eyebrow: qsTr("Shows")
                title: qsTr("%n shows", "", search.shows.count)
            }
            GridView {
                id: showGrid
                objectName: "matchedShows"
                visible: search.shows.count > 0
                readonly property int columns: Math.max(1, Math.floor((width + 18) / (200 + 18)))
                readonly property real tileWidth: Math.min(240, (width - (columns - 1) * 18) / columns)
                Layout.fillWidth: true
                Layout.bottomMargin: 28
                implicitHeight: contentHeight
                interactive: false
                // Only the tiles the page shows are built.
                displayMarginBeginning: -shownShows.top
                displayMarginEnd: -(height - shownShows.bottom)
                rightMargin: -18
                cellWidth: tileWidth + 18
                cellHeight: tileWidth + 70 + 18
                model: search.shows
                ShownPart {
                    id: shownShows
                    item: showGrid
                    scroller: scroll.flickable
                }
                delegate: Clickable {
                    id: showTile
                    listRow: showTile
                    required property Show record
                    width: showGrid.tileWidth
                    height: showGrid.cellHeight - 18
                    text: Fmt.label(record.title)
                    focusRadius: 14
                    onClicked: page.env.store.navigate(AppView.Show, record.id)
                    contentItem: Item {}
                    Column {
                        width: parent.width
                        spacing: 8
                        CoverView {
                            width: parent.width
                            height: width
                            fill: true
                            size: 200
                            radius: 14
                            artworkUrl: showTile.record.artworkUrl
                            title: showTile.record.title
                        }
                        Text {
                            width: parent.width
                            text: Fmt.label(showTile.record.title)
                            font.family: Tokens.serif
                            font.pointSize: Tokens.pt(15)
                            font.weight: Font.Medium
                            color: Tokens.inkPrimary
                            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                        }
                        Text {
                            visible: text !== ""
                            width: parent.width
                            text: Fmt.label(showTile.record.host)
                            font.family: Tokens.sans
                            font.pointSize: Tokens.pt(11.5)
                            color: Tokens.inkTertiary
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                        }
                    }
                }
            }

            // Episodes.
            SectionHeader {
                visible: search.episodes.count > 0
                Layout.fillWidth: true
                Layout.bottomMargin: 14
                eyebrow: qsTr("Episodes")
                title: qsTr("%n episodes", "", search.episodes.count)
            }
            Item {
                visible: search.episodes.count > 0
                Layout.fillWidth: true
                Layout.bottomMargin: 28
                implicitHeight: episodeList.contentHeight + 12
                GlassBackground {
                    anchors.fill: parent
                    variant: "panel"
                }
                ListView {
                    id: episodeList
                    objectName: "matchedEpisodes"
                    x: 6
                    y: 6
                    width: parent.width - 12
                    height: contentHeight
                    interactive: false
                    displayMarginBeginning: -shownEpisodes.top
                    displayMarginEnd: -(height - shownEpisodes.bottom)
                    model: search.episodes
                    ShownPart {
                        id: shownEpisodes
                        item: episodeList
                        scroller: scroll.flickable
                    }
                    delegate: EpisodeRow {
                        required property Episode record
                        env: page.env
                        episode: record
                        width: ListView.view.width
                    }
                }
            }

            // Highlights.
            SectionHeader {
                visible: search.highlights.count > 0
                Layout.fillWidth: true
                Layout.bottomMargin: 14
                eyebrow: qsTr("Highlights")
                title: qsTr("%n highlights", "", search.highlights.count)
            }
            ListView {
                id: highlightList
                objectName: "matchedHighlights"
                visible: search.highlights.count > 0
                Layout.fillWidth: true
                Layout.bottomMargin: 28
                implicitHeight: contentHeight
                interactive: false
                spacing: 12
                model: search.highlights
                delegate: Clickable {
                    id: highlightRow
                    listRow: highlightRow
                    required property Highlight record
                    readonly property Episode episode: record.episode
                    readonly property Show show: episode ? episode.show : null
                    width: ListView.view.width
                    implicitHeight: highlightLayout.implicitHeight + 28
                    text: Fmt.bounded(record.quote)
                    focusRadius: 12
                    onClicked: {
                        if (episode)
                            page.env.store.navigate(AppView.Episode, episode.id);
                    }
                    background: GlassBackground {
                        variant: "deep"
                    }
                    contentItem: Item {}
                    RowLayout {
                        id: highlightLayout
                        x: 14
                        y: 14
                        width: parent.width - 28
                        spacing: 12
                        Icon {
                            Layout.alignment: Qt.AlignTop
                            Layout.topMargin: 4
                            name: "bookmark.fill"
                            color: page.env.brandAccent
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 6
                            Text {
                                Layout.fillWidth: true
                                text: search.marked(Fmt.bounded(highlightRow.record.quote), search.key, page.env.brandAccent)
                                font.family: Tokens.serif
                                font.pointSize: Tokens.pt(15)
                                font.weight: Font.Medium
                                font.italic: true
                                color: Tokens.inkPrimary
                                lineHeight: 1.15
                                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                                // Escaped by marked(): only its own marks are markup.
                                textFormat: Text.StyledText
                            }
                            Row {
                                spacing: 8
                                CoverView {
                                    visible: highlightRow.show !== null
                                    anchors.verticalCenter: parent.verticalCenter
                                    size: 18
                                    radius: 4
                                    artworkUrl: highlightRow.show ? highlightRow.show.artworkUrl : ""
                                    title: highlightRow.show ? highlightRow.show.title : ""
                                }
                                Text {
                                    visible: highlightRow.show !== null
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: highlightRow.show ? Fmt.label(highlightRow.show.title) : ""
                                    font.family: Tokens.sans
                                    font.pointSize: Tokens.pt(11.5)
                                    color: Tokens.inkSecondary
                                    textFormat: Text.PlainText
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: Fmt.time(highlightRow.record.at)
                                    font.family: Tokens.mono
                                    font.pointSize: Tokens.pt(10.5)
                                    font.weight: Font.Medium
                                    color: Tokens.inkTertiary
                                    textFormat: Text.PlainText
                                }
                            }
                        }
                    }
                }
            }

            // Transcript lines.
            SectionHeader {
                visible: search.lines.count > 0
                Layout.fillWidth: true
                Layout.bottomMargin: 14
                eyebrow: qsTr("Transcripts")
                title: qsTr("%n matches", "", search.lines.count)
            }
            ListView {
                id: lineList
                objectName: "matchedLines"
                visible: search.lines.count > 0
                Layout.fillWidth: true
                Layout.bottomMargin: 28
                implicitHeight: contentHeight
                interactive: false
                spacing: 8
                model: search.lines
                delegate: Clickable {
                    id: lineRow
                    listRow: lineRow
                    required property TranscriptLineModel record
                    readonly property Episode episode: record.episode
                    width: ListView.view.width
                    implicitHeight: lineLayout.implicitHeight + 20
                    text: Fmt.bounded(record.text)
                    focusRadius: 8
                    onClicked: {
                        if (episode)
                            page.env.store.navigate(AppView.Episode, episode.id);
                    }
                    background: Rectangle {
                        radius: 8
                        color: Qt.rgba(1, 1, 1, 0.45)
                    }
                    contentItem: Item {}
                    RowLayout {
                        id: lineLayout
                        x: 14
                        y: 10
                        width: parent.width - 28
                        spacing: 12
                        Column {
                            Layout.preferredWidth: 90
                            Layout.alignment: Qt.AlignTop
                            spacing: 2
                            Text {
                                text: Fmt.time(lineRow.record.t)
                                font.family: Tokens.mono
                                font.pointSize: Tokens.pt(10.5)
                                font.weight: Font.Medium
                                color: Tokens.inkTertiary
                                textFormat: Text.PlainText
                            }
                            Text {
                                visible: text !== ""
                                width: 90
                                text: Fmt.label(lineRow.record.speaker)
                                font.family: Tokens.sans
                                font.pointSize: Tokens.pt(11.5)
                                font.weight: Font.DemiBold
                                color: Tokens.inkPrimary
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            Text {
                                Layout.fillWidth: true
                                text: search.marked(Fmt.bounded(lineRow.record.text), search.key, page.env.brandAccent)
                                font.family: Tokens.serif
                                font.pointSize: Tokens.pt(15)
                                font.weight: Font.Medium
                                color: Tokens.inkSecondary
                                lineHeight: 1.15
                                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                                // Escaped by marked(): only its own marks are markup.
                                textFormat: Text.StyledText
                            }
                            Text {
                                visible: lineRow.episode !== null
                                Layout.fillWidth: true
                                text: lineRow.episode ? Fmt.label(lineRow.episode.title) : ""
                                font.family: Tokens.sans
                                font.pointSize: Tokens.pt(11)
                                color: Tokens.inkTertiary
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                            }
                        }
                    }
                }
            }

            // The directory for the same text.
            Clickable {
                objectName: "directoryCallToAction"
                Layout.fillWidth: true
                Layout.topMargin: 8
                Layout.bottomMargin: 140
                implicitHeight: ctaLayout.implicitHeight + 32
                text: qsTr("Search Apple Podcasts for") + " \"" + page.query + "\""
                focusRadius: 12
                onClicked: {
                    page.env.store.goTo(AppView.Browse, "");
                    page.env.store.requestDirectorySearch(page.query);
                }
                background: GlassBackground {
                    variant: "panel"
                }
                contentItem: Item {}
                RowLayout {
                    id: ctaLayout
                    x: 18
                    y: 16
                    width: parent.width - 36
                    spacing: 12
                    Icon {
                        name: "globe"
                        size: 14
                        color: page.env.brandAccent
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            text: qsTr("Search Apple Podcasts for") + " \"" + page.query + "\""
                            font.family: Tokens.serif
                            font.pointSize: Tokens.pt(16)
                            font.weight: Font.Medium
                            color: Tokens.inkPrimary
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                        }
                        Text {
                            text: qsTr("Find new podcasts to subscribe to.")
                            font.family: Tokens.sans
                            font.pointSize: Tokens.pt(12)
                            color: Tokens.inkTertiary
                            textFormat: Text.PlainText
                        }
                    }
                    Icon {
                        name: "chevron.right"
                        size: 12
                        color: Tokens.inkTertiary
                    }
                }
            }
        }
    }
}
