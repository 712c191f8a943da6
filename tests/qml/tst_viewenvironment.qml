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

        function test_queueIdsFollowTheQueue() {
            const show = Fixture.addShow("show_q", new Date(Date.UTC(2026, 0, 1)));
            const first = Fixture.addEpisode(show, "show_q_ep_1", new Date(Date.UTC(2026, 0, 2)));
            const second = Fixture.addEpisode(show, "show_q_ep_2", new Date(Date.UTC(2026, 0, 3)));
            compare(env.queueIDs[first.id], undefined);
            Fixture.store.enqueue(first, "manual", true);
            tryCompare(env.queueIDs, first.id, true);
            Fixture.store.enqueue(second, "manual", true);
            Fixture.store.removeFromQueue(first);
            tryVerify(() => env.queueIDs[second.id] === true && env.queueIDs[first.id] === undefined);
        }
    }
}
