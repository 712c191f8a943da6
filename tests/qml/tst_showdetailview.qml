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
        id: showPage
        ShowDetailView {
            anchors.fill: parent
            env: testEnv
        }
    }

    ShowsModel {
        id: shows
        context: Fixture.modelContext
    }

    TestCase {
        name: "ShowDetailView"
        when: windowShown

        readonly property AppStore store: Fixture.store
        property Show craft

        function day(n) { return new Date(Date.UTC(2026, 0, n)); }

        function init() {
            failOnWarning(/./);
            Fixture.reset();
            craft = Fixture.addShow("show_craft", day(1), "Slow Craft");
        }

        function child(page, name) {
            const found = findChild(page, name);
            verify(found, name);
            return found;
        }
        function open(showId) {
            store.navigate(AppView.Library);
            store.navigate(AppView.Show, showId);
            const page = createTemporaryObject(showPage, root, { showId: showId });
            waitForRendering(page);
            return page;
        }

        function test_notFound() {
            const page = open("show_gone");
            verify(child(page, "notFound").visible);
            verify(!child(page, "headerCard").visible);
            compare(child(page, "episodeList").count, 0);

            // A show removed while its page is open reads as not found.
            Fixture.addEpisode(craft, "ep_a", day(2));
            const open_ = open("show_craft");
            compare(child(open_, "episodeList").count, 1);
            store.unsubscribe("show_craft");
            tryCompare(child(open_, "notFound"), "visible", true);
            compare(child(open_, "episodeList").count, 0);
        }

        // The last played episode resumes or replays; without one, the newest plays.
        function test_playLabel_data() {
            return [
                { tag: "latest", played: [0, 0], playedAt: [false, false], label: "Play latest", target: "ep_new" },
                { tag: "resume", played: [0.5, 0.25], playedAt: [true, false], label: "Resume · " + Fmt.time(300), target: "ep_old" },
                { tag: "replay at 0.99", played: [0.99, 0], playedAt: [true, false], label: "Replay", target: "ep_old" },
                { tag: "resume below 0.99", played: [0.98, 0], playedAt: [true, false], label: "Resume · " + Fmt.time(12), target: "ep_old" },
            ];
        }
        function test_playLabel(data) {
            const episodes = [Fixture.addEpisode(craft, "ep_old", day(2)), Fixture.addEpisode(craft, "ep_new", day(3))];
            for (let i = 0; i < 2; ++i) {
                episodes[i].played = data.played[i];
                if (data.playedAt[i])
                    episodes[i].lastPlayedAt = day(10);
            }
            Fixture.modelContext.save();
            const page = open("show_craft");
            const play = child(page, "playButton");
            compare(play.text, data.label);

            mouseClick(play);
            compare(Fixture.player.currentEpisodeID, data.target);
            Fixture.landPlayer(0, 600);
            tryCompare(play, "text", "Pause");
            mouseClick(play);
            tryVerify(() => play.text !== "Pause");
        }

        function test_unsubscribeAsksFirst() {
            const episode = Fixture.addEpisode(craft, "ep_a", day(2));
            store.startPlaying(episode);
            Fixture.landPlayer(10, 600);
            const page = open("show_craft");
            const confirmation = page.confirmation;

            mouseClick(child(page, "unsubscribeButton"));
            tryCompare(confirmation, "opened", true);
            mouseClick(child(confirmation.contentItem, "cancelButton"));
            tryCompare(confirmation, "visible", false);
            compare(shows.count, 1);

            // Escape closes it too, and leaves the show.
            child(page, "unsubscribeButton").forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Return);
            tryCompare(confirmation, "opened", true);
            keyClick(Qt.Key_Escape);
            tryCompare(confirmation, "visible", false);
            compare(shows.count, 1);
            compare(store.view.kind, AppView.Show);

            mouseClick(child(page, "unsubscribeButton"));
            tryCompare(confirmation, "opened", true);
            mouseClick(child(confirmation.contentItem, "confirmButton"));
            compare(shows.count, 0);
            compare(store.view.kind, AppView.Library);
            compare(Fixture.toasts().slice(-1)[0], "Unsubscribed");
            // The loaded episode's show is gone, so the player stops.
            tryCompare(Fixture.player, "currentEpisodeID", "");
        }

        function test_backChip() {
            const page = open("show_craft");
            const chip = child(page, "backChip");
            compare(chip.text, "Back to Library");
            mouseClick(chip);
            compare(store.view.kind, AppView.Library);

            store.navigate(AppView.Show, "show_craft");
            chip.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Return);
            compare(store.view.kind, AppView.Library);
        }
    }
}
