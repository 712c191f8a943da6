/*
 * Checks the play queue by the exact order and positions its entries end up with. Most cases are
 * rows of a table: a spec such as "A:1000 B:2000" is turned into saved entries, one operation runs
 * through the store or through PlayQueue, and the queue is read back as the same kind of text. The
 * result is then compared with the list model, the last toast and the number of saves. Separate
 * tests cover what the text can't show: the time and reason of an entry, silent calls, and entries
 * whose episode is gone.
 */
#include "AppStoreFixture.h"
#include "ListModels/QueueModel.h"
#include "Models/Episode.h"
#include "Models/QueueItem.h"
#include "Models/Show.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"
#include "Stores/PlayQueue.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Adds a one-show library and a text form of the queue to the base fixture. Each test, and each
// table row, builds its own, so no queue, toast or clock state carries over.
struct QueueFixture : AppStoreFixture
{
    QueueFixture()
    {
        Show *show = addShow(QStringLiteral("show_q"));
        // The letter is both the lookup key and the id. Entries made by the store must print the
        // same letter as those made by setQueue, or the expected strings could not match.
        for (const char *name : { "A", "B", "C", "E", "F", "H", "N", "X", "Y" })
            episodes.insert(QString::fromLatin1(name), addEpisode(show, QString::fromLatin1(name)));
    }

    // "A:1000 B:2000"
    void setQueue(const QString &spec)
    {
        // An empty spec gives no entries, which is how the "into empty" rows start. Each entry
        // needs its colon, because both parts are indexed without a check.
        for (const QString &entry : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList parts = entry.split(QLatin1Char(':'));
            // Entries are created in the order of the spec, and that order decides between equal
            // positions. "B:1000 A:1000" therefore means B before A.
            auto *item = new QueueItem(parts[0], parts[1].toLongLong(), QStringLiteral("manual"), clock.now());
            item->setEpisode(episodes.value(parts[0]));
            context->insert(item);
        }
        // Saved here so that the operation under test starts with nothing pending, and a save
        // counted later belongs to that operation.
        context->save();
    }

    // Entries in queue order.
    QString queue() const
    {
        // Goes through PlayQueue::load instead of sorting here, so the order in which ties come
        // out is tested too.
        const QList<QueueItem *> items = PlayQueue::load(context.get());
        QStringList parts;
        for (QueueItem *item : items)
            parts << item->id() + QLatin1Char(':') + QString::number(item->position());
        return parts.join(QLatin1Char(' '));
    }

    // Keeps the order of the names, which matters to a batch. An unknown name gives a null
    // episode.
    QList<Episode *> named(const QStringList &names) const
    {
        QList<Episode *> list;
        for (const QString &n : names)
            list << episodes.value(n);
        return list;
    }

    QHash<QString, Episode *> episodes;
};

// Turns "0,2" into 0 and 2. Text that is not a number becomes 0, so a typing error in a row would
// quietly select the first entry.
QList<int> offsets(const QString &text)
{
    QList<int> list;
    for (const QString &n : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        list << n.toInt();
    return list;
}

} // namespace

class TestPlayQueue : public QObject
{
    Q_OBJECT

private slots:
    // An op is a verb and its arguments, separated by single spaces. An empty toast means that
    // none may be shown.
    void positions_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("toast");

        QTest::newRow("enqueue into empty") << ""
                                            << "enqueue E"
                                            << "E:1000"
                                            << "Added to queue";
        QTest::newRow("enqueue appends") << "E:1000"
                                         << "enqueue F"
                                         << "E:1000 F:2000"
                                         << "Added to queue";
        QTest::newRow("enqueue twice") << "E:1000"
                                       << "enqueue E"
                                       << "E:1000"
                                       << "Already in queue";
        // The new entry goes halfway between the head and the one after it: (1000 + 2000) / 2 =
        // 1500.
        QTest::newRow("play next midpoint") << "A:1000 B:2000"
                                            << "playNext E"
                                            << "A:1000 E:1500 B:2000"
                                            << "Playing next";
        // There is no whole number between 1000 and 1001, so the entry gets head + 1 = 1001. That
        // ties with B, and B stays in front because it was made earlier.
        QTest::newRow("play next adjacent") << "A:1000 B:1001"
                                            << "playNext E"
                                            << "A:1000 B:1001 E:1001"
                                            << "Playing next";
        QTest::newRow("play next behind a lone head") << "A:1000"
                                                      << "playNext E"
                                                      << "A:1000 E:2000"
                                                      << "Playing next";
        QTest::newRow("play next into empty") << ""
                                              << "playNext E"
                                              << "E:0"
                                              << "Playing next";
        // The sum is -999 and half of it is -499.5. Integer division gives -499, where rounding
        // down would give -500.
        QTest::newRow("play next truncates toward zero") << "H:-1000 N:1"
                                                         << "playNext E"
                                                         << "H:-1000 E:-499 N:1"
                                                         << "Playing next";
        // E's old entry doesn't count as the head, so A is the head and E lands at 2000 + 1. A
        // lone head that was alone from the start gets a step of 1000 instead, as in the row
        // above.
        QTest::newRow("play next on the head") << "E:1000 A:2000"
                                               << "playNext E"
                                               << "A:2000 E:2001"
                                               << "Playing next";
        QTest::newRow("play next of a queued one") << "A:1000 B:2000 E:3000"
                                                   << "playNext E"
                                                   << "A:1000 E:1500 B:2000"
                                                   << "Playing next";
        // A new head is placed 1000 before the old one, 1000 - 1000 = 0. Positions may go below
        // zero, as the empty queue shows with -1000.
        QTest::newRow("head of two") << "A:1000 B:2000"
                                     << "head B"
                                     << "B:0 A:1000"
                                     << "";
        QTest::newRow("head already") << "A:1000 B:2000"
                                      << "head A"
                                      << "A:1000 B:2000"
                                      << "";
        QTest::newRow("head into empty") << ""
                                         << "head X"
                                         << "X:-1000"
                                         << "";
        // The last name of the batch ends up nearest the head: Y at 1000 + 1, then X at 1000 + 2.
        // An empty queue counts from 0 in the same way.
        QTest::newRow("batch behind the head") << "H:1000 A:2000"
                                               << "batch X Y"
                                               << "H:1000 Y:1001 X:1002 A:2000"
                                               << "";
        QTest::newRow("batch into empty") << ""
                                          << "batch X Y"
                                          << "Y:1 X:2"
                                          << "";
        QTest::newRow("empty batch") << "H:1000"
                                     << "batch"
                                     << "H:1000"
                                     << "";
        // X leaves its place at the head before the batch is positioned, so the numbers start from
        // H: 2000 + 1.
        QTest::newRow("batch moves queued members") << "X:1000 H:2000"
                                                    << "batch X"
                                                    << "H:2000 X:2001"
                                                    << "";
        // The target is a gap in the list as it was before the move, so 3 is the end of three
        // entries. A reorder renumbers the whole queue from 0 in steps of 1000.
        QTest::newRow("reorder to the end") << "A:1000 B:2000 C:3000"
                                            << "reorder 0>3"
                                            << "B:0 C:1000 A:2000"
                                            << "";
        QTest::newRow("reorder to the front") << "A:1000 B:2000 C:3000"
                                              << "reorder 2>0"
                                              << "C:0 A:1000 B:2000"
                                              << "";
        // A and C are lifted out together and dropped into the gap before B, keeping their own
        // order.
        QTest::newRow("reorder two") << "A:1000 B:2000 C:3000"
                                     << "reorder 0,2>1"
                                     << "A:0 C:1000 B:2000"
                                     << "";
        // The offsets come from the queue list the views show: equal positions in the order made.
        QTest::newRow("reorder among equal positions") << "B:1000 A:1000 C:1000"
                                                       << "reorder 2>0"
                                                       << "C:0 B:1000 A:2000"
                                                       << "";
        QTest::newRow("clear") << "A:1000 B:2000"
                               << "clear"
                               << ""
                               << "";
        // The gap left by B is not closed; removing never renumbers the others.
        QTest::newRow("remove keeps positions") << "A:1000 B:2000 C:3000"
                                                << "remove B"
                                                << "A:1000 C:3000"
                                                << "";
        QTest::newRow("remove what is not queued") << "A:1000"
                                                   << "remove B"
                                                   << "A:1000"
                                                   << "";
    }

    void positions()
    {
        QFETCH(QString, queue);
        QFETCH(QString, op);
        QFETCH(QString, expected);
        QFETCH(QString, toast);
        QueueFixture f;
        f.setQueue(queue);
        // Created after setQueue, so the save made by the setup is not counted.
        QSignalSpy saved(f.context.get(), &ModelContext::saved);

        const QStringList words = op.split(QLatin1Char(' '));
        const QString verb = words[0];
        AppStore &store = *f.store;
        // The return value has to agree with the toast: true for an added episode, false for one
        // already queued.
        if (verb == u"enqueue")
            QCOMPARE(store.enqueue(f.episodes.value(words[1])), toast == u"Added to queue");
        else if (verb == u"playNext")
            store.playNext(f.episodes.value(words[1]));
        else if (verb == u"head")
            PlayQueue::moveToHead(f.context.get(), words[1], f.clock.now());
        else if (verb == u"batch")
            store.playNextBatch(f.named(words.mid(1)), QStringLiteral("auto"));
        else if (verb == u"reorder")
            store.reorderQueue(
                offsets(words[1].section(QLatin1Char('>'), 0, 0)), words[1].section(QLatin1Char('>'), 1).toInt());
        else if (verb == u"clear")
            store.clearQueue();
        else if (verb == u"remove")
            store.removeFromQueue(f.episodes.value(words[1]));

        QCOMPARE(f.queue(), expected);
        // The list the views show has the same order, ties included.
        QueueModel shown;
        // The model gets its context after the operation, so this checks what it loads and not how
        // it follows changes.
        shown.setContext(f.context.get());
        QStringList ids;
        for (const QString &entry : expected.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            ids << entry.section(QLatin1Char(':'), 0, 0);
        QCOMPARE(shown.episodeIds(), ids);
        QCOMPARE(f.store->toasts().isEmpty() ? QString() : f.store->toasts().last().message, toast);
        // Nothing that changes nothing is saved (clear and reorder save regardless).
        if (expected == queue && verb != u"clear" && verb != u"reorder")
            QCOMPARE(saved.count(), 0);
    }

    // Moving an entry to the head gives it a fresh added time while its episode stays linked. B is
    // used because moving A, already the head, would change nothing.
    void movedEntriesAreNew()
    {
        QueueFixture f;
        f.setQueue(QStringLiteral("A:1000 B:2000"));
        // Copied out before the move, since the entry found afterwards need not be the same
        // object.
        const QDateTime before = PlayQueue::existing(f.context.get(), QStringLiteral("B"))->addedAt();
        f.clock.advance(60'000);
        PlayQueue::moveToHead(f.context.get(), QStringLiteral("B"), f.clock.now());
        QueueItem *moved = PlayQueue::existing(f.context.get(), QStringLiteral("B"));
        QCOMPARE(moved->addedReason(), QStringLiteral("manual"));
        QVERIFY(moved->addedAt() > before);
        QCOMPARE(moved->episode(), f.episodes.value(QStringLiteral("B")));
    }

    void silentAndBatchReasons()
    {
        QueueFixture f;
        // The last argument suppresses the toast. The return value still tells an added episode
        // from a duplicate, and a batch shows no toast without being asked.
        QVERIFY(f.store->enqueue(f.episodes.value(QStringLiteral("A")), QStringLiteral("manual"), true));
        QVERIFY(!f.store->enqueue(f.episodes.value(QStringLiteral("A")), QStringLiteral("manual"), true));
        f.store->playNextBatch(f.named({ QStringLiteral("X") }), QStringLiteral("auto"));
        QVERIFY(f.store->toasts().isEmpty());
        QCOMPARE(PlayQueue::existing(f.context.get(), QStringLiteral("X"))->addedReason(), QStringLiteral("auto"));
    }

    // Deleting the show takes its episodes along but leaves the queue entries, which keep their id
    // and have a null episode. Code that walks the queue must expect that.
    void entryOfADeletedEpisodeStays()
    {
        QueueFixture f;
        f.setQueue(QStringLiteral("A:1000 B:2000"));
        f.context->remove(f.context->fetchById<Show>(QStringLiteral("show_q")));
        f.context->save();
        const QList<QueueItem *> queue = PlayQueue::load(f.context.get());
        QCOMPARE(queue.size(), 2);
        QVERIFY(!queue[0]->episode());
        // Offsets count the orphaned entry like any other, so A can still be moved behind B.
        f.store->reorderQueue({ 0 }, 2);
        QCOMPARE(f.queue(), QStringLiteral("B:0 A:1000"));
    }
};

TUVO_TEST_MAIN(TestPlayQueue)
#include "tst_playqueue.moc"
