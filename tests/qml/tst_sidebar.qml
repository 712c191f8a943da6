import QtQuick
import QtTest
import Tuvo

Item {
    width: 300
    height: 900

    FakeStore { id: store }
    FakeTaskCenter { id: tasks }
    ViewEnvironment {
        id: env
        store: store
        taskCenter: tasks
    }

    Sidebar {
        id: sidebar
        height: parent.height
        env: env
    }

    TestCase {
        name: "Sidebar"
        when: windowShown

        function day(n) { return new Date(Date.UTC(2026, 0, n)); }
        function show(id, addedDay, episodeDays) {
            return { id: id, title: "Show " + id, artworkUrl: "", addedAt: day(addedDay),
                     episodes: episodeDays.map((d, i) => ({ id: id + "_ep_" + i, pubDate: day(d) })) };
        }

        function init() {
            store.calls = [];
            store.view = store.make("listenNow", "");
            store.search = "";
            store.settings = Object.assign({}, store.settings, { userName: "" });
            store.player.currentEpisodeID = null;
            store.player.isPlaying = false;
            sidebar.shows = [];
        }

        function test_navigation_data() {
            return [
                { tag: "listen now", name: "nav-listenNow", call: "goTo:listenNow" },
                { tag: "browse", name: "nav-browse", call: "goTo:browse" },
                { tag: "library", name: "nav-library", call: "goTo:library" },
                { tag: "knowledge", name: "nav-knowledge", call: "goTo:knowledge" },
                { tag: "add", name: "addShowButton", call: "goTo:browse" },
                { tag: "settings", name: "settingsButton", call: "goTo:settings" }
            ];
        }
        function test_navigation(data) {
            mouseClick(findChild(sidebar, data.name));
            compare(store.calls, [data.call]);
        }

        function test_showRowOpensTheShow() {
            sidebar.shows = [show("a", 1, [3])];
            const list = findChild(sidebar, "showList");
            tryCompare(list, "count", 1);
            mouseClick(list.itemAtIndex(0));
            compare(store.calls, ["goTo:show:a"]);
        }

        function test_everyEditGoesToTheStore() {
            mouseClick(sidebar.searchField);
            keyClick(Qt.Key_A);
            keyClick(Qt.Key_Space);
            keyClick(Qt.Key_Backspace);
            keyClick(Qt.Key_Backspace);
            compare(store.calls, ["updateSearch:a", "updateSearch:a ", "updateSearch:a", "updateSearch:"]);
        }

        function test_findShortcutFocusesTheField() {
            sidebar.forceActiveFocus();
            verify(!sidebar.searchField.activeFocus);
            keySequence(StandardKey.Find);
            verify(sidebar.searchField.activeFocus);
        }

        function test_order_data() {
            return [
                { tag: "newest episode first", shows: [show("a", 1, [3]), show("b", 1, [5])], order: "b,a" },
                { tag: "date added without episodes", shows: [show("a", 1, [3]), show("b", 4, [])], order: "b,a" },
                { tag: "older episode after a later addition", shows: [show("a", 1, [2, 3]), show("b", 2, [])],
                  order: "a,b" },
                { tag: "equal dates keep their order", shows: [show("a", 1, [5]), show("b", 5, []), show("c", 2, [5])],
                  order: "a,b,c" },
                { tag: "no date at all sorts last", shows: [Object.assign(show("a", 1, []), { addedAt: new Date(NaN) }),
                                                           show("b", 1, [])], order: "b,a" }
            ];
        }
        function test_order(data) {
            compare(sidebar.sortedShows(data.shows).map(s => s.id).join(","), data.order);
        }

        function test_emptyLibraryText() {
            const list = findChild(sidebar, "showList");
            verify(list.headerItem.visible);
            compare(list.headerItem.text, "No subscriptions yet.");
            sidebar.shows = [show("a", 1, [])];
            verify(!list.headerItem.visible);
        }

        function test_footer_data() {
            return [
                { tag: "no name", name: "", initial: "·", line: "Set your name" },
                { tag: "accented lower case", name: "émile", initial: "É", line: "émile" },
                { tag: "leading blank", name: " ada", initial: " ", line: " ada" }
            ];
        }
        function test_footer(data) {
            store.settings = Object.assign({}, store.settings, { userName: data.name });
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
            store.view = store.make("knowledge", "");
            verify(knowledge.active);
            verify(!listen.active);
            store.view = store.make("settings", "");
            for (const kind of ["listenNow", "browse", "library", "knowledge"])
                verify(!findChild(sidebar, "nav-" + kind).active, kind);
        }

        function test_playingMarkFollowsPlayback() {
            sidebar.shows = [show("a", 1, [3]), show("b", 1, [2])];
            const list = findChild(sidebar, "showList");
            tryCompare(list, "count", 2);
            const rowA = list.itemAtIndex(0);
            const rowB = list.itemAtIndex(1);
            store.player.currentEpisodeID = "b_ep_0";
            verify(!findChild(rowB, "playingMark").visible);
            store.player.isPlaying = true;
            verify(findChild(rowB, "playingMark").visible);
            verify(!findChild(rowA, "playingMark").visible);
            store.player.isPlaying = false;
            verify(!findChild(rowB, "playingMark").visible);
        }
    }
}
