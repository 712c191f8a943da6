import QtQuick
import QtTest
import Tuvo
import TuvoTest

Item {
    id: root
    width: 1200
    height: 900

    TestEnvironment { id: testEnv }
    ShowsModel {
        id: shows
        context: Fixture.modelContext
    }

    Component {
        id: browse
        BrowseView {
            anchors.fill: parent
            env: testEnv
        }
    }

    TestCase {
        name: "BrowseView"
        when: windowShown

        readonly property AppStore store: Fixture.store

        function record(id, name, feedPath) {
            return { collectionId: id, collectionName: name, artistName: "Host of " + name,
                     feedUrl: Fixture.url(feedPath), primaryGenreName: "Technology" };
        }
        function results(list) {
            return JSON.stringify({ resultCount: list.length, results: list });
        }
        function feed(title, count) {
            let items = "";
            for (let i = 1; i <= count; ++i)
                items += "<item><guid>g" + i + "</guid><title>Episode " + i + "</title>"
                        + "<enclosure url=\"https://audio.example/" + i + ".mp3\" type=\"audio/mpeg\"/></item>";
            return "<?xml version=\"1.0\"?><rss version=\"2.0\" xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\">"
                    + "<channel><title>" + title + "</title><description>&lt;p&gt;About &lt;b&gt;" + title
                    + "&lt;/b&gt;&lt;/p&gt;</description>" + items + "</channel></rss>";
        }
        function serveDirectory() {
            Fixture.serve("/cn/rss/toppodcasts/limit=24/json",
                          JSON.stringify({ feed: { entry: [{ id: { attributes: { "im:id": "1" } } },
                                                           { id: { attributes: { "im:id": "2" } } }] } }));
            Fixture.serve("/us/rss/toppodcasts/limit=24/json", JSON.stringify({ feed: {} }));
            Fixture.serve("/lookup", results([record(1, "Alpha Hour", "/feeds/alpha.xml"),
                                              record(2, "Beta Talk", "/feeds/beta.xml")]));
            Fixture.serve("/search", results([record(3, "Gamma Search", "/feeds/gamma.xml")]));
            Fixture.serve("/feeds/alpha.xml", feed("Alpha Hour", 25), "application/rss+xml");
            Fixture.serve("/feeds/gamma.xml", feed("Gamma Search", 1), "application/rss+xml");
        }
        // Types `text` into a field as a person would, so its bindings stay.
        function type(field, text) {
            findChild(field, "input").forceActiveFocus();
            for (const c of text)
                keyClick(c);
        }
        function grid(page, name) {
            return findChild(page, name);
        }
        // The grids build only the tiles the page shows: the page is scrolled to the grid first, as a
        // person would.
        // The page may still be laying itself out (it grows as its grids fill): the place is taken again
        // until it holds.
        function scrollTo(view, y, scroller = view.scroller) {
            waitForRendering(view);
            tryVerify(() => {
                const at = Math.max(0, Math.min(view.mapToItem(scroller.contentItem, 0, y).y,
                                                scroller.contentHeight - scroller.height));
                const held = scroller.contentY === at;
                scroller.contentY = at;
                return held;
            });
            waitForRendering(view);
        }
        function builtTiles(view) {
            const built = [];
            for (let i = 0; i < view.count; ++i) {
                if (view.itemAtIndex(i))
                    built.push(i);
            }
            return built;
        }
        function tileOf(view, name) {
            scrollTo(view, 0);
            for (let i = 0; i < view.count; ++i) {
                const item = view.itemAtIndex(i);
                if (item && item.podcast.collectionName === name)
                    return item;
            }
            return null;
        }

        function init() {
            failOnWarning(/./);
            Fixture.reset();
            serveDirectory();
        }

        function test_chartsByRegionAndGenre() {
            const page = createTemporaryObject(browse, root);
            const chart = grid(page, "chart");
            tryCompare(chart, "count", 2);
            const header = grid(page, "chartHeader");
            compare(header.title, "中国 · 推荐");
            compare(header.eyebrow, "Top podcasts");
            // The catalogue's first cluster, from its own rows until the lookup answers (here it names
            // none of them).
            compare(grid(page, "catalogueTiles").count, 5);

            // Another region: all genres again, the editor's chart, and an empty chart says so.
            const region = findChild(page, "regionPicker");
            region.chart.selectGenre(1318);
            region.chart.selectRegion("us");
            compare(region.chart.genreId, 0);
            tryCompare(findChild(page, "chartMessage"), "text", "No results — try a different region or genre.");
            compare(header.title, "Editor's chart");
            compare(region.chart.genres.length, 11);
            compare(Fixture.toasts().length, 0);
        }

        // A chart or a search that failed says so where its shows would be, with Try again; it never
        // reads as an empty result, and the same failure again is not toasted again.
        function test_failuresStandWhereTheResultsWouldBe() {
            Fixture.serve("/cn/rss/toppodcasts/limit=24/json", "down", "text/plain", 503);
            Fixture.serve("/search", "down", "text/plain", 503);
            const page = createTemporaryObject(browse, root);
            const chartFailure = findChild(page, "chartFailure");
            tryCompare(chartFailure, "visible", true);
            verify(!findChild(page, "chartMessage").visible);
            const chartText = findChild(chartFailure, "failureMessage").text;
            verify(chartText.startsWith("Couldn't load top: "), chartText);
            compare(Fixture.toasts(), [chartText]);

            const field = findChild(page, "directorySearchField");
            type(field, "gamma");
            keyClick(Qt.Key_Return);
            const searchFailure = findChild(page, "searchFailure");
            tryCompare(searchFailure, "visible", true);
            compare(findChild(page, "resultsHeader").eyebrow, "Search failed");
            const searches = Fixture.requestCount("/search");
            keyClick(Qt.Key_Return);
            tryVerify(() => Fixture.requestCount("/search") === searches + 1);
            tryCompare(findChild(page, "searchButton"), "enabled", true);
            compare(Fixture.toasts().filter(t => t.startsWith("Search failed: ")).length, 1);

            // Back on the network: Try again brings the results, then the chart.
            serveDirectory();
            mouseClick(findChild(searchFailure, "tryAgain"));
            tryCompare(grid(page, "searchResults"), "count", 1);
            verify(!searchFailure.visible);
            compare(findChild(page, "resultsHeader").eyebrow, "1 result");
            mouseClick(findChild(page, "clearSearch"));
            // The chart is far down the page: scrolled to, as a person would.
            const chartTry = findChild(chartFailure, "tryAgain");
            scrollTo(chartTry, -100, grid(page, "chart").scroller);
            mouseClick(chartTry);
            tryCompare(grid(page, "chart"), "count", 2);
            verify(!chartFailure.visible);
        }

        function test_tilesAreBuiltAsThePageShowsThem() {
            const entries = [], records = [];
            for (let i = 1; i <= 24; ++i) {
                entries.push({ id: { attributes: { "im:id": String(i) } } });
                records.push(record(i, "Show " + i, "/feeds/" + i + ".xml"));
            }
            Fixture.serve("/cn/rss/toppodcasts/limit=24/json", JSON.stringify({ feed: { entry: entries } }));
            Fixture.serve("/lookup", results(records));
            const page = createTemporaryObject(browse, root);
            const chart = grid(page, "chart");
            tryCompare(chart, "count", 24);
            waitForRendering(chart);
            // Below the fold: at most the rows the page is about to show.
            let built = builtTiles(chart);
            verify(built.length <= 8 && built.indexOf(23) < 0, built);

            scrollTo(chart, chart.height);
            built = builtTiles(chart);
            verify(built.indexOf(23) >= 0, built);
            verify(built.indexOf(0) < 0, built);
            compare(chart.itemAtIndex(23).podcast.collectionName, "Show 24");
        }

        // Choosing the region already chosen reloads its chart and keeps its tick; another region moves it.
        // By keyboard, as the menu lies below the window's fold.
        function test_regionMenuTicksTheCurrentRegion() {
            const page = createTemporaryObject(browse, root);
            tryCompare(grid(page, "chart"), "count", 2);
            const picker = findChild(page, "regionPicker");
            const menu = findChild(picker, "regionMenu");
            const entries = () => Array.from({ length: menu.count }, (_, i) => menu.itemAt(i));
            const open = () => {
                picker.forceActiveFocus(Qt.TabFocusReason);
                keyClick(Qt.Key_Return);
                tryCompare(menu, "opened", true);
            };
            const ticked = () => {
                open();
                const names = entries().filter(e => findChild(e, "checkmark").visible).map(e => e.objectName);
                keyClick(Qt.Key_Escape);
                tryCompare(menu, "visible", false);
                return names;
            };
            const choose = code => {
                open();
                const at = entries().findIndex(e => e.objectName === "region-" + code);
                for (let i = 0; i <= at; ++i)
                    keyClick(Qt.Key_Down);
                keyClick(Qt.Key_Return);
                tryCompare(menu, "visible", false);
            };
            compare(ticked(), ["region-cn"]);
            choose("cn");
            compare(ticked(), ["region-cn"]);
            choose("us");
            compare(picker.chart.region, "us");
            choose("us");
            compare(ticked(), ["region-us"]);
        }

        function test_searchShowsResultsUntilCleared() {
            const page = createTemporaryObject(browse, root);
            const field = findChild(page, "directorySearchField");
            type(field, "  gamma ");
            keyClick(Qt.Key_Return);
            const found = grid(page, "searchResults");
            tryCompare(found, "visible", true);
            tryCompare(found, "count", 1);
            verify(!grid(page, "chart").visible);
            mouseClick(findChild(page, "clearSearch"));
            compare(found.visible, false);
            compare(field.text, "");
            // The chart, once it has come (on a loaded machine it may still be on its way).
            tryCompare(grid(page, "chart"), "visible", true);
        }

        function test_previewThenSubscribe() {
            const page = createTemporaryObject(browse, root);
            const chart = grid(page, "chart");
            tryCompare(chart, "count", 2);
            const tile = tileOf(chart, "Alpha Hour");
            findChild(tile, "openTile").clicked();
            tryVerify(() => page.previewing);
            const preview = findChild(page, "previewEpisodes");
            tryCompare(preview, "count", 20);
            compare(findChild(page, "episodeCount").text, "25 episodes");
            compare(findChild(page, "feedDescription").text, "About Alpha Hour");
            const subscribe = findChild(page, "previewSubscribe");
            mouseClick(subscribe);
            // Under way: the button waits, and a second press cannot start a second subscription.
            compare(subscribe.enabled, false);
            compare(store.subscribingFeeds.length, 1);
            tryCompare(store.view, "kind", AppView.Show);
            compare(store.view.text, store.subscribedShow(page.preview).id);
            store.back();
            compare(store.view.kind, AppView.ListenNow);
        }

        function test_backFromThePreviewKeepsThePage() {
            const page = createTemporaryObject(browse, root);
            const chart = grid(page, "chart");
            tryCompare(chart, "count", 2);
            findChild(tileOf(chart, "Beta Talk"), "openTile").clicked();
            const scrolled = chart.scroller.contentY;
            verify(scrolled > 0);
            tryVerify(() => page.previewing);
            // The feed does not exist: the error stands in for the list, and Back returns to the page
            // scrolled where it was.
            tryCompare(findChild(page, "episodesMessage"), "text", "Feed fetch failed (HTTP 404).");
            const lookups = Fixture.requestCount("/lookup");
            mouseClick(findChild(page, "previewBack"));
            verify(!page.previewing);
            compare(grid(page, "chart").scroller.contentY, scrolled);
            tryVerify(() => Fixture.requestCount("/lookup") > lookups + 1);
            tryCompare(grid(page, "chart"), "count", 2);
        }

        // The preview takes the focus on its Back, first in Tab order, and gives it back to the tile that
        // opened it, by keyboard as by mouse.
        function test_thePreviewKeepsTheFocus_data() {
            return [{ tag: "keyboard", keyboard: true }, { tag: "mouse", keyboard: false }];
        }
        function test_thePreviewKeepsTheFocus(data) {
            const page = createTemporaryObject(browse, root);
            tryCompare(grid(page, "chart"), "count", 2);
            const opener = findChild(tileOf(grid(page, "chart"), "Alpha Hour"), "openTile");
            if (data.keyboard) {
                opener.forceActiveFocus(Qt.TabFocusReason);
                keyClick(Qt.Key_Return);
            } else {
                mouseClick(opener);
            }
            tryVerify(() => page.previewing);
            const back = findChild(page, "previewBack");
            verify(back.activeFocus);
            compare(back.visualFocus, data.keyboard);
            keyClick(Qt.Key_Tab);
            compare(root.Window.activeFocusItem, findChild(page, "previewSubscribe"));
            const charts = Fixture.requestCount("/cn/rss/toppodcasts/limit=24/json");
            if (data.keyboard)
                keyClick(Qt.Key_Escape);
            else
                mouseClick(back);
            verify(!page.previewing);
            tryVerify(() => root.Window.activeFocusItem && root.Window.activeFocusItem.objectName === "openTile"
                      && root.Window.activeFocusItem.text === "Alpha Hour");
            compare(root.Window.activeFocusItem.visualFocus, data.keyboard);
            // Still there once the chart has reloaded.
            tryVerify(() => Fixture.requestCount("/cn/rss/toppodcasts/limit=24/json") === charts + 1);
            tryCompare(page.chart, "loading", false);
            compare(root.Window.activeFocusItem.text, "Alpha Hour");
        }

        // What the chart gives for a row it does not have (yet): no record at all, or an empty one.
        property iTunesPodcast emptyRecord
        function test_aPreviewOfAMissingOrEmptyRecord() {
            const page = createTemporaryObject(browse, root);
            page.open(undefined);
            verify(!page.previewing);
            compare(testEnv.store.subscribedShow(undefined), null);
            // An empty record previews with the reason there is nothing to show, and Back returns.
            page.open(emptyRecord);
            tryVerify(() => page.previewing);
            tryCompare(findChild(page, "episodesMessage"), "text", "This show has no RSS feed URL.");
            mouseClick(findChild(page, "previewBack"));
            verify(!page.previewing);
        }

        function test_pastedAddress_data() {
            return [
                { tag: "good", address: "  " + Fixture.url("/feeds/alpha.xml") + " ", shows: 1, kept: false,
                  toast: "Subscribed to Alpha Hour" },
                { tag: "bad scheme", address: "ftp://127.0.0.1/feed.xml", shows: 0, kept: true,
                  toast: "Couldn't fetch feed: Only web addresses (http or https) can be used." },
                { tag: "local file", address: "file:///etc/hostname", shows: 0, kept: true,
                  toast: "Couldn't fetch feed: Only web addresses (http or https) can be used." },
                { tag: "unreachable", address: "http://127.0.0.1:9/feed.xml", shows: 0, kept: true,
                  toast: "Couldn't fetch feed: The server refused the connection." },
                { tag: "not a feed", address: Fixture.url("/lookup"), shows: 0, kept: true,
                  toast: "Couldn't fetch feed: The feed is not valid XML (error at line 1)." }
            ];
        }
        function test_pastedAddress(data) {
            const page = createTemporaryObject(browse, root);
            const field = findChild(page, "feedUrlField");
            if (data.kept)
                ignoreWarning(/subscribing to a feed on (127.0.0.1)? failed/);
            type(field, data.address);
            keyClick(Qt.Key_Return);
            tryCompare(findChild(page, "addFeedButton"), "text", "Add feed");
            compare(store.subscribingFeeds.length, 0);
            compare(field.text, data.kept ? data.address : "");
            compare(Fixture.toasts().slice(-1)[0], data.toast);
            compare(store.view.kind, AppView.ListenNow);
            compare(page.previewing, false);
            compare(shows.count, data.shows);
        }

        function test_aSearchAskedBeforeThePageIsTakenOnce() {
            store.requestDirectorySearch("gamma");
            const page = createTemporaryObject(browse, root);
            tryCompare(grid(page, "searchResults"), "count", 1);
            compare(findChild(page, "directorySearchField").text, "gamma");
            compare(Fixture.requestCount("/search"), 1);
            compare(store.takePendingSearch(), "");
            // While the page is on screen a request reaches it directly.
            store.requestDirectorySearch("more");
            tryCompare(findChild(page, "directorySearchField"), "text", "more");
            tryVerify(() => Fixture.requestCount("/search") === 2);
        }
    }
}
