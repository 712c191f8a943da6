import QtQuick
import QtQuick.Layouts
import QtTest
import Tuvo

Item {
    width: 260
    height: 400

    FakeStore { id: store }
    FakeTaskCenter { id: tasks }
    ViewEnvironment {
        id: env
        store: store
        taskCenter: tasks
    }

    TaskPill {
        id: pill
        width: 224
        env: env
    }

    TaskPill {
        id: realPill
        y: 100
        width: 224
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

        // TaskItem's enumerations by name, in their declared order.
        readonly property var statuses: ["failed", "pending", "running", "succeeded", "cancelled"]
        readonly property var kinds: ["transcribeLocal", "transcribeCloud", "analysis", "download"]

        function task(status, extra) {
            const t = Object.assign({ id: "t1", kind: "transcribeLocal", title: "Transcribing", subtitle: "42%",
                                      progress: 0.4, status: status, episodeID: "show_1_ep_1" }, extra || {});
            t.status = statuses.indexOf(t.status);
            t.kind = kinds.indexOf(t.kind);
            return t;
        }

        function init() {
            store.calls = [];
            tasks.cancelled = [];
            tasks.current = null;
            tryCompare(pill, "visible", false);
        }

        function test_noTaskTakesNoRoom() {
            compare(pill.implicitHeight, 0);
            tasks.current = task("running");
            verify(pill.visible);
            tryVerify(() => pill.implicitHeight > 0);
        }

        function test_comesFromAndGoesToTheBottomEdge() {
            const card = findChild(placedPill, "taskCard");
            const cardTop = () => card.mapToItem(column, 0, 0).y;
            const restTop = () => column.height - 30 - card.height - 8;

            tasks.current = task("running");
            tryVerify(() => card.opacity > 0.1 && card.opacity < 0.9);
            verify(cardTop() > restTop() + 1);
            tryCompare(card, "opacity", 1);
            compare(cardTop(), restTop());

            // Going, it still shows its task, fading and sinking, and takes clicks no more.
            tasks.current = null;
            verify(placedPill.visible);
            verify(!card.enabled);
            compare(placedPill.task.title, "Transcribing");
            tryVerify(() => card.opacity > 0.1 && card.opacity < 0.9);
            verify(cardTop() > restTop() + 1);
            tryCompare(placedPill, "visible", false);
            compare(placedPill.implicitHeight, 0);
        }

        function test_anotherTaskTakesThePlaceWithoutGoing() {
            tasks.current = task("running");
            tryCompare(findChild(pill, "taskCard"), "opacity", 1);
            tasks.current = task("pending", { id: "t2", title: "Waiting" });
            compare(findChild(pill, "taskCard").opacity, 1);
            compare(pill.task.title, "Waiting");
        }

        function test_symbols_data() {
            return [
                { tag: "running local", status: "running", kind: "transcribeLocal", symbol: "waveform", bar: true },
                { tag: "pending cloud", status: "pending", kind: "transcribeCloud", symbol: "waveform", bar: true },
                { tag: "running analysis", status: "running", kind: "analysis", symbol: "sparkles", bar: true },
                { tag: "running download", status: "running", kind: "download", symbol: "arrow.down.circle", bar: true },
                { tag: "succeeded", status: "succeeded", kind: "transcribeLocal", symbol: "checkmark.circle.fill", bar: false },
                { tag: "cancelled", status: "cancelled", kind: "transcribeLocal", symbol: "xmark.circle.fill", bar: false },
                { tag: "failed", status: "failed", kind: "transcribeCloud", symbol: "exclamationmark.triangle.fill", bar: false }
            ];
        }
        function test_symbols(data) {
            tasks.current = task(data.status, { kind: data.kind });
            compare(findChild(pill, "statusIcon").name, data.symbol);
            compare(findChild(pill, "progressBar").visible, data.bar);
            compare(findChild(pill, "cancelButton").visible, data.bar);
        }

        function test_statusColours() {
            tasks.current = task("succeeded");
            compare(findChild(pill, "statusIcon").color, Tokens.successPrimary);
            tasks.current = task("failed", { id: "t2" });
            compare(findChild(pill, "statusIcon").color, Tokens.dangerPrimary);
        }

        function test_cancelRemovesTheTask() {
            tasks.current = task("running");
            mouseClick(findChild(pill, "cancelButton"));
            compare(tasks.cancelled, ["t1"]);
            tryCompare(pill, "visible", false);
            compare(store.calls, []);
        }

        function test_clickOpensTheEpisode() {
            tasks.current = task("succeeded");
            mouseClick(findChild(pill, "taskCard"));
            compare(store.calls, ["navigate:episode:show_1_ep_1"]);
        }

        function test_withoutEpisodeNothingHappens() {
            tasks.current = task("running", { episodeID: null });
            const card = findChild(pill, "taskCard");
            verify(!card.enabled);
            mouseClick(card);
            mouseClick(findChild(pill, "cancelButton"));
            compare(store.calls, []);
            compare(tasks.cancelled, []);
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
            tasks.current = task("running", { progress: data.progress });
            const bar = findChild(pill, "progressBar");
            tryCompare(findChild(pill, "progressFill"), "width", data.fraction * bar.width);
        }
    }
}
