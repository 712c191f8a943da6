/*
 * Exercises how TaskCenter picks its current item, how status, subtitle and progress change
 * together, and when an item leaves the list. Each test builds its own center on a FakeClock, so
 * the four-second wait is stepped through by hand. Items are addressed by the id that add()
 * returns. A Work object plays the running work: it changes its text and fraction, then signals,
 * and the item linked to it is expected to follow.
 */
#include "FakeClock.h"
#include "Stores/TaskCenter.h"
#include "TempDataDirs.h"

namespace {
// Work whose subtitle and progress a test sets by hand.
class Work : public TaskSource
{
public:
    QString subtitle = QStringLiteral("Preparing…");
    double progress = 0;
    QString taskSubtitle() const override { return subtitle; }
    double taskProgress() const override { return progress; }
    // Both values are set before the signal goes out, so a listener that reads the source on
    // taskChanged() gets the new text with its matching fraction.
    void report(const QString &text, double fraction)
    {
        subtitle = text;
        progress = fraction;
        Q_EMIT taskChanged();
    }
};

TaskItem item(const QString &title, TaskItem::Status status = TaskItem::Status::Running)
{
    TaskItem i;
    i.title = title;
    i.status = status;
    return i;
}
} // namespace

class TestTaskCenter : public QObject
{
    Q_OBJECT
private slots:
    void current()
    {
        FakeClock clock;
        TaskCenter center(&clock);
        QVERIFY(!center.current());
        center.add(item(QStringLiteral("old")));
        center.add(item(QStringLiteral("new")));
        QCOMPARE(center.current()->title, QStringLiteral("new"));

        TaskCenter done(&clock);
        const QUuid a = done.add(item(QStringLiteral("failed")));
        const QUuid b = done.add(item(QStringLiteral("succeeded")));
        done.fail(a, QStringLiteral("boom"));
        done.succeed(b);
        // The succeeded item was added later, yet the failed one is current: here status counts
        // before age.
        QCOMPARE(done.current()->title, QStringLiteral("failed"));
        done.add(item(QStringLiteral("waiting"), TaskItem::Status::Pending));
        QCOMPARE(done.current()->title, QStringLiteral("waiting"));
    }

    void progressAndFailure()
    {
        FakeClock clock;
        TaskCenter center(&clock);
        const QUuid id = center.add(item(QStringLiteral("t")));
        center.fail(id, QStringLiteral("Model download failed: x"));
        QVERIFY(center.current()->hasStatus(TaskItem::Status::Failed, QStringLiteral("Model download failed: x")));
        QCOMPARE(center.current()->subtitle, QStringLiteral("Model download failed: x"));
        center.setProgress(id, 1.3);
        // Progress reported after a failure puts the item back to running. The figure is stored as
        // given, 1.3 included, and without a text argument the old subtitle stays, even though it
        // is the failure message.
        QVERIFY(center.current()->hasStatus(TaskItem::Status::Running));
        QCOMPARE(center.current()->progress, 1.3);
        QCOMPARE(center.current()->subtitle, QStringLiteral("Model download failed: x"));
        center.setProgress(id, 0.4, QStringLiteral("Transcribing · 40%"));
        QCOMPARE(center.current()->subtitle, QStringLiteral("Transcribing · 40%"));
    }

    void succeededLeavesAfterFourSeconds()
    {
        FakeClock clock;
        TaskCenter center(&clock);
        const QUuid id = center.add(item(QStringLiteral("t")));
        center.setSubtitle(id, QStringLiteral("Transcribing…"));
        center.succeed(id);
        QCOMPARE(center.current()->subtitle, QStringLiteral("Transcribing…"));
        QCOMPARE(center.current()->progress, 1.0);
        center.fail(id, QStringLiteral("late")); // a failure within the 4 s shows, then goes with it
        clock.advance(3999);
        QVERIFY(center.current()->hasStatus(TaskItem::Status::Failed, QStringLiteral("late")));
        // 3999 + 1 makes the 4000 ms counted from succeed(); the failure in between neither
        // stopped nor restarted the wait.
        clock.advance(1);
        QVERIFY(center.items().isEmpty());

        const QUuid other = center.add(item(QStringLiteral("other")));
        // An id the center does not know starts no removal, so the other item is still there after
        // the full four seconds.
        center.succeed(QUuid::createUuid());
        clock.advance(4000);
        QCOMPARE(center.items().size(), 1);
        QCOMPARE(center.items().first().id, other);
    }

    void anItemFollowsItsSourceUntilItEnds()
    {
        FakeClock clock;
        TaskCenter center(&clock);
        Work work;
        // Adding with a source takes over its present text at once, before any taskChanged().
        const QUuid id = center.add(item(QStringLiteral("t")), &work);
        QCOMPARE(center.current()->subtitle, QStringLiteral("Preparing…"));
        work.report(QStringLiteral("Transcribing · 40%"), 0.7);
        QCOMPARE(center.current()->subtitle, QStringLiteral("Transcribing · 40%"));
        QCOMPARE(center.current()->progress, 0.7);
        // Ended, the item keeps its own texts whatever the work says after.
        center.fail(id, QStringLiteral("boom"));
        work.report(QStringLiteral("Transcribing · 50%"), 0.75);
        QVERIFY(center.current()->hasStatus(TaskItem::Status::Failed, QStringLiteral("boom")));
        QCOMPARE(center.current()->progress, 0.7);
    }

    void cancel()
    {
        FakeClock clock;
        TaskCenter center(&clock);
        int calls = 0;
        TaskItem withAction = item(QStringLiteral("a"));
        withAction.onCancel = [&] {
            ++calls;
            // The callback runs while the item is still listed, already marked cancelled. A failed
            // QVERIFY here leaves just the lambda, not the test.
            QVERIFY(center.current()->hasStatus(TaskItem::Status::Cancelled));
        };
        const QUuid a = center.add(withAction);
        const QUuid b = center.add(item(QStringLiteral("b")));
        center.cancel(QUuid::createUuid());
        QCOMPARE(calls, 0);
        QCOMPARE(center.items().size(), 2);
        // b has no onCancel and simply goes. It has to go first: as the newer running item it
        // would otherwise be current() when the callback of a looks there.
        center.cancel(b);
        center.cancel(a);
        QCOMPARE(calls, 1);
        QVERIFY(center.items().isEmpty());
    }
};

TUVO_TEST_MAIN(TestTaskCenter)
#include "tst_taskcenter.moc"
