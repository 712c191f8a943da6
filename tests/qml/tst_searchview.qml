import QtQuick
import QtTest
import Tuvo
import TuvoTest

Item {
    id: root
    width: 1200
    height: 1400

    TestEnvironment { id: testEnv }

    Component {
        id: searchPage
        SearchView {
            anchors.fill: parent
            env: testEnv
        }
    }

    TestCase {
        name: "SearchView"
        when: windowShown

        readonly property AppStore store: Fixture.store

        function day(n) { return new Date(Date.UTC(2026, 0, n)); }

        function init() {
            failOnWarning(/./);
            Fixture.reset();
        }

        // A show whose host says "notebook", an episode whose title does, and a transcript line and a
        // highlight saying it in the episode of another show.
        function seed() {
            const craft = Fixture.addShow("show_craft", day(1), "Slow Craft");
            craft.host = "The Notebook Keeper";
            const field = Fixture.addShow("show_field", day(2), "Deep Field");
            const kept = Fixture.addEpisode(craft, "ep_kept", day(3));
            kept.title = "Keeping a notebook";
            const other = Fixture.addEpisode(field, "ep_other", day(4));
            other.title = "Other things";
            other.episodeDescription = "<p>Nothing about <span class=\"notebook\">it</span></p>";
            Fixture.modelContext.save();
            store.saveHighlight(other, 12, "Every mistake goes into the Notebook.");
            Fixture.addTranscriptLine(other, 24, "I keep a notebook by the bench.", "Speaker 1");
        }

        function test_sectionsAndCounts() {
            seed();
            const page = createTemporaryObject(searchPage, root, { query: " notebook " });
            compare(findChild(page, "searchHeading").text, "\" notebook \"");
            tryCompare(findChild(page, "searchTotal"), "text", "4 local results");
            compare(findChild(page, "matchedShows").count, 1);
            compare(findChild(page, "matchedEpisodes").count, 1);
            compare(findChild(page, "matchedHighlights").count, 1);
            compare(findChild(page, "matchedLines").count, 1);
            verify(!findChild(page, "searchEmpty").visible);

            // A line opens its episode.
            mouseClick(findChild(page, "matchedLines").itemAtIndex(0));
            compare(store.view.kind, AppView.Episode);
            compare(store.view.text, "ep_other");
        }

        function test_nothingFound() {
            seed();
            const page = createTemporaryObject(searchPage, root, { query: "span" });
            compare(findChild(page, "searchTotal").text, "0 local results");
            verify(findChild(page, "searchEmpty").visible);
        }

        function test_theCallToActionReachesTheBrowsePage() {
            const page = createTemporaryObject(searchPage, root, { query: "deep work" });
            mouseClick(findChild(page, "directoryCallToAction"));
            compare(store.view.kind, AppView.Browse);
            compare(store.takePendingSearch(), "deep work");
        }

        function test_aNewTextIsSearchedOnceItStands() {
            seed();
            const page = createTemporaryObject(searchPage, root, { query: "slow" });
            compare(findChild(page, "matchedShows").count, 1);
            page.query = "deep";
            compare(findChild(page, "searchHeading").text, "\"deep\"");
            compare(findChild(page, "matchedShows").count, 1);
            wait(400);
            compare(findChild(page, "matchedShows").count, 1);
            compare(findChild(page, "matchedShows").itemAtIndex(0).record.id, "show_field");
        }
    }
}
