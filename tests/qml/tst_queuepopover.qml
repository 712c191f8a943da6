import QtQuick
import QtTest
import Tuvo
import TuvoTest

Item {
    id: top
    width: 1100
    height: 800

    TestEnvironment { id: env }

    PlayerDockView {
        id: dock
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        env: env
    }

    TestCase {
        name: "QueuePopover"
        when: windowShown

        readonly property AppStore store: Fixture.store
        readonly property AudioPlayerStore player: Fixture.player
        readonly property QueuePopover popover: dock.queuePopover
        property Show show: null

        function init() {
            failOnWarning(/./); // a warning is a fault of the view under test
            Fixture.reset();
            show = Fixture.addShow("show_q", new Date(2026, 4, 1), "Queue Show");
        }

        function cleanup() {
            // Built the first time it opens.
            if (popover)
                popover.close();
        }

        // "H" plays; the others follow it in the queue in the order given.
        function queueOf(names) {
            const head = Fixture.addEpisode(show, names[0]);
            store.startPlaying(head);
            for (let i = 1; i < names.length; ++i)
                store.enqueue(Fixture.addEpisode(show, names[i]), "manual", true);
            tryCompare(dock, "shown", true);
        }

        function open() {
            mouseClick(dock.queueButton);
            tryCompare(popover, "opened", true);
            const list = findChild(popover.contentItem, "queueList");
            // The popover lays itself out on the next frame.
            const n = env.queue.count;
            tryCompare(list, "height", n === 0 ? 0 : Math.min(Math.max(64 * Math.min(n, 6), 80), 420));
            return list;
        }

        function ids() {
            return env.queue.episodeIds;
        }

        function positions() {
            const list = [];
            for (let i = 0; i < env.queue.count; ++i)
                list.push(env.queue.get(i).position);
            return list;
        }

        function rowOf(list, index) {
            list.positionViewAtIndex(index, ListView.Contain);
            return list.itemAtIndex(index);
        }

        function test_buttonTogglesAndEscapeCloses() {
            queueOf(["H"]);
            open();
            mouseClick(dock.queueButton);
            tryCompare(popover, "visible", false);
            open();
            keyClick(Qt.Key_Escape);
            tryCompare(popover, "visible", false);
        }

        function test_sizesAndTheHead_data() {
            return [
                { tag: "only the head", names: ["H"], clear: false, height: 80 },
                { tag: "five entries", names: ["H", "A", "B", "C", "D"], clear: true, height: 320 },
                { tag: "seven entries", names: ["H", "A", "B", "C", "D", "E", "F"], clear: true, height: 384 }
            ];
        }
        function test_sizesAndTheHead(data) {
            queueOf(data.names);
            const list = open();
            tryCompare(list, "height", data.height);
            compare(findChild(popover.contentItem, "clearQueue").visible, data.clear);
            compare(findChild(rowOf(list, 0), "nowBadge").visible, true);
            if (data.names.length > 1)
                compare(findChild(rowOf(list, 1), "nowBadge").visible, false);
            // The head is the episode that plays: it has no handle.
            compare(findChild(rowOf(list, 0), "reorderHandle").visible, false);
        }

        function test_clearEmptiesTheQueueAndPlaybackGoesOn() {
            queueOf(["H", "A", "B"]);
            open();
            mouseClick(findChild(popover.contentItem, "clearQueue"));
            compare(env.queue.count, 0);
            verify(player.isPlaying);
            tryCompare(findChild(popover.contentItem, "queueEmpty"), "visible", true);
            verify(!findChild(popover.contentItem, "clearQueue").visible);
            verify(popover.opened);
        }

        function test_removingTheHeadKeepsPlaying() {
            queueOf(["H", "A", "B"]);
            const list = open();
            const before = positions();
            mouseClick(findChild(rowOf(list, 0), "removeFromQueue"));
            compare(ids(), ["A", "B"]);
            compare(positions(), before.slice(1));
            compare(player.currentEpisodeID, "H");
            compare(store.view.kind, AppView.ListenNow); // the remove button opens nothing
            tryCompare(findChild(rowOf(list, 0), "nowBadge"), "visible", true);
        }

        // Long titles are cut short: every remove button, the head's (beside its "Now") included, sits at
        // the end of its row, in one line.
        function test_removeButtonsLineUpWhateverTheTitles() {
            queueOf(["H", "A", "B"]);
            const title = "A title long enough to fill the whole popover row and then some more words";
            env.queue.get(0).episode.title = title;
            env.queue.get(1).episode.title = title.slice(0, 40);
            Fixture.modelContext.save();
            const list = open();
            const ends = [];
            for (let i = 0; i < 3; ++i) {
                const remove = findChild(rowOf(list, i), "removeFromQueue");
                const row = findChild(rowOf(list, i), "queueRow");
                tryVerify(() => remove.mapToItem(row, 0, 0).x + remove.width <= row.width, 5000, "row " + i);
                ends.push(remove.mapToItem(list, remove.width, 0).x);
            }
            compare(ends[0], ends[2]);
            compare(ends[1], ends[2]);
        }

        // An episode whose audio failed waits in the queue behind the one that plays, and its row says so.
        function test_aFailedEpisodeSaysSoOnItsRow() {
            queueOf(["H", "A", "B"]);
            Fixture.landPlayer(10, 600);
            store.startPlaying(env.queue.get(1).episode);
            Fixture.failPlayer("HTTP error 404 Not Found");
            compare(ids(), ["H", "A", "B"]);
            const list = open();
            const shown = [];
            for (let i = 0; i < 3; ++i) {
                tryVerify(() => rowOf(list, i) !== null, 5000, "row " + i + " is built");
                shown.push(findChild(rowOf(list, i), "playFailed").visible);
            }
            compare(shown, [false, true, false]);
            compare(findChild(rowOf(list, 1), "queueRow").Accessible.description, "Could not be played");
        }

        // The remove button is a circle: a click in its square's corner lands on the row, which opens the
        // episode and removes nothing.
        function test_removeButtonTakesClicksInItsCircleOnly() {
            queueOf(["H", "A"]);
            const list = open();
            const remove = findChild(rowOf(list, 1), "removeFromQueue");
            mouseClick(remove, 2, 2);
            compare(ids(), ["H", "A"]);
            compare(store.view.kind, AppView.Episode);
            compare(store.view.text, "A");
            mouseClick(remove, remove.width - 6, remove.height / 2);
            compare(ids(), ["H"]);
        }

        function test_rowOpensItsEpisode() {
            queueOf(["H", "A"]);
            const list = open();
            mouseClick(rowOf(list, 1), 200, 20);
            compare(store.view.kind, AppView.Episode);
            compare(store.view.text, "A");
            verify(popover.opened);
        }

        function test_dragReorders_data() {
            return [
                // The first entry after the head below the last row.
                { tag: "first below the last", from: 1, toBelow: 4, order: ["H", "B", "C", "D", "A"] },
                { tag: "last to the top of the others", from: 4, toAbove: 1, order: ["H", "D", "A", "B", "C"] },
                // Nothing lands above the head.
                { tag: "above the head stays behind it", from: 3, toAbove: 0, order: ["H", "C", "A", "B", "D"] }
            ];
        }
        function test_dragReorders(data) {
            queueOf(["H", "A", "B", "C", "D"]);
            const list = open();
            const dragged = rowOf(list, data.from);
            const handle = findChild(dragged, "reorderHandle");
            const target = list.itemAtIndex(data.toBelow !== undefined ? data.toBelow : data.toAbove);
            const y = data.toBelow !== undefined ? target.height - 3 : 3;
            const end = target.mapToItem(handle, 10, y);
            mousePress(handle, 10, 10);
            mouseMove(handle, 10, 14, -1, Qt.LeftButton);
            mouseMove(handle, 10, end.y, -1, Qt.LeftButton);
            verify(findChild(dragged, "dropIndicator").visible);
            mouseRelease(handle, 10, end.y);
            compare(ids(), data.order);
            compare(positions(), [0, 1000, 2000, 3000, 4000]);
            compare(player.currentEpisodeID, "H");
        }

        function test_dragNearTheBottomScrolls() {
            queueOf(["H", "A", "B", "C", "D", "E", "F", "G", "I"]);
            const list = open();
            compare(list.contentY, list.originY);
            const handle = findChild(rowOf(list, 1), "reorderHandle");
            const bottom = list.mapToItem(handle, 0, list.height - 4);
            mousePress(handle, 10, 10);
            mouseMove(handle, 10, 14, -1, Qt.LeftButton);
            mouseMove(handle, 10, bottom.y, -1, Qt.LeftButton);
            tryVerify(() => list.contentY > list.originY + 40);
            mouseRelease(handle, 10, bottom.y);
            verify(ids().indexOf("A") > 5);
        }

        function test_keyboardMoves() {
            queueOf(["H", "A", "B", "C"]);
            const list = open();
            const row = findChild(rowOf(list, 1), "queueRow");
            row.forceActiveFocus();
            keyClick(Qt.Key_Down, Qt.AltModifier);
            compare(ids(), ["H", "B", "A", "C"]);
            keyClick(Qt.Key_Down, Qt.AltModifier); // focus stays on the moved row
            compare(ids(), ["H", "B", "C", "A"]);
            keyClick(Qt.Key_Down, Qt.AltModifier); // already last
            compare(ids(), ["H", "B", "C", "A"]);
            verify(row.activeFocus);
            keyClick(Qt.Key_Up, Qt.AltModifier);
            compare(ids(), ["H", "B", "A", "C"]);
            keyClick(Qt.Key_Up, Qt.AltModifier);
            keyClick(Qt.Key_Up, Qt.AltModifier); // never above the head
            compare(ids(), ["H", "A", "B", "C"]);
            compare(positions(), [0, 1000, 2000, 3000]);
            keyClick(Qt.Key_Down); // without the modifier the list is left alone
            compare(ids(), ["H", "A", "B", "C"]);
        }

        function contains(outer, item) {
            for (let p = item; p; p = p.parent)
                if (p === outer)
                    return true;
            return false;
        }

        // Opened from the keyboard, the popover holds the focus until Escape closes it; its rows are one
        // Tab stop that the arrows walk.
        function test_theKeyboardOpensItWalksItsRowsAndEscapeGivesFocusBack() {
            queueOf(["H", "A", "B", "C"]);
            const list = open();
            popover.close();
            dock.queueButton.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Return);
            tryCompare(popover, "opened", true);
            const focused = () => dock.Window.activeFocusItem;
            verify(contains(popover.contentItem, focused()));
            const reached = [];
            for (let press = 0; press < 8; ++press) {
                keyClick(Qt.Key_Tab);
                verify(contains(popover.contentItem, focused()), "Tab left the popover");
                if (reached.indexOf(focused()) < 0)
                    reached.push(focused());
            }
            // "Clear", the current row and its remove button.
            compare(reached.length, 3);
            const head = findChild(rowOf(list, 0), "queueRow");
            while (!head.activeFocus)
                keyClick(Qt.Key_Tab);
            keyClick(Qt.Key_Down);
            verify(findChild(rowOf(list, 1), "queueRow").activeFocus);
            keyClick(Qt.Key_End);
            verify(findChild(rowOf(list, 3), "queueRow").activeFocus);
            keyClick(Qt.Key_Return);
            compare(store.view.text, "C");
            keyClick(Qt.Key_Escape);
            tryCompare(popover, "visible", false);
        }

        function test_entryOfADeletedEpisodeDrawsNothingButCounts() {
            queueOf(["H", "A", "B"]);
            Fixture.modelContext.remove(env.queue.get(1).episode);
            Fixture.modelContext.save();
            const list = open();
            compare(env.queue.count, 3);
            compare(rowOf(list, 1).height, 0);
            verify(findChild(popover.contentItem, "clearQueue").visible);
            tryCompare(list, "height", 192);
        }
    }
}
