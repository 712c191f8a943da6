import QtQuick
import QtTest
import Tuvo
import TuvoTest

Item {
    id: top
    width: 1440
    height: 920

    ContentView {
        id: content
        anchors.fill: parent
        store: Fixture.store
        updater: Fixture.updater
        downloads: Fixture.downloads
        transcribes: Fixture.transcribes
        taskCenter: Fixture.taskCenter
        modelContext: Fixture.modelContext
    }

    TestCase {
        name: "ContentView"
        when: windowShown

        readonly property AppStore store: Fixture.store

        function init() {
            failOnWarning(/./); // a warning is a fault of the view under test
            // The page the test before left may still be leaving, and a request of its own that fails
            // meanwhile (the Browse page's chart) toasts: it goes before the reset takes the toasts away.
            tryVerify(() => !findChild(content, "pageStack").busy, 10000, "the page of the test before has gone");
            Fixture.reset();
        }

        function setLanguage(code) {
            store.settings.appLanguage = code;
        }

        function test_identity_data() {
            return [
                { tag: "show", kind: AppView.Show, text: "show_1", id: "show-show_1" },
                { tag: "episode", kind: AppView.Episode, text: "show_1_ep_2", id: "episode-show_1_ep_2" },
                { tag: "search", kind: AppView.Search, text: "deep work", id: "search" },
                { tag: "listenNow", kind: AppView.ListenNow, text: "", id: "listen-now" },
                { tag: "browse", kind: AppView.Browse, text: "", id: "browse" },
                { tag: "library", kind: AppView.Library, text: "", id: "library" },
                { tag: "knowledge", kind: AppView.Knowledge, text: "", id: "knowledge" },
                { tag: "settings", kind: AppView.Settings, text: "", id: "settings" }
            ];
        }
        function test_identity(data) {
            store.goTo(data.kind, data.text);
            compare(content.viewIdentifier, data.id);
        }

        function test_searchTextKeepsThePage() {
            store.goTo(AppView.Search, "a");
            tryVerify(() => content.page && content.page.query === "a");
            const page = content.page;
            store.goTo(AppView.Search, "ab");
            store.goTo(AppView.Search, "abc");
            wait(50);
            verify(content.page === page, "typing rebuilt the search page");
            compare(page.query, "abc");
        }

        function test_newEpisodeMakesANewPage() {
            store.goTo(AppView.Episode, "e1");
            tryVerify(() => content.viewIdentifier === "episode-e1" && content.page);
            const first = content.page;
            store.goTo(AppView.Episode, "e1");
            wait(50);
            verify(content.page === first, "the same episode rebuilt its page");
            store.goTo(AppView.Episode, "e2");
            tryVerify(() => content.page !== first);
        }

        function test_builtPagesReceiveTheirArgument() {
            failOnWarning(/Cannot assign|Required property/);
            const saved = content.pages;
            const stub = Qt.resolvedUrl("StubPage.qml");
            content.pages = Object.assign({}, saved, {
                [AppView.Search]: Object.assign({}, saved[AppView.Search], { url: stub }),
                [AppView.Episode]: Object.assign({}, saved[AppView.Episode], { url: stub })
            });
            store.goTo(AppView.Search, "no");
            tryVerify(() => content.page && content.page.query === "no");
            const page = content.page;
            verify(page.env === content.environment);
            store.goTo(AppView.Search, "notebook");
            compare(content.page, page);
            compare(page.query, "notebook");
            store.goTo(AppView.Episode, "e7");
            tryVerify(() => content.page !== page && content.page.episodeId === "e7");
            content.pages = saved;
        }

        function test_emptyPageShowsItsTitle() {
            // Destinations whose page is not built yet; made so here, whatever the window registers.
            const saved = content.pages;
            content.pages = Object.assign({}, saved, {
                [AppView.Knowledge]: Object.assign({}, saved[AppView.Knowledge], { url: "" }),
                [AppView.ListenNow]: Object.assign({}, saved[AppView.ListenNow], { url: "" })
            });
            store.goTo(AppView.Knowledge, "");
            tryCompare(content.page, "title", "Knowledge");
            store.goTo(AppView.ListenNow, "");
            tryCompare(content.page, "title", "Listen Now");
            store.goTo(AppView.Knowledge, "");
            tryCompare(content.page, "title", "Knowledge");
            setLanguage("zh-Hans");
            compare(content.page.title, "知识");
            store.goTo(AppView.ListenNow, "");
            tryCompare(content.page, "title", "现在收听");
            setLanguage("en");
            content.pages = saved;
        }

        function isWithin(item, outer) {
            for (let p = item; p; p = p.parent)
                if (p === outer)
                    return true;
            return false;
        }
        // A page opens at its top, wherever its first control lies: below a queue of thousands, scrolling
        // to that control would build every row on the way (start-up took half a minute so).
        function test_pageOpensAtItsTop() {
            const craft = Fixture.addShow("show_craft", new Date(Date.UTC(2026, 0, 1)), "Slow Craft");
            Fixture.queueEpisodes(craft, "q", 5000);
            store.goTo(AppView.Library, "");
            tryVerify(() => content.viewIdentifier === "library");
            store.goTo(AppView.ListenNow, "");
            // The page's first control takes the focus (today the featured episode's, above the rows).
            tryVerify(() => content.page && findChild(content.page, "upNextList") && content.page.Window.activeFocusItem
                            && isWithin(content.page.Window.activeFocusItem, content.page));
            const list = findChild(content.page, "upNextList");
            waitForRendering(content.page);
            compare(list.contentY, list.originY - list.topMargin);
            const built = Array.from(list.contentItem.children).filter(c => c.isFirst !== undefined && c.index >= 0);
            verify(built.length < 40, built.length);
        }

        // Scrolled out above a long list, the Library heading is not drawn; Shift+Tab from a row still
        // reaches its tabs, and brings them back into sight.
        function test_aHeadingScrolledOutIsReachedByShiftTab() {
            const craft = Fixture.addShow("show_craft", new Date(Date.UTC(2026, 0, 1)), "Slow Craft");
            Fixture.queueEpisodes(craft, "q", 300);
            store.goTo(AppView.Library, "");
            // Past the page stack's move, with the page it left gone from the focus chain.
            tryVerify(() => content.viewIdentifier === "library" && content.page && !findChild(content, "pageStack").busy);
            const page = content.page;
            page.tab = LibraryEpisodesModel.Episodes;
            const list = findChild(page, "episodeList");
            tryVerify(() => list.count === 300);
            list.positionViewAtEnd();
            tryVerify(() => list.heading.opacity === 0);
            const row = list.itemAtIndex(list.indexAt(100, list.contentY + list.height / 2));
            verify(row);
            row.forceActiveFocus(Qt.TabFocusReason);
            const tabs = findChild(list.heading, "libraryTabs");
            for (let i = 0; i < 10 && !isWithin(content.Window.activeFocusItem, tabs); ++i)
                keyClick(Qt.Key_Backtab);
            verify(isWithin(content.Window.activeFocusItem, tabs), String(content.Window.activeFocusItem));
            tryVerify(() => list.heading.opacity === 1);
            const shown = tabs.mapToItem(list, 0, 0);
            verify(shown.y >= 0 && shown.y + tabs.height <= list.height, shown.y);

            // The rows going meanwhile leave the note under the tabs, laid out without a binding loop.
            store.unsubscribe("show_craft");
            const note = findChild(list.heading, "noEpisodes");
            tryVerify(() => list.count === 0 && note.visible && note.y > tabs.y
                            && list.topMargin === 8 + list.heading.height, 5000, "the note is laid out");
        }

        function test_toasts() {
            const stack = findChild(content, "toastStack");
            compare(stack.height, 0);
            store.toast("Subscribed");
            store.toast("Highlight saved");
            store.toast("Transcribed · 12 lines");
            tryVerify(() => stack.children.length === 4); // three rows and the repeater
            const rows = Array.from(stack.children).filter(c => c.message !== undefined);
            rows.sort((a, b) => a.y - b.y);
            tryVerify(() => rows[1].y - (rows[0].y + rows[0].height) === 8);
            compare(rows[0].message, "Subscribed");
            compare(rows[2].message, "Transcribed · 12 lines");
            const bottom = stack.mapToItem(top, 0, stack.height).y;
            compare(bottom, top.height - 100);
            Fixture.advance(3000); // a toast shows for three seconds
            tryCompare(stack, "height", 0);
        }

        // A refresh while offline: one failure toast per show, in a burst.
        function test_manyToastsShowTheNewestAndKeepTheirRows() {
            const stack = findChild(content, "toastStack");
            const shown = () => Array.from(stack.children).filter(c => c.message !== undefined && c.visible)
                                     .sort((a, b) => a.y - b.y);
            store.toast("Refresh failed: 1");
            tryCompare(shown(), "length", 1);
            const first = shown()[0];
            for (let i = 2; i <= 30; ++i)
                store.toast("Refresh failed: " + i);
            tryCompare(shown(), "length", 4);
            // Oldest first, as the store lists them (another page may add its own toast meanwhile).
            const newest = () => Fixture.toasts().slice(-4);
            verify(newest().includes("Refresh failed: 30"));
            tryVerify(() => String(shown().map(r => r.message)) === String(newest()));
            verify(stack.height < 300, stack.height);
            // The toasts already there are not built again for each new one.
            verify(Array.from(stack.children).includes(first));
            Fixture.advance(3000);
            tryCompare(stack, "height", 0);
        }

        function openAlert() {
            const chip = findChild(content, "updateChip");
            tryVerify(() => chip.visible && chip.opacity === 1);
            mouseClick(chip);
            const alert = findChild(content, "updateAlert");
            tryCompare(alert, "opened", true);
            return alert;
        }

        function test_updateAlert() {
            const chip = findChild(content, "updateChip");
            verify(!chip.visible);
            Fixture.offerUpdate("1.2.0", "Faster search.");
            let alert = openAlert();
            compare(chip.version, "1.2.0");
            compare(findChild(alert.contentItem, "updateMessage").text, "Tuvo 1.2.0\n\nFaster search.");

            mouseClick(findChild(alert.contentItem, "downloadButton"));
            tryCompare(alert, "opened", false);
            compare(Fixture.openedUrls, ["https://tuvo.example/get"]);
            verify(!content.showingUpdateAlert);
            verify(chip.visible, "the offer stays after Download");

            alert = openAlert();
            mouseClick(findChild(alert.contentItem, "laterButton"));
            tryCompare(alert, "opened", false);
            compare(Fixture.openedUrls.length, 1);
            verify(Fixture.updater.hasUpdate);
            verify(chip.visible, "the offer stays after Later");

            alert = openAlert();
            mouseClick(findChild(alert.contentItem, "skipButton"));
            tryCompare(alert, "opened", false);
            verify(!Fixture.updater.hasUpdate);
            tryCompare(chip, "visible", false);
        }

        function test_updateAlertFromTheKeyboard() {
            Fixture.offerUpdate("1.3.0");
            const chip = findChild(content, "updateChip");
            tryVerify(() => chip.visible && chip.opacity === 1);
            compare(chip.Accessible.name, "Tuvo 1.3.0 available");
            chip.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Return);
            const alert = findChild(content, "updateAlert");
            tryCompare(alert, "opened", true);
            keyClick(Qt.Key_Escape);
            tryCompare(alert, "opened", false);
            verify(Fixture.updater.hasUpdate, "Escape only closes");
            tryVerify(() => chip.activeFocus, 1000, "the focus goes back to the chip");
        }

        // A popup that closes gives the focus back to the control that opened it, or else to the page.
        function test_aClosedPopupGivesTheFocusBack() {
            const show = Fixture.addShow("show_p", new Date(2026, 4, 1), "Popup Show");
            store.startPlaying(Fixture.addEpisode(show, "show_p_ep_1"));
            const dock = findChild(content, "playerDock");
            tryCompare(dock, "shown", true);
            dock.queueButton.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Return);
            tryCompare(dock.queuePopover, "opened", true);
            verify(!dock.queueButton.activeFocus);
            keyClick(Qt.Key_Escape);
            tryCompare(dock.queuePopover, "visible", false);
            tryVerify(() => dock.queueButton.activeFocus, 1000, "the focus goes back to the queue button");

            // Once the button is gone with the dock (the player let go of its episode), to the page.
            keyClick(Qt.Key_Return);
            tryCompare(dock.queuePopover, "opened", true);
            store.player.teardown();
            tryCompare(dock, "visible", false);
            dock.queuePopover.close();
            tryVerify(() => {
                for (let p = content.Window.activeFocusItem; p; p = p.parent)
                    if (p === content.page)
                        return true;
                return false;
            }, 1000, "the focus goes to the page");
        }

        function test_updateTextsFollowTheLanguage() {
            Fixture.offerUpdate("2.0");
            setLanguage("zh-Hans");
            const chip = findChild(content, "updateChip");
            tryCompare(chip, "availableText", "可下载");
            const alert = openAlert();
            compare(findChild(alert.contentItem, "updateMessage").text, "Tuvo 2.0");
            compare(findChild(alert.contentItem, "laterButton").text, "稍后");
            mouseClick(findChild(alert.contentItem, "laterButton"));
            tryCompare(alert, "opened", false);
            setLanguage("en");
        }
    }
}
