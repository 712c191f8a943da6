/*
 * Exercises the home page model: its greeting, its choice of a featured episode and its moving of
 * queue entries. A Library fixture builds one show with lettered episodes, so queues and expected
 * results can be written as short strings such as "ACBD". The page takes its store and its context
 * separately: the greeting tests give it only the store, the featured ones only the context, and
 * the move test both.
 */
#include "AppStoreFixture.h"
#include "Models/Episode.h"
#include "Models/QueueItem.h"
#include "Models/Show.h"
#include "Screens/Home/ListenNow.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"
#include "Stores/PlayQueue.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Days are in April 2026, so n must lie between 1 and 30 to give a valid date.
QDateTime day(int n)
{
    return QDateTime(QDate(2026, 4, n), QTime(8, 0), Qt::UTC);
}

// Episodes A (newest) to E (oldest) of one show, each given its listened fraction.
struct Library : AppStoreFixture
{
    explicit Library(const QList<double> &played = { 0, 0, 0, 0, 0 })
    {
        Show *show = addShow(QStringLiteral("show_home"));
        // Dates fall as letters rise: A gets 20 April and, with five entries, E gets 16 April. The
        // letter is also the episode's id.
        for (int i = 0; i < played.size(); ++i) {
            const QString name(QChar(u'A' + i));
            Episode *episode = addEpisode(show, name, 600, QStringLiteral("https://audio.example/ep.mp3"), day(20 - i));
            episode->setPlayed(played[i]);
            episodes.insert(name, episode);
        }
        context->save();
    }

    // Enqueues in the order of the letters, so in an empty queue the first letter becomes the
    // head. Each letter must name an episode of this library, as value() gives null for an unknown
    // one.
    void queue(const QString &names)
    {
        for (const QChar name : names)
            store->enqueue(episodes.value(name), QStringLiteral("manual"), true);
    }

    // Loads the queue through PlayQueue rather than asking the page, so the check does not rest on
    // the page's own view of it.
    QString queueOrder() const
    {
        QString order;
        for (QueueItem *item : PlayQueue::load(context.get()))
            order += item->id();
        return order;
    }

    // An entry stays here after a test removes its episode from the context, so that pointer
    // should not be used again.
    QHash<QString, Episode *> episodes;
};

// A missing episode becomes "none", so a failed comparison prints a readable name and does not
// dereference null.
QString nameOf(Episode *episode)
{
    return episode ? episode->id() : QStringLiteral("none");
}

} // namespace

class TestListenNow : public QObject
{
    Q_OBJECT

private slots:
    // The rows are the first and last hours of the four bands: 0 to 4, 5 to 11, 12 to 17 and 18 to
    // 23.
    void greetingFollowsTheHourOfTheStoresClock_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("midnight") << 0 << "Good night";
        QTest::newRow("4") << 4 << "Good night";
        QTest::newRow("5") << 5 << "Good morning";
        QTest::newRow("11") << 11 << "Good morning";
        QTest::newRow("12") << 12 << "Good afternoon";
        QTest::newRow("17") << 17 << "Good afternoon";
        QTest::newRow("18") << 18 << "Good evening";
        QTest::newRow("23") << 23 << "Good evening";
    }
    void greetingFollowsTheHourOfTheStoresClock()
    {
        QFETCH(int, hour);
        QFETCH(QString, greeting);
        AppStoreFixture fx;
        // Minute 59 puts each last hour at the very end of its band; 4:59 is still night. The time
        // is built as local time, so the greeting has to follow the local hour.
        fx.clock.setNow(QDateTime(QDate(2026, 5, 9), QTime(hour, 59)));
        ListenNow page;
        page.setStore(fx.store.get());
        QCOMPARE(page.greeting(), greeting);
    }

    void featuredEpisode_data()
    {
        QTest::addColumn<QList<double>>("played");
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("featured");
        const QList<double> untouched { 0, 0, 0, 0, 0 };
        // B is finished, C and D are in progress, A and E are untouched.
        const QList<double> someStarted { 0, 1.0, 0.4, 0.2, 0 };
        QTest::newRow("no queue, nothing started: the newest") << untouched << ""
                                                               << ""
                                                               << "A";
        // C wins over D because it is newer. B is newer still, but a finished episode is not in
        // progress.
        QTest::newRow("no queue: the newest in progress") << someStarted << ""
                                                          << ""
                                                          << "C";
        // The untouched E wins over C, so the queue comes before progress.
        QTest::newRow("the queue's head first") << someStarted << "ED"
                                                << ""
                                                << "E";
        QTest::newRow("a finished head still") << someStarted << "BC"
                                               << ""
                                               << "B";
        // With E gone the choice goes to C, in progress, and not to A, the next in the queue.
        QTest::newRow("a head whose episode is gone falls through") << someStarted << "EA"
                                                                    << "E"
                                                                    << "C";
        // A is both the newest and second in the queue, so it is the row above that shows the
        // queue is not searched further.
        QTest::newRow("gone head, nothing in progress: the newest") << untouched << "CA"
                                                                    << "C"
                                                                    << "A";
    }
    void featuredEpisode()
    {
        QFETCH(QList<double>, played);
        QFETCH(QString, queue);
        QFETCH(QString, deleted);
        QFETCH(QString, featured);
        Library library(played);
        library.queue(queue);
        // The episode is removed after queueing, which leaves a queue whose head points at an
        // episode that is gone.
        if (!deleted.isEmpty()) {
            library.context->remove(library.episodes.value(deleted));
            library.context->save();
        }
        ListenNow page;
        page.setContext(library.context.get());
        QCOMPARE(nameOf(page.featured()), featured);
    }

    void emptyLibraryFeaturesNothing()
    {
        AppStoreFixture fx;
        ListenNow page;
        page.setContext(fx.context.get());
        QCOMPARE(page.featured(), nullptr);
    }

    void featuredFollowsTheQueueAndProgress()
    {
        Library library;
        ListenNow page;
        page.setContext(library.context.get());
        // The spy starts after setContext, so the first choice is not counted. The three signals
        // are A to D, D to B and B to D.
        QSignalSpy changed(&page, &ListenNow::featuredChanged);
        QCOMPARE(nameOf(page.featured()), QStringLiteral("A"));

        // D is older than A, but being started puts it ahead of the untouched episodes.
        library.episodes.value("D")->setPlayed(0.5);
        library.context->save();
        QCOMPARE(nameOf(page.featured()), QStringLiteral("D"));
        library.queue(QStringLiteral("B"));
        QCOMPARE(nameOf(page.featured()), QStringLiteral("B"));
        // With the queue empty, the choice returns to D, which is still half played.
        library.store->clearQueue();
        QCOMPARE(nameOf(page.featured()), QStringLiteral("D"));
        QCOMPARE(changed.size(), 3);

        // A save of fields the choice does not read changes nothing.
        library.episodes.value("D")->setTitle(QStringLiteral("Renamed"));
        library.context->save();
        QCOMPARE(changed.size(), 3);
    }

    // A delta of -1 moves towards the head: C goes from index 2 to 1 and ABCD becomes ACBD. A move
    // past either end, or of an id that is not queued, leaves the order alone.
    void moveItemMovesOnePlaceWithinTheWholeQueue_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QString>("after");
        QTest::newRow("up") << "C" << -1 << "ACBD";
        QTest::newRow("down") << "C" << 1 << "ABDC";
        QTest::newRow("the head cannot go up") << "A" << -1 << "ABCD";
        QTest::newRow("the last cannot go down") << "D" << 1 << "ABCD";
        QTest::newRow("not queued") << "E" << -1 << "ABCD";
    }
    void moveItemMovesOnePlaceWithinTheWholeQueue()
    {
        QFETCH(QString, entry);
        QFETCH(int, delta);
        QFETCH(QString, after);
        Library library;
        library.queue(QStringLiteral("ABCD"));
        ListenNow page;
        page.setStore(library.store.get());
        page.setContext(library.context.get());
        page.moveItem(entry, delta);
        // The check below runs only for rows whose order changed. With four entries, a last
        // position of 3000 fits numbering from 0 in steps of 1000.
        QCOMPARE(library.queueOrder(), after);
        // The store numbers the whole queue again after a move.
        if (after != QStringLiteral("ABCD"))
            QCOMPARE(PlayQueue::load(library.context.get()).last()->position(), 3000);
    }
};

TUVO_TEST_MAIN(TestListenNow)
#include "tst_listennow.moc"
