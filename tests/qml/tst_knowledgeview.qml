import QtQuick
import QtTest
import Tuvo
import TuvoTest

Item {
    id: root
    width: 1300
    height: 1400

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
        // Episodes of one show, each analysed into the concept names given, and the library rebuilt.
        function analyse(lists) {
            const show = Fixture.addShow("show_k", day(1), "Knowledge Show");
            lists.forEach((names, i) => {
                const episode = Fixture.addEpisode(show, "show_k_ep_" + i, day(2 + i));
                episode.aiConcepts = names;
            });
            testEnv.modelContext.save();
            store.rebuildConcepts();
        }
        function open() {
            page = createTemporaryObject(pageComponent, root);
            verify(page);
            return page;
        }
        function settle() {
            wait(0); // the page's derived values follow a save on the next turn
        }

        function init() {
            failOnWarning(/./);
            Fixture.reset();
        }

        function test_probe() {
            for (const f of ["Timeline", "Galaxy", "HighlightsCard", "InsightsCard", "ClusterLegend"]) {
                const c = Qt.createComponent("qrc:/Tuvo/Views/Knowledge/" + f + ".qml");
                console.log(f, c.status, c.errorString());
            }
        }
        function test_anEmptyLibraryShowsOnlyTheWayToTheLibrary() {
            open();
            verify(findChild(page, "emptyState").visible);
            verify(!findChild(page, "modeSwitch").visible || findChild(page, "modeSwitch").width === 0
                   || !findChild(page, "modeSwitch").parent.visible);
            mouseClick(findChild(page, "openLibrary"));
            compare(store.view.kind, AppView.Library);
        }

        function test_selectingOpensTheDrawerAndHidesTheLegend() {
            analyse([["Sleep", "Perception"], ["Sleep"]]);
            open();
            settle();
            const galaxy = findChild(page, "galaxy");
            verify(galaxy);
            compare(galaxy.map.rowCount(), 2);
            verify(findChild(page, "legend").visible);
            console.log("A");
            page.selected = "Sleep";
            console.log("B");
            tryVerify(() => findChild(page, "drawer") !== null);
            verify(!findChild(page, "legend").visible);
            // The mode switch keeps the drawer open.
            console.log("C");
            page.mode = "timeline";
            console.log("D");
            verify(findChild(page, "timeline"));
            verify(findChild(page, "drawer"));
            mouseClick(findChild(page, "closeDrawer"));
            compare(page.selected, "");
            verify(findChild(page, "legend").visible);
        }
    }
}
