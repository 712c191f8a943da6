import QtQuick
import QtTest
import Tuvo

Item {
    id: top
    width: 1440
    height: 920

    FakeStore { id: store }
    FakeUpdater { id: updater }

    ContentView {
        id: content
        anchors.fill: parent
        store: store
        updater: updater
    }

    TestCase {
        name: "ContentView"
        when: windowShown

        function init() {
            store.view = store.make("listenNow", "");
            store.toasts = [];
            store.settings = { accentHex: "#d06a3a", bloomStrength: 0.85, showSecondaryBloom: true,
                               appLanguage: "en", userName: "" };
            updater.hasUpdate = false;
            updater.downloads = 0;
            updater.skips = 0;
        }

        function test_identity_data() {
            return [
                { tag: "show", view: store.make("show", "show_1"), id: "show-show_1" },
                { tag: "episode", view: store.make("episode", "show_1_ep_2"), id: "episode-show_1_ep_2" },
                { tag: "search", view: store.make("search", "deep work"), id: "search" },
                { tag: "listenNow", view: store.make("listenNow", ""), id: "listen-now" },
                { tag: "browse", view: store.make("browse", ""), id: "browse" },
                { tag: "library", view: store.make("library", ""), id: "library" },
                { tag: "knowledge", view: store.make("knowledge", ""), id: "knowledge" },
                { tag: "settings", view: store.make("settings", ""), id: "settings" }
            ];
        }
        function test_identity(data) {
            store.view = data.view;
            compare(content.viewIdentifier, data.id);
        }

        function test_searchTextKeepsThePage() {
            store.view = store.make("search", "a");
            tryVerify(() => content.page && content.page.title === "Search");
            const page = content.page;
            store.view = store.make("search", "ab");
            store.view = store.make("search", "abc");
            wait(50);
            verify(content.page === page, "typing rebuilt the search page");
        }

        function test_newEpisodeMakesANewPage() {
            store.view = store.make("episode", "e1");
            tryVerify(() => content.viewIdentifier === "episode-e1" && content.page);
            const first = content.page;
            store.view = store.make("episode", "e1");
            wait(50);
            verify(content.page === first, "the same episode rebuilt its page");
            store.view = store.make("episode", "e2");
            tryVerify(() => content.page !== first);
        }

        function test_builtPagesReceiveTheirArgument() {
            const saved = content.pages;
            content.pages = Object.assign({}, saved, {
                search: { url: Qt.resolvedUrl("StubPage.qml"), title: "Search", argument: "query" },
                episode: { url: Qt.resolvedUrl("StubPage.qml"), title: "Episode", argument: "episodeId" }
            });
            store.view = store.make("search", "no");
            tryVerify(() => content.page && content.page.query === "no");
            const page = content.page;
            verify(page.env === content.environment);
            store.view = store.make("search", "notebook");
            compare(content.page, page);
            compare(page.query, "notebook");
            store.view = store.make("episode", "e7");
            tryVerify(() => content.page !== page && content.page.episodeId === "e7");
            content.pages = saved;
        }

        function test_emptyPageShowsItsTitle() {
            store.view = store.make("knowledge", "");
            tryCompare(content.page, "title", "Knowledge");
            store.settings = Object.assign({}, store.settings, { appLanguage: "zh-Hans" });
            store.view = store.make("listenNow", "");
            tryCompare(content.page, "title", "现在收听");
        }

        function test_toasts() {
            const stack = findChild(content, "toastStack");
            compare(stack.height, 0);
            store.toasts = [{ id: "1", message: "Subscribed" }, { id: "2", message: "Highlight saved" },
                            { id: "3", message: "Transcribed · 12 lines" }];
            tryVerify(() => stack.children.length === 4); // three rows and the repeater
            const rows = Array.from(stack.children).filter(c => c.modelData !== undefined);
            rows.sort((a, b) => a.y - b.y);
            tryVerify(() => rows[1].y - (rows[0].y + rows[0].height) === 8);
            compare(rows[0].modelData.message, "Subscribed");
            compare(rows[2].modelData.message, "Transcribed · 12 lines");
            const bottom = stack.mapToItem(top, 0, stack.height).y;
            compare(bottom, top.height - 100);
            store.toasts = [];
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
            updater.offer("1.2.0", "Faster search.");
            let alert = openAlert();
            compare(chip.version, "1.2.0");
            compare(findChild(alert.contentItem, "updateMessage").text, "Tuvo 1.2.0\n\nFaster search.");

            mouseClick(findChild(alert.contentItem, "downloadButton"));
            tryCompare(alert, "opened", false);
            compare(updater.downloads, 1);
            verify(!content.showingUpdateAlert);
            verify(chip.visible, "the offer stays after Download");

            alert = openAlert();
            mouseClick(findChild(alert.contentItem, "laterButton"));
            tryCompare(alert, "opened", false);
            compare(updater.downloads, 1);
            compare(updater.skips, 0);
            verify(chip.visible, "the offer stays after Later");

            alert = openAlert();
            mouseClick(findChild(alert.contentItem, "skipButton"));
            tryCompare(alert, "opened", false);
            compare(updater.skips, 1);
            tryCompare(chip, "visible", false);
        }

        function test_updateTextsFollowTheLanguage() {
            updater.offer("2.0", "");
            store.settings = Object.assign({}, store.settings, { appLanguage: "zh-Hans" });
            const chip = findChild(content, "updateChip");
            tryCompare(chip, "availableText", "可下载");
            const alert = openAlert();
            compare(findChild(alert.contentItem, "updateMessage").text, "Tuvo 2.0");
            compare(findChild(alert.contentItem, "laterButton").text, "稍后");
            mouseClick(findChild(alert.contentItem, "laterButton"));
            tryCompare(alert, "opened", false);
            store.settings = Object.assign({}, store.settings, { appLanguage: "en" });
        }
    }
}
