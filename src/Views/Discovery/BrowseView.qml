import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tuvo

// The browse page: the directory search and a pasted feed address, the editor's pick, and the top chart
// by region and genre. A show that is not subscribed opens as a preview inside the page; its Back brings
// the page back as it was and loads the chart and the catalogue again.
Item {
    id: page
    required property ViewEnvironment env

    property string query
    property string feedUrlInput
    property bool previewing: false
    property iTunesPodcast preview
    // The pasted address's subscription, while it runs.
    property int addTicket: 0
    // For tools that drive the page.
    readonly property alias chart: topChart

    function trimmedBlanks(text) {
        return text.replace(/^[ \t]+|[ \t]+$/g, "");
    }
    function runSearch() {
        directorySearch.run(query);
    }
    function addFeed() {
        const address = trimmedBlanks(feedUrlInput);
        if (address !== "")
            addTicket = env.store.subscribe(address);
    }
    function open(podcast) {
        // A row the chart does not hold (yet) gives no record, and the store cannot look up nothing.
        if (podcast === undefined || podcast === null)
            return;
        const show = env.store.subscribedShow(podcast);
        if (show) {
            env.store.navigate(AppView.Show, show.id);
            return;
        }
        // The tile that opens the preview has the focus (a click gives it too): Back returns to it.
        const opener = Window.activeFocusItem;
        const grid = opener && opener.listView ? opener.listView.objectName : "";
        returnTo = { grid: grid, id: podcast.collectionId, byKeyboard: opener !== null && opener.visualFocus };
        preview = podcast;
        previewing = true;
        previewContent.item.enter(returnTo.byKeyboard);
    }
    // Where the focus goes back to when the preview closes: the opening tile's grid (by object name), its
    // record's directory id and whether the keyboard opened it; null once it is back.
    property var returnTo: null
    function focusReturnTile() {
        const main = mainContent.item;
        const grid = returnTo && !previewing && main.grids ? main.grids[returnTo.grid] : undefined;
        if (!grid)
            return;
        const row = grid.model.rowOf(returnTo.id);
        if (row < 0)
            return;
        // The grid builds its current tile wherever it lies; the focus then scrolls it into sight.
        grid.currentIndex = row;
        if (grid.currentItem)
            grid.currentItem.openButton.forceActiveFocus(returnTo.byKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason);
    }
    // The page as it was, scrolled where it was, with the focus back on the tile that opened the preview
    // (given before the preview goes, so that the focus is never lost on the way).
    function closePreview() {
        previewing = false;
        focusReturnTile();
        appeared();
    }
    // The main content came on screen: every visit, every return from a preview.
    function appeared() {
        topChart.load();
        curatedCatalogue.hydrate();
        takeSearch();
    }
    function takeSearch() {
        const asked = env.store.takePendingSearch();
        if (asked !== "" && !previewing) {
            query = asked;
            runSearch();
        }
    }

    DirectorySearch {
        id: directorySearch
        // The failure stands on the page until the next answer, so the same failure again (the sidebar
        // searches at each key while offline) is not toasted again.
        property string toasted
        onFailed: (message) => {
            if (message !== toasted)
                page.env.store.toast(qsTr("Search failed: %1").arg(message));
            toasted = message;
        }
        onFinished: if (error === "") toasted = ""
    }
    TopChart {
        id: topChart
        onFailed: (message) => page.env.store.toast(qsTr("Couldn't load top: %1").arg(message))
        // The reload after a preview may bring other shows, whose tiles are new: the focus goes back to
        // the one that opened it if it is still there.
        onFinished: {
            if (page.previewing)
                return;
            page.focusReturnTile();
            page.returnTo = null;
        }
    }
    CuratedCatalogue {
        id: curatedCatalogue
    }
    ShowsModel {
        id: shows
        context: page.env.modelContext
    }
    Connections {
        target: page.env.store
        function onSubscribeFinished(ticket: int, feedUrl: string, show: Show) {
            if (ticket !== page.addTicket)
                return;
            page.addTicket = 0;
            if (show)
                page.feedUrlInput = "";
        }
    }
    Connections {
        target: NotificationHub
        function onRuniTunesSearch(q: string) {
            page.takeSearch();
        }
    }

    // The main content stays while a preview stands over it, so that it comes back as it was.
    Loader {
        id: mainContent
        anchors.fill: parent
        visible: !page.previewing
        sourceComponent: mainPage
    }
    Loader {
        id: previewContent
        anchors.fill: parent
        active: page.previewing
        sourceComponent: previewPage
    }

    Component {
        id: previewPage
        BrowsePreviewView {
            env: page.env
            podcast: page.preview
            existingShow: {
                shows.count;
                return page.env.store.subscribedShow(page.preview);
            }
            onBack: page.closePreview()
        }
    }

    Component {
        id: mainPage
        GlassScroll {
            id: scroll
            // The grids whose tiles open a preview, by object name.
            readonly property var grids: ({ chart: chartGrid, searchResults: resultsGrid, catalogueTiles: pick.tiles })
            Component.onCompleted: page.appeared()

            ColumnLayout {
                x: 32
                width: parent.width - 64
                spacing: 0

                Item { implicitHeight: 8 }
                EyebrowText {
                    text: "Discover"
                    Layout.bottomMargin: 10
                }
                Text {
                    text: qsTr("Browse")
                    font.family: Tokens.serif
                    font.pointSize: Tokens.pt(48)
                    font.weight: Font.Medium
                    color: Tokens.inkPrimary
                    textFormat: Text.PlainText
                    Layout.bottomMargin: 24
                }

                // The search panel.
                Item {
                    Layout.fillWidth: true
                    Layout.bottomMargin: 22
                    implicitHeight: panel.implicitHeight + 44
                    GlassBackground {
                        anchors.fill: parent
                        variant: "panel"
                    }
                    ColumnLayout {
                        id: panel
                        x: 22
                        y: 22
                        width: parent.width - 44
                        spacing: 12
                        RowLayout {
                            spacing: 8
                            SearchField {
                                id: searchField
                                objectName: "directorySearchField"
                                Layout.fillWidth: true
                                symbol: "magnifyingglass"
                                placeholder: qsTr("Search Apple's podcast directory…")
                                text: page.query
                                onEdited: page.query = text
                                onAccepted: page.runSearch()
                            }
                            PrimaryButtonStyle {
                                objectName: "searchButton"
                                Layout.minimumWidth: 78
                                text: directorySearch.loading ? qsTr("Searching…") : qsTr("Search")
                                enabled: !directorySearch.loading && page.trimmedBlanks(page.query) !== ""
                                onClicked: page.runSearch()
                            }
                        }
                        RowLayout {
                            spacing: 8
                            SearchField {
                                objectName: "feedUrlField"
                                Layout.fillWidth: true
                                symbol: "plus"
                                placeholder: qsTr("Or paste an RSS feed URL")
                                text: page.feedUrlInput
                                onEdited: page.feedUrlInput = text
                                onAccepted: page.addFeed()
                            }
                            GhostButtonStyle {
                                objectName: "addFeedButton"
                                Layout.minimumWidth: 78
                                text: page.addTicket !== 0 ? qsTr("Adding…") : qsTr("Add feed")
                                enabled: page.addTicket === 0 && page.trimmedBlanks(page.feedUrlInput) !== ""
                                onClicked: page.addFeed()
                            }
                        }
                    }
                }

                // The search results, in place of the discovery section while they stand.
                SectionHeader {
                    objectName: "resultsHeader"
                    visible: directorySearch.answered
                    Layout.fillWidth: true
                    Layout.bottomMargin: 18
                    eyebrow: directorySearch.error !== "" ? qsTr("Search failed")
                                                          : qsTr("%n results", "", directorySearch.count)
                    title: "\"" + page.query + "\""
                    TextButtonStyle {
                        objectName: "clearSearch"
                        text: qsTr("Clear")
                        onClicked: {
                            directorySearch.clear();
                            page.query = "";
                        }
                    }
                }
                Item {
                    visible: directorySearch.answered && directorySearch.error !== ""
                    Layout.fillWidth: true
                    implicitHeight: searchFailure.implicitHeight + 80
                    GlassBackground {
                        anchors.fill: parent
                        variant: "panel"
                    }
                    FailureNote {
                        id: searchFailure
                        objectName: "searchFailure"
                        anchors.centerIn: parent
                        width: parent.width - 80
                        message: directorySearch.error
                        onRetry: page.runSearch()
                    }
                }
                DirectoryGrid {
                    id: resultsGrid
                    objectName: "searchResults"
                    visible: directorySearch.answered
                    Layout.fillWidth: true
                    env: page.env
                    scroller: scroll.flickable
                    showCount: shows.count
                    model: directorySearch.results
                    onOpenPodcast: (podcast) => page.open(podcast)
                }

                EditorsPick {
                    id: pick
                    visible: !directorySearch.answered
                    Layout.fillWidth: true
                    Layout.bottomMargin: 36
                    env: page.env
                    scroller: scroll.flickable
                    catalogue: curatedCatalogue
                    showCount: shows.count
                    onOpenPodcast: (podcast) => page.open(podcast)
                }
                Rectangle {
                    visible: !directorySearch.answered
                    Layout.fillWidth: true
                    Layout.bottomMargin: 28
                    implicitHeight: 1
                    color: Qt.rgba(0, 0, 0, 0.1 * 0.4)
                }
                SectionHeader {
                    visible: !directorySearch.answered
                    Layout.fillWidth: true
                    Layout.bottomMargin: 18
                    eyebrow: qsTr("Categories")
                    title: qsTr("Pick a room")
                    RegionPicker {
                        chart: topChart
                    }
                }
                GenreChips {
                    visible: !directorySearch.answered
                    Layout.fillWidth: true
                    Layout.bottomMargin: 22
                    chart: topChart
                }
                SectionHeader {
                    objectName: "chartHeader"
                    visible: !directorySearch.answered
                    Layout.fillWidth: true
                    Layout.bottomMargin: 18
                    eyebrow: topChart.genreName !== "" ? topChart.genreName : qsTr("Top podcasts")
                    title: topChart.localTitle !== "" ? topChart.localTitle : qsTr("Editor's chart")
                }
                DirectoryGrid {
                    id: chartGrid
                    objectName: "chart"
                    visible: !directorySearch.answered && topChart.count > 0
                    Layout.fillWidth: true
                    env: page.env
                    scroller: scroll.flickable
                    showCount: shows.count
                    model: topChart.results
                    opacity: topChart.loading ? 0.5 : 1
                    Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }
                    onOpenPodcast: (podcast) => page.open(podcast)
                }
                Item {
                    visible: !directorySearch.answered && topChart.count === 0
                    Layout.fillWidth: true
                    implicitHeight: (chartFailure.visible ? chartFailure.implicitHeight : chartMessage.implicitHeight) + 80
                    GlassBackground {
                        anchors.fill: parent
                        variant: "panel"
                    }
                    FailureNote {
                        id: chartFailure
                        objectName: "chartFailure"
                        visible: !topChart.loading && topChart.error !== ""
                        anchors.centerIn: parent
                        width: parent.width - 80
                        message: qsTr("Couldn't load top: %1").arg(topChart.error)
                        onRetry: topChart.load()
                    }
                    Text {
                        id: chartMessage
                        objectName: "chartMessage"
                        visible: !chartFailure.visible
                        anchors.centerIn: parent
                        width: parent.width - 80
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: topChart.loading ? qsTr("Loading…") : qsTr("No results — try a different region or genre.")
                        font.family: Tokens.serif
                        font.pointSize: Tokens.pt(topChart.loading ? 16 : 15)
                        font.weight: Font.Medium
                        font.italic: true
                        color: Tokens.inkTertiary
                        textFormat: Text.PlainText
                    }
                }
                Item { implicitHeight: 140 }
            }
        }
    }
}
