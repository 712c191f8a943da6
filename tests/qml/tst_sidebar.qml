import QtQuick
import QtTest
import Tuvo
import TuvoTest

Item {
    width: 300
    height: 900

    TestEnvironment { id: env }

    Sidebar {
        id: sidebar
        height: parent.height
        env: env
    }

    TestCase {
        name: "Sidebar"
        when: windowShown

        readonly property AppStore store: Fixture.store

        function day(n) { return new Date(Date.UTC(2026, 0, n)); }
        // A show added on `addedDay` (null: no date) with an episode on each of `episodeDays`.
        function addShow(id, addedDay, episodeDays) {
            const show = Fixture.addShow(id, addedDay === null ? new Date(NaN) : day(addedDay));
            episodeDays.forEach((d, i) => Fixture.addEpisode(show, id + "_ep_" + i, day(d)));
            return show;
        }
        function shownOrder() {
            const ids = [];
            for (let i = 0; i < sidebar.shows.count; ++i)
                ids.push(sidebar.shows.get(i).id);
            return ids.join(",");
        }

        function init() {
            failOnWarning(/./); // a warning is a fault of the view under test
            Fixture.reset();
        }

        // From a page reached with navigate, so a cleared back stack shows: back() then leads to Listen Now.
        function test_navigation_data() {
            return [
                { tag: "listen now", name: "nav-listenNow", kind: AppView.ListenNow },
                { tag: "browse", name: "nav-browse", kind: AppView.Browse },
                { tag: "library", name: "nav-library", kind: AppView.Library },
                { tag: "knowledge", name: "nav-knowledge", kind: AppView.Knowledge },
                { tag: "add", name: "addShowButton", kind: AppView.Browse },
                { tag: "settings", name: "settingsButton", kind: AppView.Settings }
            ];
        }
        function test_navigation(data) {
            store.goTo(AppView.Library, "");
            store.navigate(AppView.Show, "elsewhere");
            mouseClick(findChild(sidebar, data.name));
            compare(store.view.kind, data.kind);
            store.back();
            compare(store.view.kind, AppView.ListenNow);
        }

        function test_keyboardActivatesRows_data() {
            return [
                { tag: "return", key: Qt.Key_Return },
                { tag: "enter", key: Qt.Key_Enter }
            ];
        }
        function test_keyboardActivatesRows(data) {
            const row = findChild(sidebar, "nav-knowledge");
            row.forceActiveFocus(Qt.TabFocusReason);
            verify(row.visualFocus);
            keyClick(data.key);
            compare(store.view.kind, AppView.Knowledge);
            keyClick(Qt.Key_Tab);
            verify(!row.activeFocus, "Tab moves on");
        }

        function test_screenReaderNames() {
            compare(findChild(sidebar, "nav-browse").Accessible.name, "Browse");
            compare(findChild(sidebar, "settingsButton").Accessible.name, "Settings");
            compare(findChild(sidebar, "addShowButton").Accessible.name, "Add a show");
            addShow("a", 1, []);
            const list = findChild(sidebar, "showList");
            tryCompare(list, "count", 1);
            list.forceLayout();
            compare(list.itemAtIndex(0).Accessible.name, "Show a");
            compare(list.itemAtIndex(0).Accessible.role, Accessible.Button);
        }

        function test_showRowOpensTheShow() {
            addShow("a", 1, [3]);
            const list = findChild(sidebar, "showList");
            tryCompare(list, "count", 1);
            list.forceLayout();
            mouseClick(list.itemAtIndex(0));
            compare(store.view.kind, AppView.Show);
            compare(store.view.text, "a");
        }

        function test_everyEditGoesToTheStore() {
            const searches = [];
            const record = () => searches.push(store.search);
            store.searchChanged.connect(record);
            mouseClick(sidebar.searchField);
            keyClick(Qt.Key_A);
            keyClick(Qt.Key_Space);
            keyClick(Qt.Key_Backspace);
            keyClick(Qt.Key_Backspace);
            store.searchChanged.disconnect(record);
            compare(searches, ["a", "a ", "a", ""]);
        }

        function test_findShortcutFocusesTheField() {
            sidebar.forceActiveFocus();
            verify(!sidebar.searchField.activeFocus);
            keySequence(StandardKey.Find);
            verify(sidebar.searchField.activeFocus);
        }

        function test_order_data() {
            return [
                { tag: "newest episode first", shows: [["a", 1, [3]], ["b", 1, [5]]], order: "b,a" },
                { tag: "date added without episodes", shows: [["a", 1, [3]], ["b", 4, []]], order: "b,a" },
                { tag: "older episode after a later addition", shows: [["a", 1, [2, 3]], ["b", 2, []]],
                  order: "a,b" },
                // Equal dates keep the store's order: the newest added first, then the first added.
                { tag: "equal dates keep their order", shows: [["a", 5, [5]], ["b", 5, []], ["c", 2, [5]]],
                  order: "a,b,c" },
                { tag: "no date at all sorts last", shows: [["a", null, []], ["b", 1, []]], order: "b,a" }
            ];
        }
        function test_order(data) {
            data.shows.forEach(s => addShow(s[0], s[1], s[2]));
            compare(shownOrder(), data.order);
        }

        function test_newEpisodeMovesItsShowUp() {
            const a = addShow("a", 1, [3]);
            addShow("b", 1, [5]);
            compare(shownOrder(), "b,a");
            Fixture.addEpisode(a, "a_ep_new", day(9));
            tryVerify(() => shownOrder() === "a,b");
        }

        function test_emptyLibraryText() {
            const empty = findChild(sidebar, "noShowsText");
            verify(empty.visible);
            compare(empty.text, "No subscriptions yet.");
            addShow("a", 1, []);
            verify(!empty.visible);
        }

        function test_footer_data() {
            return [
                { tag: "no name", name: "", initial: "·", line: "Set your name" },
                { tag: "accented lower case", name: "émile", initial: "É", line: "émile" },
                { tag: "leading blank", name: " ada", initial: " ", line: " ada" }
            ];
        }
        function test_footer(data) {
            store.settings.userName = data.name;
            compare(findChild(sidebar, "avatarInitial").text, data.initial);
            compare(findChild(sidebar, "userNameText").text, data.line);
        }

        function test_labelsFollowTheLanguage() {
            L10n.setLanguageFromSetting("zh-Hans");
            compare(findChild(sidebar, "nav-listenNow").label, "现在收听");
            compare(findChild(sidebar, "userNameText").text, "设置你的名字");
            L10n.setLanguageFromSetting("en");
            compare(findChild(sidebar, "nav-listenNow").label, "Listen Now");
        }

        function test_activeRows() {
            const knowledge = findChild(sidebar, "nav-knowledge");
            const listen = findChild(sidebar, "nav-listenNow");
            verify(listen.active);
            verify(!knowledge.active);
            store.goTo(AppView.Knowledge, "");
            verify(knowledge.active);
            verify(!listen.active);
            store.goTo(AppView.Settings, "");
            for (const name of ["listenNow", "browse", "library", "knowledge"])
                verify(!findChild(sidebar, "nav-" + name).active, name);
        }

        function test_playingMarkFollowsPlayback() {
            addShow("a", 1, [3]);
            const episode = Fixture.addEpisode(addShow("b", 1, []), "b_ep_0", day(2));
            const list = findChild(sidebar, "showList");
            tryCompare(list, "count", 2);
            list.forceLayout();
            const rowA = list.itemAtIndex(0);
            const rowB = list.itemAtIndex(1);
            store.startPlaying(episode);
            verify(findChild(rowB, "playingMark").visible);
            verify(!findChild(rowA, "playingMark").visible);
            Fixture.player.pause();
            verify(!findChild(rowB, "playingMark").visible);
        }
    }
}
