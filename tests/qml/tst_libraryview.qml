import QtQuick
import QtTest
import Tuvo
import TuvoTest

Item {
    id: root
    width: 1200
    height: 900

    TestEnvironment { id: testEnv }

    Component {
        id: libraryPage
        LibraryView {
            anchors.fill: parent
            env: testEnv
        }
    }

    TestCase {
        name: "LibraryView"
        when: windowShown

        readonly property AppStore store: Fixture.store

        function day(n) { return new Date(Date.UTC(2026, 0, n)); }

        function init() {
            failOnWarning(/./);
            Fixture.reset();
            L10n.setLanguageFromSetting("en");
        }
        function cleanup() {
            L10n.setLanguageFromSetting("en");
        }

        function pills(page) {
            return findChild(page, "libraryTabs");
        }
        function pick(page, tab) {
            pills(page).picked(tab);
        }
        // The view's delegates once it has laid them out.
        function itemAt(view, i) {
            view.forceLayout();
            tryVerify(() => view.itemAtIndex(i) !== null);
            return view.itemAtIndex(i);
        }
        function rowIds(list) {
            const ids = [];
            for (let i = 0; i < list.count; ++i)
                ids.push(list.model.get(i).id);
            return ids;
        }

        function test_emptyLibrary() {
            const page = createTemporaryObject(libraryPage, root);
            const grid = findChild(page, "showGrid");
            verify(grid.visible);
            verify(findChild(grid.heading, "noShows").visible);
            compare(grid.count, 0);

            const texts = {};
            texts[LibraryEpisodesModel.Episodes] = "No episodes yet.";
            texts[LibraryEpisodesModel.Downloaded] = "No downloads yet.";
            texts[LibraryEpisodesModel.Transcripts] = "No transcripts yet.";
            for (const tab of [LibraryEpisodesModel.Episodes, LibraryEpisodesModel.Downloaded,
                               LibraryEpisodesModel.Transcripts]) {
                pick(page, tab);
                const list = findChild(page, "episodeList");
                verify(list.visible);
                verify(!grid.visible);
                const empty = findChild(list.heading, "noEpisodes");
                verify(empty.visible);
                compare(findChild(empty, "emptyText").text, texts[tab]);
            }

            // The Shows tab's way out opens the browse page.
            pick(page, LibraryEpisodesModel.Shows);
            store.navigate(AppView.Library);
            mouseClick(findChild(grid.heading, "browseButton"));
            compare(store.view.kind, AppView.Browse);
        }

        // "No episodes yet." is not in the translation table; the other texts are.
        function test_chinese() {
            L10n.setLanguageFromSetting("zh-Hans");
            const page = createTemporaryObject(libraryPage, root);
            compare(findChild(findChild(findChild(page, "showGrid").heading, "noShows"), "emptyText").text, "还没有订阅。");
            pick(page, LibraryEpisodesModel.Episodes);
            const list = findChild(page, "episodeList");
            compare(findChild(findChild(list.heading, "noEpisodes"), "emptyText").text, "No episodes yet.");
            pick(page, LibraryEpisodesModel.Downloaded);
            verify(findChild(findChild(list.heading, "noEpisodes"), "emptyText").text !== "No downloads yet.");
        }

        function test_tabsListTheirEpisodesNewestFirst() {
            const craft = Fixture.addShow("show_craft", day(1), "Slow Craft");
            const field = Fixture.addShow("show_field", day(2), "Deep Field");
            const a = Fixture.addEpisode(craft, "ep_a", day(3));
            const b = Fixture.addEpisode(field, "ep_b", day(5));
            const c = Fixture.addEpisode(craft, "ep_c", day(4));
            b.downloaded = true;
            // Lines without the flag do not make an episode transcribed.
            Fixture.addTranscriptLine(a, 0, "Hello");
            c.transcribed = true;
            Fixture.modelContext.save();

            const page = createTemporaryObject(libraryPage, root);
            const grid = findChild(page, "showGrid");
            // The most recently subscribed show first.
            compare(grid.count, 2);
            compare(grid.model.get(0).id, "show_field");

            pick(page, LibraryEpisodesModel.Episodes);
            const list = findChild(page, "episodeList");
            compare(rowIds(list), ["ep_b", "ep_c", "ep_a"]);
            pick(page, LibraryEpisodesModel.Downloaded);
            compare(rowIds(list), ["ep_b"]);
            pick(page, LibraryEpisodesModel.Transcripts);
            compare(rowIds(list), ["ep_c"]);

            // A row opens its episode; going back rebuilds the page on the Shows tab.
            store.navigate(AppView.Library);
            mouseClick(itemAt(list, 0), 200, 20);
            compare(store.view.kind, AppView.Episode);
            compare(store.view.text, "ep_c");
            const again = createTemporaryObject(libraryPage, root);
            compare(again.tab, LibraryEpisodesModel.Shows);
        }

        function test_rowsFollowTheQueue() {
            const craft = Fixture.addShow("show_craft", day(1), "Slow Craft");
            const a = Fixture.addEpisode(craft, "ep_a", day(3));
            Fixture.modelContext.save();
            const page = createTemporaryObject(libraryPage, root);
            pick(page, LibraryEpisodesModel.Episodes);
            const row = itemAt(findChild(page, "episodeList"), 0);
            compare(row.queueButton.symbol, "plus");
            store.enqueue(a, "manual", false);
            tryCompare(row.queueButton, "symbol", "checkmark");
            store.removeFromQueue(a);
            tryCompare(row.queueButton, "symbol", "plus");
        }

        function test_showCard_data() {
            return [
                { tag: "28 characters", title: "abcdefghijklmnopqrstuvwxyz12", shown: "↓ abcdefghijklmnopqrstuvwxyz12" },
                { tag: "29 characters", title: "abcdefghijklmnopqrstuvwxyz123", shown: "↓ abcdefghijklmnopqrstuvwxyz12…" },
            ];
        }
        function test_showCard(data) {
            const craft = Fixture.addShow("show_craft", day(1), "Craft");
            craft.host = "";
            const bare = Fixture.addShow("show_bare", day(2), "Bare");
            const old = Fixture.addEpisode(craft, "ep_old", day(3));
            old.title = "Older";
            const newest = Fixture.addEpisode(craft, "ep_new", day(9));
            newest.title = data.title;
            Fixture.modelContext.save();

            const page = createTemporaryObject(libraryPage, root);
            const grid = findChild(page, "showGrid");
            const bareCard = itemAt(grid, 0);
            const craftCard = itemAt(grid, 1);
            compare(findChild(craftCard, "newestEpisode").text, data.shown);
            compare(findChild(craftCard, "showHost").text, " ");
            // A show without episodes has no newest line, and its title keeps two lines' room.
            verify(!findChild(bareCard, "newestEpisode").visible);
            compare(findChild(bareCard, "showTitle").height, findChild(craftCard, "showTitle").height);
            // A newer episode saved later takes the line.
            Fixture.addEpisode(craft, "ep_newer", day(10)).title = "Newer";
            Fixture.modelContext.save();
            tryCompare(findChild(craftCard, "newestEpisode"), "text", "↓ Newer");

            mouseClick(craftCard);
            compare(store.view.kind, AppView.Show);
            compare(store.view.text, "show_craft");
        }

        // A card with its newest-episode line ends 32 points above the card under it.
        function test_showGridRowsAre32Apart() {
            for (let i = 0; i < 12; ++i)
                Fixture.addEpisode(Fixture.addShow("show_" + i, day(1 + i), "Show " + i), "ep_" + i, day(2));
            Fixture.modelContext.save();
            const page = createTemporaryObject(libraryPage, root);
            const grid = findChild(page, "showGrid");
            const first = itemAt(grid, 0);
            const below = itemAt(grid, grid.columns);
            verify(findChild(first, "newestEpisode").visible);
            compare(below.x, first.x);
            // The card takes its newest line's height when its layout is next polished.
            tryVerify(() => Math.abs(below.y - (first.y + first.height) - 32) < 0.5, 5000,
                      "the rows 32 apart once the card is laid out");
        }

        function test_keyboard() {
            const craft = Fixture.addShow("show_craft", day(1), "Craft");
            Fixture.addEpisode(craft, "ep_a", day(3));
            Fixture.modelContext.save();
            const page = createTemporaryObject(libraryPage, root);
            const card = itemAt(findChild(page, "showGrid"), 0);
            card.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Return);
            compare(store.view.kind, AppView.Show);
        }
    }
}
