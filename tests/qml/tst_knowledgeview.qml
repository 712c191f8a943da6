import QtQuick
import QtTest
import Tuvo
import TuvoTest

Item {
    id: root
    width: 1300
    height: 1600

    TestEnvironment { id: testEnv }

    Component {
        id: pageComponent
        KnowledgeView {
            width: root.width
            height: root.height
            env: testEnv
        }
    }

    TestCase {
        id: test
        name: "KnowledgeView"
        when: windowShown

        readonly property AppStore store: Fixture.store
        property KnowledgeView page: null

        function day(n) { return new Date(Date.UTC(2025, 5, n)); }
        // Episodes of one show, the i-th analysed into lists[i], and the library rebuilt from them.
        function analyse(lists) {
            const show = Fixture.addShow("show_k", day(1), "Knowledge Show");
            const made = lists.map((names, i) => {
                const episode = Fixture.addEpisode(show, "show_k_ep_" + i, day(2 + i));
                episode.aiConcepts = names;
                return episode;
            });
            testEnv.modelContext.save();
            store.rebuildConcepts();
            return made;
        }
        function open() {
            page = createTemporaryObject(pageComponent, root);
            verify(page);
            wait(0); // the page's derived values follow the store on the next turn
            return page;
        }
        // An Anthropic key, and the provider answering every request with `definition`.
        function answerDefinitions(definition) {
            const settings = store.settings;
            settings.anthropicKey = "sk-test";
            store.saveSettings(settings);
            const text = JSON.stringify({ definition: definition });
            Fixture.serve("/v1/messages", JSON.stringify({ content: [{ type: "text", text: text }] }));
        }
        function nodeCentre(galaxy, name) {
            const map = galaxy.map;
            const index = map.index(map.rowOf(name), 0);
            return galaxy.canvas.contentItem.mapToItem(galaxy, map.data(index, GalaxyModel.NodeXRole),
                                                       map.data(index, GalaxyModel.NodeYRole));
        }

        function init() {
            failOnWarning(/./);
            Fixture.reset();
        }

        function test_anEmptyLibraryShowsOnlyTheWayToTheLibrary() {
            Fixture.addShow("show_h", day(1));
            open();
            verify(findChild(page, "emptyState").visible);
            // Highlights may exist; without concepts there are no figures and no cards.
            verify(!findChild(page, "statistics").visible);
            verify(!findChild(page, "conceptRow").visible);
            verify(!findChild(page, "cardRow").visible);
            mouseClick(findChild(page, "openLibrary"));
            compare(store.view.kind, AppView.Library);
        }

        function test_selectionOpensTheDrawerHidesTheLegendAndSurvivesTheModeSwitch() {
            analyse([["Sleep", "Perception"], ["Sleep"]]);
            open();
            const galaxy = findChild(page, "galaxy");
            compare(galaxy.map.rowCount(), 2);
            verify(findChild(page, "legend").visible);
            compare(page.summary.visibleClusters, ["Mind", "Body"]);

            const sleep = nodeCentre(galaxy, "Sleep");
            mouseClick(galaxy, sleep.x, sleep.y);
            compare(page.selected, "Sleep");
            tryVerify(() => findChild(page, "drawer") !== null);
            verify(!findChild(page, "legend").visible);
            mouseClick(galaxy, 2, galaxy.height - 2); // empty canvas keeps the selection
            compare(page.selected, "Sleep");

            page.mode = "timeline";
            verify(findChild(page, "timeline"));
            verify(findChild(page, "drawer"));
            mouseClick(findChild(page, "closeDrawer"));
            compare(page.selected, "");
            verify(findChild(page, "legend").visible);
        }

        function contains(outer, item) {
            for (let p = item; p; p = p.parent)
                if (p === outer)
                    return true;
            return false;
        }
        // The concepts are one Tab stop: from the control before them Tab lands on the current one, and
        // the next Tab leaves them.
        function tabIntoTheConcepts(view) {
            const first = view.markAt(view.order[view.currentIndex]);
            first.nextItemInFocusChain(false).forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Tab);
            verify(first.activeFocus);
            keyClick(Qt.Key_Tab);
            verify(!contains(view, view.Window.activeFocusItem) || findChild(view, "zoomOut").activeFocus);
            keyClick(Qt.Key_Tab, Qt.ShiftModifier);
            verify(first.activeFocus);
        }

        function test_theMapWorksFromTheKeyboard() {
            analyse([["Sleep", "Perception", "Essays"]]);
            open();
            const galaxy = findChild(page, "galaxy");
            tabIntoTheConcepts(galaxy);
            // Each concept is a button named by it.
            for (let row = 0; row < 3; ++row)
                compare(galaxy.markAt(row).Accessible.name, galaxy.map.nameAt(row));
            keyClick(Qt.Key_Right);
            const second = galaxy.map.nameAt(1);
            verify(galaxy.markAt(1).activeFocus);
            keyClick(Qt.Key_Return);
            compare(page.selected, second);
            keyClick(Qt.Key_Enter);
            compare(page.selected, "");
            keyClick(Qt.Key_End);
            verify(galaxy.markAt(2).activeFocus);
            keyClick(Qt.Key_Down); // already the last
            verify(galaxy.markAt(2).activeFocus);
            keyClick(Qt.Key_Home);
            verify(galaxy.markAt(0).activeFocus);
            galaxy.markAt(0).Accessible.pressAction();
            compare(page.selected, galaxy.map.nameAt(0));
            // A click on a concept makes it the keyboard's: Tab comes back to it.
            const essays = nodeCentre(galaxy, galaxy.map.nameAt(2));
            mouseClick(galaxy, essays.x, essays.y);
            compare(page.selected, galaxy.map.nameAt(2));
            keyClick(Qt.Key_Tab);
            verify(findChild(galaxy, "zoomOut").activeFocus);
            keyClick(Qt.Key_Tab, Qt.ShiftModifier);
            verify(galaxy.markAt(2).activeFocus);

            compare(galaxy.map.percent, 100);
            keyClick(Qt.Key_Plus);
            compare(galaxy.map.percent, 120);
            keyClick(Qt.Key_0);
            compare(galaxy.map.percent, 100);

            // The zoom buttons take focus and answer Return and Enter.
            const zoomOut = findChild(galaxy, "zoomOut");
            zoomOut.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Enter);
            keyClick(Qt.Key_Return);
            compare(galaxy.map.percent, 60);
            keyClick(Qt.Key_Tab);
            verify(findChild(galaxy, "resetSpread").activeFocus);
            keyClick(Qt.Key_Return);
            compare(galaxy.map.percent, 100);
            compare(findChild(galaxy, "resetSpread").text, "100%");
            for (let i = 0; i < 12; ++i)
                galaxy.map.zoomIn();
            verify(!findChild(galaxy, "zoomIn").enabled);
            compare(galaxy.canvas.contentWidth, galaxy.width * 3);
        }

        function test_aTimelineDotSelectsItsConcept() {
            analyse([["Sleep"], ["Sleep", "Perception"]]);
            open();
            page.mode = "timeline";
            const timeline = findChild(page, "timeline");
            tryVerify(() => timeline.dots.rowCount() === 3);
            const dot = findChild(timeline, "dotLayer").children[0];
            mouseClick(dot);
            compare(page.selected, timeline.dots.conceptAt(0));
            mouseClick(dot);
            compare(page.selected, "");
            // The keys go left to right (the older episode's dot first, then the upper lane's), on from
            // the dot clicked last.
            compare(timeline.order, [2, 1, 0]);
            tabIntoTheConcepts(timeline);
            verify(timeline.markAt(0).activeFocus);
            compare(timeline.markAt(0).Accessible.name, "Sleep");
            keyClick(Qt.Key_Left);
            verify(timeline.markAt(1).activeFocus);
            keyClick(Qt.Key_Return);
            compare(page.selected, "Perception");
            keyClick(Qt.Key_Home);
            verify(timeline.markAt(2).activeFocus);
        }

        function test_cardsShowHighlightsAndInsights() {
            const episodes = analyse([["Sleep", "Sleep"], ["Perception"]]);
            open();
            compare(findChild(page, "highlights").count, 0);
            for (let i = 0; i < 7; ++i)
                store.saveHighlight(episodes[0], 10 + i, "Quote " + i);
            tryCompare(page.summary, "highlightCount", 7);
            const list = findChild(page, "highlights");
            compare(list.count, 6);
            mouseClick(list.itemAtIndex(0));
            compare(store.view.kind, AppView.Episode);
            compare(store.view.text, episodes[0].id);

            // Sleep is counted twice in one episode: it recurs; tapping the row opens it.
            const recurring = findChild(page, "insight-RECURRING:Sleep");
            verify(recurring);
            compare(recurring.text, "\"Sleep\" appears in 1 episode — your most-discussed idea right now.");
            recurring.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Return);
            compare(page.selected, "Sleep");
            mouseClick(findChild(page, "insight-GAP:"));
            compare(page.selected, "Sleep");
        }

        function test_theDrawerDefinesAConceptAndRegeneratesIt() {
            answerDefinitions("The state the brain rests in.");
            const asked = Fixture.requestCount("/v1/messages");
            analyse([["Sleep"]]);
            open();
            page.selected = "Sleep";
            const drawer = findChild(page, "drawer");
            verify(drawer);
            tryCompare(drawer.concept, "aiDefinition", "The state the brain rests in.");
            tryVerify(() => findChild(drawer, "definitionText").visible);
            compare(findChild(drawer, "definitionText").text, "The state the brain rests in.");
            compare(Fixture.requestCount("/v1/messages"), asked + 1);

            answerDefinitions("Rest, rewritten.");
            const regenerate = findChild(drawer, "regenerate");
            regenerate.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Return);
            tryCompare(drawer.concept, "aiDefinition", "Rest, rewritten.");
            compare(Fixture.requestCount("/v1/messages"), asked + 2);
        }

        function test_aFailedDefinitionOffersTryAgain() {
            const settings = store.settings;
            settings.anthropicKey = "sk-test";
            store.saveSettings(settings);
            Fixture.serve("/v1/messages", "busy", "text/plain", 503);
            analyse([["Sleep"]]);
            open();
            page.selected = "Sleep";
            const drawer = findChild(page, "drawer");
            tryVerify(() => findChild(drawer, "defineError").visible);
            verify(findChild(findChild(drawer, "defineError"), "failureMessage").text.indexOf("(503)") > 0);
            answerDefinitions("Back again.");
            mouseClick(findChild(drawer, "tryAgain"));
            verify(!findChild(drawer, "defineError").visible);
            tryCompare(drawer.concept, "aiDefinition", "Back again.");
        }
    }
}
