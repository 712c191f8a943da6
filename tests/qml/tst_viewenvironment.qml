import QtQuick
import QtTest
import Tuvo
import TuvoTest

Item {
    TestEnvironment { id: env }

    TestCase {
        name: "ViewEnvironment"

        function init() {
            failOnWarning(/./);
            Fixture.reset();
        }

        // As a row asks whether its episode is queued: the answer follows the queue.
        function test_queueMembershipFollowsTheQueue() {
            const show = Fixture.addShow("show_q", new Date(Date.UTC(2026, 0, 1)));
            const first = Fixture.addEpisode(show, "show_q_ep_1", new Date(Date.UTC(2026, 0, 2)));
            const second = Fixture.addEpisode(show, "show_q_ep_2", new Date(Date.UTC(2026, 0, 3)));
            const asks = Qt.createQmlObject(`import QtQuick
                QtObject {
                    property var queue: null
                    readonly property bool first: queue !== null && queue.episodeIdsRevision >= 0
                                                  && queue.contains("show_q_ep_1")
                    readonly property bool second: queue !== null && queue.episodeIdsRevision >= 0
                                                   && queue.contains("show_q_ep_2")
                }`, this, "asks");
            asks.queue = env.queue;
            verify(!asks.first);
            Fixture.store.enqueue(first, "manual", true);
            tryCompare(asks, "first", true);
            Fixture.store.enqueue(second, "manual", true);
            Fixture.store.removeFromQueue(first);
            tryVerify(() => asks.second && !asks.first);
            asks.destroy();
        }
    }
}
