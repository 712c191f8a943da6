import QtQuick
import QtTest
import Tuvo
import TuvoTest

Item {
    id: top
    width: 1100
    height: 700

    TestEnvironment { id: env }

    PlayerDockView {
        id: dock
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        env: env
    }

    TestCase {
        name: "PlayerDock"
        when: windowShown

        readonly property AppStore store: Fixture.store
        readonly property AudioPlayerStore player: Fixture.player
        property Show show: null

        function init() {
            failOnWarning(/./); // a warning is a fault of the view under test
            Fixture.reset();
            show = Fixture.addShow("show_d", new Date(2026, 4, 1), "Dock Show");
        }

        function cleanup() {
            // Each is built the first time it opens.
            if (dock.queuePopover)
                dock.queuePopover.close();
            if (dock.ratePicker.menu)
                dock.ratePicker.menu.close();
        }

        // An episode playing at `at` seconds, its audio reporting `reported` seconds of length.
        function play(id, at, reported) {
            const episode = Fixture.addEpisode(show, id);
            store.startPlaying(episode);
            Fixture.landPlayer(at, reported === undefined ? episode.duration : reported);
            tryCompare(dock, "shown", true);
            return episode;
        }

        function child(name) {
            const found = findChild(dock, name);
            verify(found, name);
            return found;
        }

        function test_nothingLoadedTakesNoRoom() {
            compare(dock.shown, false);
            compare(dock.visible, false);
            compare(dock.implicitHeight, 0);
        }

        function test_showsTheLoadedEpisodePausedOrNot() {
            play("E1", 10);
            compare(child("episodeTitle").text, "Episode E1");
            compare(child("showTitle").text, "Dock Show");
            compare(child("playPauseIcon").name, "pause.fill");
            verify(dock.implicitHeight > 0);
            mouseClick(child("playPause"));
            verify(!player.isPlaying);
            compare(child("playPauseIcon").name, "play.fill");
            verify(dock.shown); // paused, still there
            mouseClick(child("playPause"));
            verify(player.isPlaying);
        }

        function test_unsubscribingTheShowStopsAndHides() {
            play("E1", 10);
            store.unsubscribe("show_d");
            compare(player.currentEpisodeID, "");
            verify(!player.isPlaying);
            tryCompare(dock, "shown", false);
            compare(dock.implicitHeight, 0);
        }

        function test_coverOpensTheEpisodePage() {
            play("E1", 10);
            mouseClick(child("coverMeta"));
            compare(store.view.kind, AppView.Episode);
            compare(store.view.text, "E1");
        }

        function test_skipsSeekFromTheTimeOfTheClick_data() {
            return [
                { tag: "back 15 at 10 asks for -5, lands at 0", button: "back15", at: 10, time: 0 },
                { tag: "back 5", button: "back5", at: 100, time: 95 },
                { tag: "forward 5", button: "forward5", at: 100, time: 105 },
                { tag: "forward 30", button: "forward30", at: 100, time: 130 }
            ];
        }
        function test_skipsSeekFromTheTimeOfTheClick(data) {
            play("E1", data.at);
            mouseClick(child(data.button));
            compare(player.currentTime, data.time);
        }

        function test_times_data() {
            return [
                { tag: "feed length unknown: the audio's", episodeDuration: 0, reported: 1800, at: 0.9,
                  elapsed: "0:00", total: "30:00", width: 44 },
                { tag: "an hour long", episodeDuration: 3600, reported: 0, at: 0,
                  elapsed: "00:00:00", total: "01:00:00", width: 64 },
                // Past the end of a short episode the hours still show.
                { tag: "past a short episode's end", episodeDuration: 1800, reported: 0, at: 3725,
                  elapsed: "1:02:05", total: "30:00", width: 44 },
                // The audio ends where it ends, whatever its feed says.
                { tag: "the feed says longer than the audio", episodeDuration: 3600, reported: 1800, at: 60,
                  elapsed: "1:00", total: "30:00", width: 44 }
            ];
        }
        function test_times(data) {
            const episode = Fixture.addEpisode(show, "E1");
            episode.duration = data.episodeDuration;
            Fixture.modelContext.save();
            store.startPlaying(episode);
            Fixture.landPlayer(data.at, data.reported);
            tryCompare(dock, "shown", true);
            compare(child("elapsed").text, data.elapsed);
            compare(child("total").text, data.total);
            tryCompare(child("elapsed"), "width", data.width);
            tryCompare(child("total"), "width", data.width);
        }

        function test_queueBadge_data() {
            return [
                { tag: "only the head", extra: 0, badge: false },
                { tag: "three entries", extra: 2, badge: true }
            ];
        }
        function test_queueBadge(data) {
            play("E1", 0);
            for (let i = 0; i < data.extra; ++i)
                store.enqueue(Fixture.addEpisode(show, "Q" + i), "manual", true);
            compare(child("queueBadge").visible, data.badge);
            if (data.badge)
                compare(child("queueBadgeText").text, String(data.extra));
        }

        function test_rateMenu() {
            play("E1", 0);
            const label = child("rateLabel");
            compare(label.text, "1×");
            compare(label.color.toString(), Tokens.inkPrimary.toString());
            mouseClick(dock.ratePicker);
            tryCompare(dock.ratePicker.menu, "opened", true);
            const menu = dock.ratePicker.menu;
            compare(menu.count, 8);
            // The presets, built as the menu first opens, are laid out on the next frame.
            tryVerify(() => menu.itemAt(3).y > 0);
            const checked = [];
            for (let i = 0; i < menu.count; ++i)
                if (menu.itemAt(i).current)
                    checked.push(menu.itemAt(i).text);
            compare(checked, ["1×"]);

            mouseClick(menu.itemAt(3)); // 1.5×
            compare(player.playbackRate, 1.5);
            compare(store.settings.playbackRate, 1.5);
            compare(label.text, "1.5×");
            compare(label.color.toString(), env.brandAccent.toString());

            // A stored rate that is no preset checks none.
            player.playbackRate = 1.1;
            for (let i = 0; i < menu.count; ++i)
                verify(!menu.itemAt(i).current);
        }

        function test_scrubberClickAndDrag() {
            const episode = play("E1", 100, 3600);
            episode.episodeDescription = "00:00 Intro\n15:00 The middle part\n45:00 Questions";
            Fixture.modelContext.save();
            const scrubber = dock.scrubber;
            tryCompare(scrubber.rules.dots, "length", 2);
            const w = scrubber.width;
            const chapterX = w * (900 / 3600);

            // A click 5 points from a chapter's dot commits the chapter's start, exactly.
            mouseClick(scrubber, chapterX + 5, scrubber.height / 2);
            compare(player.currentTime, 900);

            // A drag moves only the knob; the player seeks once, where the drag ends.
            const seeks = [];
            player.seeked.connect(t => seeks.push(t));
            const x = Math.round(w * 0.6);
            mousePress(scrubber, Math.round(w * 0.1), scrubber.height / 2);
            mouseMove(scrubber, x, scrubber.height / 2);
            compare(scrubber.dragRatio, x / w);
            compare(player.currentTime, 900);
            mouseRelease(scrubber, x, scrubber.height / 2);
            compare(seeks.length, 1);
            fuzzyCompare(player.currentTime, 3600 * x / w, 1e-9);
            compare(scrubber.dragRatio, -1);
        }

        function test_hoverTooltip() {
            const episode = play("E1", 0, 3600);
            episode.episodeDescription = "00:00 Intro\n15:00 The middle part\n45:00 Questions";
            Fixture.modelContext.save();
            store.saveHighlight(episode, 2700 + 2, "A line worth keeping");
            const scrubber = dock.scrubber;
            const tooltip = child("hoverTooltip");
            mouseMove(scrubber, scrubber.width * 0.5, scrubber.height / 2);
            tryCompare(tooltip, "visible", true);
            compare(child("tooltipLabel").text, "The middle part");
            compare(child("tooltipTime").text, "30:00");
            mouseMove(scrubber, scrubber.width * 0.75, scrubber.height / 2);
            compare(child("tooltipLabel").text, "\"A line worth keeping\"");
            mouseMove(top, 5, 5);
            tryCompare(tooltip, "visible", false);
        }

        // The saved place shows on the bar at once, before the audio has opened and told anything.
        function test_theKnobStartsAtTheSavedPlace() {
            const episode = Fixture.addEpisode(show, "E1"); // 600 s long, its feed says
            episode.position = 300;
            episode.played = 0.5;
            Fixture.modelContext.save();
            store.startPlaying(episode);
            tryCompare(dock, "shown", true);
            compare(child("elapsed").text, "5:00");
            compare(dock.scrubber.ratio, 0.5);
        }

        function test_theTooltipFollowsAnotherEpisodeUnderAStillPointer() {
            const first = play("E1", 0, 3600);
            first.episodeDescription = "00:00 Intro\n15:00 The middle part\n45:00 Questions";
            const next = Fixture.addEpisode(show, "E2");
            next.episodeDescription = "00:00 Cold open\n20:00 Another story, at length";
            Fixture.modelContext.save();
            const scrubber = dock.scrubber;
            mouseMove(scrubber, scrubber.width * 0.5, scrubber.height / 2);
            tryCompare(child("hoverTooltip"), "visible", true);
            compare(child("tooltipLabel").text, "The middle part");
            // Another episode starts while the pointer rests on the bar.
            store.startPlaying(next);
            Fixture.landPlayer(0, 3600);
            compare(child("episodeTitle").text, "Episode E2");
            compare(child("tooltipLabel").text, "Another story, at length");
            compare(child("tooltipTime").text, "30:00");
        }

        function test_anEpisodeThatCannotBePlayedKeepsThePausedOne() {
            const paused = play("E1", 42);
            mouseClick(child("playPause"));
            const broken = Fixture.addEpisode(show, "E2");
            store.startPlaying(broken);
            compare(child("episodeTitle").text, "Episode E2");
            Fixture.failPlayer("HTTP error 404 Not Found");
            compare(player.currentEpisodeID, "E1");
            compare(dock.shown, true);
            compare(child("episodeTitle").text, "Episode E1");
            compare(child("playPauseIcon").name, "play.fill");
            compare(child("elapsed").text, "0:42");
            compare(Fixture.toasts().slice(-1), ["The audio could not be played."]);
            // The one that plays heads the queue again; the broken one waits behind it, marked.
            compare(env.queue.episodeIds, ["E1", "E2"]);
            verify(player.hasFailed("E2"));
            Fixture.landPlayer(42, 600);
            mouseClick(child("playPause"));
            verify(player.isPlaying);
            compare(paused.id, player.currentEpisodeID);
        }
    }
}
