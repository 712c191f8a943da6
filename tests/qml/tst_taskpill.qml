import QtQuick
import QtQuick.Layouts
import QtTest
import Tuvo
import TuvoTest

Item {
    width: 260
    height: 400

    TestEnvironment { id: env }

    TaskPill {
        id: pill
        width: 224
        env: env
    }

    // On the task list QML reaches as the TaskCenter singleton, which the program's stores report to.
    TaskPill {
        id: realPill
        y: 100
        width: 224
        env: env
        center: TaskCenter
    }

    // As the sidebar places it: the list above takes what the pill leaves, the footer stays put.
    ColumnLayout {
        id: column
        y: 200
        width: 224
        height: 200
        spacing: 0
        Item { Layout.fillWidth: true; Layout.fillHeight: true }
        TaskPill {
            id: placedPill
            Layout.fillWidth: true
            env: env
        }
        Item { Layout.fillWidth: true; implicitHeight: 30 }
    }

    TestCase {
        name: "TaskPill"
        when: windowShown

        readonly property AppStore store: Fixture.store

        function addTask(status, extra) {
            return Fixture.addTask(Object.assign({ kind: TaskItem.TranscribeLocal, title: "Transcribing",
                                                   subtitle: "42%", progress: 0.4, status: status,
                                                   episodeID: "show_1_ep_1" }, extra || {}));
        }

        function init() {
            failOnWarning(/./); // a warning is a fault of the view under test
            Fixture.reset();
            store.goTo(AppView.Library, "");
            tryCompare(pill, "visible", false);
        }

        function test_noTaskTakesNoRoom() {
            compare(pill.implicitHeight, 0);
            addTask(TaskItem.Running);
            verify(pill.visible);
            tryVerify(() => pill.implicitHeight > 0);
        }

        function test_comesFromAndGoesToTheBottomEdge() {
            const card = findChild(placedPill, "taskCard");
            const cardTop = () => card.mapToItem(column, 0, 0).y;
            const restTop = () => column.height - 30 - card.height - 8;

            const id = addTask(TaskItem.Running);
            tryVerify(() => card.opacity < 1 && cardTop() > restTop() + 1);
            tryCompare(card, "opacity", 1);
            compare(cardTop(), restTop());

            // Going, it still shows its task, fading and sinking, and takes clicks no more.
            Fixture.taskCenter.cancel(id);
            verify(placedPill.visible);
            verify(!card.enabled);
            compare(placedPill.task.title, "Transcribing");
            // The sidebar lays the pill out on the next frame, so its place is polled with its look.
            tryVerify(() => placedPill.visible && card.opacity < 1 && cardTop() > restTop() + 1);
            tryCompare(placedPill, "visible", false);
            compare(placedPill.implicitHeight, 0);
        }

        // A running task comes before a waiting one.
        function test_anotherTaskTakesThePlaceWithoutGoing() {
            addTask(TaskItem.Pending);
            tryCompare(findChild(pill, "taskCard"), "opacity", 1);
            addTask(TaskItem.Running, { title: "Waiting" });
            compare(findChild(pill, "taskCard").opacity, 1);
            compare(pill.task.title, "Waiting");
        }

        function test_symbols_data() {
            return [
                { tag: "running local", status: TaskItem.Running, kind: TaskItem.TranscribeLocal, symbol: "waveform", bar: true },
                { tag: "pending cloud", status: TaskItem.Pending, kind: TaskItem.TranscribeCloud, symbol: "waveform", bar: true },
                { tag: "running analysis", status: TaskItem.Running, kind: TaskItem.Analysis, symbol: "sparkles", bar: true },
                { tag: "running download", status: TaskItem.Running, kind: TaskItem.Download, symbol: "arrow.down.circle", bar: true },
                { tag: "succeeded", status: TaskItem.Succeeded, kind: TaskItem.TranscribeLocal, symbol: "checkmark.circle.fill", bar: false },
                { tag: "cancelled", status: TaskItem.Cancelled, kind: TaskItem.TranscribeLocal, symbol: "xmark.circle.fill", bar: false },
                { tag: "failed", status: TaskItem.Failed, kind: TaskItem.TranscribeCloud, symbol: "exclamationmark.triangle.fill", bar: false }
            ];
        }
        function test_symbols(data) {
            addTask(data.status, { kind: data.kind });
            compare(findChild(pill, "statusIcon").name, data.symbol);
            compare(findChild(pill, "progressBar").visible, data.bar);
            compare(findChild(pill, "cancelButton").visible, data.bar);
        }

        function test_statusColours() {
            addTask(TaskItem.Succeeded);
            compare(findChild(pill, "statusIcon").color, Tokens.successPrimary);
            Fixture.reset();
            addTask(TaskItem.Failed);
            compare(findChild(pill, "statusIcon").color, Tokens.dangerPrimary);
        }

        function test_cancelRemovesTheTask() {
            const id = addTask(TaskItem.Running);
            mouseClick(findChild(pill, "cancelButton"));
            compare(Fixture.cancelledTasks, [id]);
            tryCompare(pill, "visible", false);
            compare(store.view.kind, AppView.Library);
        }

        // The card opens the episode with navigate: Back returns to the page it was opened from.
        function test_clickOpensTheEpisode() {
            addTask(TaskItem.Succeeded);
            mouseClick(findChild(pill, "taskCard"));
            compare(store.view.kind, AppView.Episode);
            compare(store.view.text, "show_1_ep_1");
            store.back();
            compare(store.view.kind, AppView.Library);
        }

        function test_keyboardOpensAndCancels() {
            const id = addTask(TaskItem.Running);
            const card = findChild(pill, "taskCard");
            card.forceActiveFocus(Qt.TabFocusReason);
            compare(card.Accessible.name, "Transcribing");
            keyClick(Qt.Key_Return);
            compare(store.view.kind, AppView.Episode);
            keyClick(Qt.Key_Tab);
            const cancel = findChild(pill, "cancelButton");
            verify(cancel.activeFocus);
            compare(cancel.Accessible.name, "Cancel");
            keyClick(Qt.Key_Return);
            compare(Fixture.cancelledTasks, [id]);
        }

        function test_withoutEpisodeNothingHappens() {
            addTask(TaskItem.Running, { episodeID: "" });
            const card = findChild(pill, "taskCard");
            verify(!card.enabled);
            mouseClick(card);
            mouseClick(findChild(pill, "cancelButton"));
            compare(store.view.kind, AppView.Library);
            compare(Fixture.cancelledTasks, []);
        }

        function test_cancelInTheRealTaskList() {
            verify(realPill.visible);
            compare(realPill.task.title, "Transcribing");
            mouseClick(findChild(realPill, "cancelButton"));
            tryCompare(realPill, "visible", false);
        }

        function test_progress_data() {
            return [
                { tag: "empty", progress: 0, fraction: 0 },
                { tag: "full", progress: 1, fraction: 1 },
                { tag: "negative", progress: -0.5, fraction: 0 },
                { tag: "half", progress: 0.5, fraction: 0.5 }
            ];
        }
        function test_progress(data) {
            addTask(TaskItem.Running, { progress: data.progress });
            const bar = findChild(pill, "progressBar");
            tryCompare(findChild(pill, "progressFill"), "width", data.fraction * bar.width);
        }
    }
}
