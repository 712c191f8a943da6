import QtQuick
import QtTest
import Tuvo
import TuvoTest

Item {
    id: top
    width: 900
    height: 400

    TestEnvironment { id: env }

    property Episode episode: null

    EpisodeRow {
        id: row
        width: 860
        env: env
        episode: top.episode
    }

    JobRingIndicator {
        id: ring
        y: 120
        label: "Downloading"
    }

    JobBar {
        id: jobBar
        y: 300
        width: 200
        accent: "#336699"
    }

    QueueIconButton {
        id: iconButton
        y: 160
        symbol: "plus"
        toolTip: "Add to queue"
        property int clicks: 0
        onClicked: clicks++
    }

    SectionHeader {
        id: header
        y: 200
        width: 600
        eyebrow: "Queue"
        title: "Up next"
        GhostSmallButtonStyle {
            id: headerAction
            text: "Clear queue"
        }
    }

    TestCase {
        name: "EpisodeRow"
        when: windowShown

        readonly property AppStore store: Fixture.store
        property Show show: null

        function init() {
            failOnWarning(/./); // a warning is a fault of the view under test
            Fixture.reset();
            L10n.setLanguageFromSetting("en");
            show = Fixture.addShow("show_row", new Date(Date.UTC(2026, 0, 1)), "Slow Craft");
            top.episode = Fixture.addEpisode(show, "show_row_ep_1", new Date(2026, 3, 7, 9, 0));
            top.episode.title = "Attention";
            Fixture.modelContext.save();
        }
        function cleanup() {
            env.downloads.cancel(top.episode.id);
            env.transcribes.cancel(top.episode.id);
            top.episode = null;
            L10n.setLanguageFromSetting("en");
        }
        function toastTexts() {
            return Fixture.toasts();
        }
        function xOf(name) {
            const item = findChild(row, name);
            return item.mapToItem(row, 0, 0).x;
        }

        function test_metaLine() {
            compare(findChild(row, "episodeTitle").text, "Attention");
            compare(findChild(row, "metaLine").text, "Slow Craft · Apr 7");
            row.showsShowName = false;
            compare(findChild(row, "metaLine").text, "Apr 7");
            row.showsShowName = true;
        }

        function test_anEpisodeWithoutAShowDrawsNothing() {
            verify(row.implicitHeight > 0);
            top.episode = Fixture.addEpisode(null, "orphan", new Date(2026, 3, 7));
            verify(!row.visible);
            compare(row.implicitHeight, 0);
        }

        function test_flagsShowInOrderBeforeTheLength() {
            verify(!findChild(row, "transcriptBadge").visible);
            verify(!findChild(row, "downloadedMark").visible);
            top.episode.transcribed = true;
            top.episode.downloaded = true;
            Fixture.modelContext.save();
            verify(findChild(row, "transcriptBadge").visible);
            compare(findChild(row, "transcriptBadge").text, "Transcript");
            // The layout places them on its next polish.
            tryVerify(() => xOf("transcriptBadge") < xOf("downloadedMark"));
            verify(xOf("downloadedMark") < xOf("queueButton"));
        }

        // An episode heard through says so, to the eye and to a screen reader; one begun does not.
        function test_playedThroughShows_data() {
            return [{ tag: "begun", played: 0.5, shown: false }, { tag: "nearly all", played: 0.99, shown: true },
                    { tag: "finished", played: 1, shown: true }];
        }
        function test_playedThroughShows(data) {
            verify(!findChild(row, "playedMark").visible);
            top.episode.played = data.played;
            compare(findChild(row, "playedMark").visible, data.shown);
            compare(row.Accessible.description.endsWith(" · Played"), data.shown);
            if (data.shown)
                tryVerify(() => xOf("playedMark") < xOf("queueButton"));
        }

        function test_queueToggleAndItsToasts() {
            const button = row.queueButton;
            compare(button.symbol, "plus");
            compare(button.toolTip, "Add to queue");
            mouseClick(button);
            compare(toastTexts(), ["Added to queue"]);
            tryCompare(button, "symbol", "checkmark");
            compare(button.toolTip, "Remove from queue");
            compare(store.view.kind, AppView.ListenNow, "the toggle does not open the episode");
            Fixture.advance(4000);
            mouseClick(button);
            compare(button.symbol, "plus");
            compare(toastTexts(), [], "removal says nothing");
        }

        function test_queueMenu_data() {
            return [
                { tag: "not queued", queued: false, items: ["playNextItem", "addToQueueItem"] },
                { tag: "queued", queued: true, items: ["playNextItem", "addToQueueItem", "removeItem"] }
            ];
        }
        function test_queueMenu(data) {
            if (data.queued)
                store.enqueue(top.episode, "manual", true);
            mouseClick(row.queueButton, 10, 10, Qt.RightButton);
            const menu = findChild(row.queueButton, "queueMenu");
            verify(menu);
            tryCompare(menu, "opened", true);
            const names = [];
            for (let i = 0; i < menu.count; ++i)
                if (menu.itemAt(i).objectName !== "")
                    names.push(menu.itemAt(i).objectName);
            compare(names, data.items);
            keyClick(Qt.Key_Escape);
            tryVerify(() => findChild(row.queueButton, "queueMenu") === null, 5000, "closed and gone");
        }

        function test_menuActions_data() {
            return [
                { tag: "play next", item: "playNextItem", queued: false, toast: "Playing next", after: true },
                { tag: "add when queued", item: "addToQueueItem", queued: true, toast: "Already in queue", after: true },
                { tag: "remove", item: "removeItem", queued: true, toast: null, after: false }
            ];
        }
        function test_menuActions(data) {
            if (data.queued)
                store.enqueue(top.episode, "manual", true);
            row.openQueueMenu();
            const menu = findChild(row.queueButton, "queueMenu");
            tryCompare(menu, "opened", true);
            const item = findChild(menu, data.item);
            mouseClick(item);
            compare(toastTexts(), data.toast === null ? [] : [data.toast]);
            tryCompare(row, "queued", data.after);
        }

        function test_playButtonTogglesWithoutOpeningTheEpisode() {
            compare(row.playButton.symbol, "play.fill");
            mouseClick(row.playButton);
            compare(store.view.kind, AppView.ListenNow);
            compare(Fixture.player.currentEpisodeID, top.episode.id);
            tryCompare(row.playButton, "symbol", "pause.fill");
            mouseClick(row.playButton);
            tryCompare(row.playButton, "symbol", "play.fill");
        }

        function test_aClickElsewhereOpensTheEpisode() {
            mouseClick(findChild(row, "episodeTitle"));
            compare(store.view.kind, AppView.Episode);
            compare(store.view.text, top.episode.id);
        }

        function test_keyboard() {
            row.forceActiveFocus(Qt.TabFocusReason);
            verify(row.visualFocus);
            keyClick(Qt.Key_Tab);
            verify(row.queueButton.activeFocus, "Tab reaches the queue toggle");
            keyClick(Qt.Key_Return);
            tryCompare(row, "queued", true);
            keyClick(Qt.Key_Menu);
            const menu = findChild(row.queueButton, "queueMenu");
            tryCompare(menu, "opened", true);
            keyClick(Qt.Key_Escape);
            tryVerify(() => findChild(row.queueButton, "queueMenu") === null, 5000, "closed and gone");
            row.queueButton.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Tab);
            verify(row.playButton.activeFocus, "then the play button");
            keyClick(Qt.Key_Enter);
            compare(Fixture.player.currentEpisodeID, top.episode.id);
            row.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Return);
            compare(store.view.kind, AppView.Episode);
        }

        // A running download shows its ring; once a transcription of the same episode starts, its ring
        // wins, at the stage where it is.
        function test_ringsFromTheJobStores() {
            const ringItem = findChild(row, "jobRing");
            verify(!ringItem.visible);
            Fixture.serveSlowAudio("/slow.mp3", 100000, 2000);
            top.episode.audioUrl = Fixture.url("/slow.mp3");
            Fixture.modelContext.save();
            env.downloads.startDownload(top.episode);
            tryCompare(ringItem, "visible", true);
            compare(ringItem.label, "Downloading");
            tryVerify(() => ringItem.progress > 0 && ringItem.progress < 1);

            env.transcribes.startTranscribe(top.episode);
            tryCompare(ringItem, "label", "Fetching audio…");
            verify(ringItem.progress <= 0.3);
            env.transcribes.cancel(top.episode.id);
            // Cancelled, the transcription goes; its download went with it.
            tryCompare(ringItem, "visible", false);
        }

        function test_chineseLabels() {
            L10n.setLanguageFromSetting("zh-Hans");
            compare(row.queueButton.toolTip, "加入队列");
            compare(findChild(row, "transcriptBadge").text, "Transcript", "the badge is shown as written");
        }

        function test_ringIndicator_data() {
            return [
                { tag: "nothing", progress: 0, sweep: 0.03 * 360 },
                { tag: "below nothing", progress: -1, sweep: 0.03 * 360 },
                { tag: "half", progress: 0.5, sweep: 180 },
                { tag: "more than all", progress: 1.5, sweep: 360 }
            ];
        }
        // A screen reader hears the percentage the text beside the bar shows: cut to a whole, not rounded.
        function test_jobBarReadsItsPercentAsShown_data() {
            return [
                { tag: "just under the next", fraction: 0.129, name: "12%" },
                { tag: "nearly done", fraction: 0.999, name: "99%" },
                { tag: "done", fraction: 1, name: "100%" }
            ];
        }
        function test_jobBarReadsItsPercentAsShown(data) {
            jobBar.fraction = data.fraction;
            compare(jobBar.Accessible.name, data.name);
        }

        function test_ringIndicator(data) {
            ring.progress = data.progress;
            const arc = findChild(ring, "ring");
            tryCompare(arc, "drawn", data.sweep / 360);
        }

        function test_ringTone() {
            const stroke = () => findChild(ring, "ring").children[1].data[0].strokeColor;
            ring.accent = "#336699";
            compare(stroke(), Qt.color("#336699"));
            ring.tone = JobRingIndicator.Neutral;
            compare(stroke(), Tokens.inkSecondary);
            ring.tone = JobRingIndicator.Accent;
        }

        function test_iconButtonTakesClicksOnItsCircleOnly() {
            iconButton.clicks = 0;
            mouseClick(iconButton, 1, 1);
            compare(iconButton.clicks, 0, "a corner of the box");
            mouseClick(iconButton, 14, 14);
            compare(iconButton.clicks, 1);
            compare(iconButton.Accessible.name, "Add to queue");
            mousePress(iconButton, 14, 14);
            compare(iconButton.opacity, 0.7);
            mouseRelease(iconButton, 14, 14);
            compare(iconButton.opacity, 1);
        }

        function test_sectionHeaderPutsItsActionAtTheEndOnTheTitlesBaseline() {
            const a = headerAction.mapToItem(header, 0, 0);
            compare(Math.round(a.x + headerAction.width), header.width);
            compare(Math.round(a.y + headerAction.height), Math.round(header.height));
        }
    }
}
