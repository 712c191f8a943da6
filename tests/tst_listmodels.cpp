/*
 * Runs the list models and record lookups against a store opened in a temporary directory, and
 * checks what a view would see of them: the row order, the row signals and the records left after
 * a save. Before each test, init stores one show with four episodes. Most tests then attach a
 * model to that context, change records through it and save, and compare the rows afterwards,
 * since the expected changes arrive with the save. Some tests open the same store file again, to
 * get a context that has not yet read the records.
 */
#include "ListModels/ConceptsModel.h"
#include "ListModels/EpisodeLookup.h"
#include "ListModels/EpisodesModel.h"
#include "ListModels/HighlightsModel.h"
#include "ListModels/QueueModel.h"
#include "ListModels/ShowLookup.h"
#include "ListModels/ShowsModel.h"
#include "ListModels/TranscriptLinesModel.h"
#include "ListModels/TranscriptSearchModel.h"
#include "Models/Concept.h"
#include "Models/Highlight.h"
#include "Models/QueueItem.h"
#include "Models/TranscriptLineModel.h"
#include "Screens/Home/InProgressModel.h"
#include "Screens/Home/LibraryEpisodesModel.h"
#include "TempDataDirs.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

namespace {

const QDateTime kAdded(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);

// Days of January 2026, so n must be 1 to 31; beyond that the QDate is invalid. A larger n is
// newer, which puts it nearer the top of the lists that run newest first.
QDateTime day(int n)
{
    return QDateTime(QDate(2026, 1, n), QTime(8, 0), Qt::UTC);
}

// Every signal a model sends about its rows, as one line each, so a test reads what a view was told.
struct RowSignals
{
    QStringList seen;
    // The connections capture this and have no receiver to end them, so the recorder must stay
    // where it was built and outlive the model's last row signal. Changes made before it is built
    // are not recorded, which is why tests create it after their setup.
    explicit RowSignals(QAbstractItemModel *model)
    {
        QObject::connect(model, &QAbstractItemModel::modelReset, [this] { seen.append(QStringLiteral("reset")); });
        QObject::connect(model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex &, int first, int last) {
            seen.append(QStringLiteral("insert %1-%2").arg(first).arg(last));
        });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex &, int first, int last) {
            seen.append(QStringLiteral("remove %1-%2").arg(first).arg(last));
        });
        QObject::connect(model, &QAbstractItemModel::rowsMoved,
            [this](const QModelIndex &, int first, int, const QModelIndex &, int to) {
                // Qt gives the target as the row the block is placed before, counted before the
                // move, so row 1 moved down by one place reads move 1>3. The last moved row is
                // left out.
                seen.append(QStringLiteral("move %1>%2").arg(first).arg(to));
            });
    }
};

// Counts how often the list runs its query.
class CountingEpisodesModel : public EpisodesModel
{
public:
    mutable int queries = 0;

protected:
    // Counts, then hands on to the real query, so the rows stay those of the plain model.
    std::optional<Fetch> query() const override
    {
        ++queries;
        return EpisodesModel::query();
    }
};

// Reads the id by property name, so it works for a list of any record type that has one. Rows
// whose record is gone are left out by records(), so the answer can be shorter than rowCount().
QStringList idsOf(const RecordListModel &model)
{
    QStringList ids;
    for (Record *record : model.records())
        ids.append(record->property("id").toString());
    return ids;
}

} // namespace

class TestListModels : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempDataDirs> m_dirs;
    // Declared after the directories so that it is destroyed first, while its file still exists.
    std::unique_ptr<ModelContext> m_ctx;
    // Belongs to the context of init. A test that opens m_ctx anew must fetch it again before
    // addEpisode falls back on it.
    Show *m_show = nullptr;

    // Inserts without saving, so a test can gather several changes into one save. The show is set
    // before the insert, and without one the episode goes to m_show.
    Episode *addEpisode(const QString &id, int dayOfMonth, Show *show = nullptr)
    {
        auto *episode = new Episode(id, id + QStringLiteral("-guid"), id, day(dayOfMonth), 1800,
            QStringLiteral("https://example.org/") + id + QStringLiteral(".mp3"));
        episode->setShow(show ? show : m_show);
        m_ctx->insert(episode);
        return episode;
    }

    Show *addShow(const QString &id)
    {
        auto *show = new Show(id, id, {}, QStringLiteral("https://example.org/") + id, {}, {}, {}, {}, {}, kAdded);
        m_ctx->insert(show);
        return show;
    }

private Q_SLOTS:
    void init()
    {
        m_dirs = std::make_unique<TempDataDirs>();
        m_ctx = ModelContext::open(m_dirs->dataHome() + QStringLiteral("/Tuvo/Tuvo.store"));
        QVERIFY(m_ctx);
        m_show = addShow(QStringLiteral("show_a"));
        // Days 2, 4, 6 and 8, so ep4 is the newest and the odd days between are free for episodes
        // a test adds later: day 5 falls between ep3 and ep2.
        for (int i = 1; i <= 4; ++i)
            addEpisode(QStringLiteral("ep%1").arg(i), i * 2);
        QVERIFY(m_ctx->save());
    }
    void cleanup()
    {
        // The context goes first, as its store file lies in the directories released next.
        m_ctx.reset();
        m_dirs.reset();
    }

    void aSaveReachesTheViewsAsRowChangesNotAReset()
    {
        EpisodesModel episodes;
        QAbstractItemModelTester tester(&episodes, QAbstractItemModelTester::FailureReportingMode::QtTest);
        episodes.setContext(m_ctx.get());
        episodes.setParentId(QStringLiteral("show_a"));
        QCOMPARE(idsOf(episodes), (QStringList { "ep4", "ep3", "ep2", "ep1" }));
        // A persistent index follows its row through inserts, removals and moves, but a reset
        // would make it invalid.
        const QPersistentModelIndex kept = episodes.index(1); // ep3
        RowSignals rows(&episodes);

        addEpisode(QStringLiteral("ep5"), 5); // between ep3 and ep2
        addEpisode(QStringLiteral("ep6"), 5); // the same day: after it, in the order they were stored
        QVERIFY(m_ctx->save());
        m_ctx->remove(m_ctx->fetchById<Episode>(QStringLiteral("ep4")));
        QVERIFY(m_ctx->save());
        m_ctx->fetchById<Episode>(QStringLiteral("ep1"))->setPubDate(day(20)); // to the top
        QVERIFY(m_ctx->save());

        QCOMPARE(idsOf(episodes), (QStringList { "ep1", "ep3", "ep5", "ep6", "ep2" }));
        // Two episodes saved together make one insert of rows 2 to 3. Removing ep4 then takes row
        // 0, which leaves ep1 last at row 4, and its new date moves it to row 0.
        QCOMPARE(rows.seen, (QStringList { "insert 2-3", "remove 0-0", "move 4>0" }));
        QVERIFY(kept.isValid());
        QCOMPARE(episodes.get(kept.row()), m_ctx->fetchById<Episode>(QStringLiteral("ep3")));
    }

    void aOneRowListTellsWhenItsFirstRecordIsAnother()
    {
        EpisodesModel newest;
        newest.setContext(m_ctx.get());
        newest.setParentId(QStringLiteral("show_a"));
        // With one row the count cannot show that a newer episode replaced the old one, so
        // firstChanged has to.
        newest.setLimit(1);
        QSignalSpy first(&newest, &RecordListModel::firstChanged);
        QSignalSpy count(&newest, &RecordListModel::countChanged);
        QCOMPARE(newest.first(), m_ctx->fetchById<Episode>(QStringLiteral("ep4")));

        addEpisode(QStringLiteral("ep1b"), 3); // older: the head stays
        QVERIFY(m_ctx->save());
        QCOMPARE(first.count(), 0);
        Episode *latest = addEpisode(QStringLiteral("ep9"), 9);
        QVERIFY(m_ctx->save());
        QCOMPARE(first.count(), 1);
        QCOMPARE(newest.first(), latest);
        QCOMPARE(count.count(), 0); // one row before and after
        // Removing the show takes its episodes with it, so the head goes from ep9 to null, which
        // is the second change.
        m_ctx->remove(m_ctx->fetchById<Show>(QStringLiteral("show_a")));
        QVERIFY(m_ctx->save());
        QCOMPARE(first.count(), 2);
        QCOMPARE(newest.first(), nullptr);
    }

    void aSaveOfFieldsTheQueryDoesNotReadRunsNoQuery()
    {
        CountingEpisodesModel episodes;
        episodes.setContext(m_ctx.get());
        episodes.setParentId(QStringLiteral("show_a"));
        // Setting the context and the parent may already have run the query, so the test counts
        // from here.
        const int before = episodes.queries;
        Episode *episode = m_ctx->fetchById<Episode>(QStringLiteral("ep2"));
        episode->setPosition(42);
        episode->setPlayed(0.3);
        QVERIFY(m_ctx->save());
        QCOMPARE(episodes.queries, before);
        // The date decides the order, so this save costs exactly one query and puts ep2, now the
        // newest, in row 0.
        episode->setPubDate(day(28));
        QVERIFY(m_ctx->save());
        QCOMPARE(episodes.queries, before + 1);
        QCOMPARE(episodes.get(0), episode);
    }

    void deletingAParentEmptiesEveryListThatShowedItsChildren()
    {
        Episode *episode = m_ctx->fetchById<Episode>(QStringLiteral("ep1"));
        for (int i = 0; i < 3; ++i) {
            // Times 30, 20 and 10 run against the insert order, so a list that merely kept that
            // order would show 30 first.
            auto *line = new TranscriptLineModel(30 - i * 10, QStringLiteral("line %1").arg(i), {}, i);
            line->setEpisode(episode);
            m_ctx->insert(line);
        }
        auto *highlight = new Highlight(QStringLiteral("hl_1"), 10, QStringLiteral("line 1"), {}, kAdded);
        highlight->setEpisode(episode);
        m_ctx->insert(highlight);
        // The entry is given the episode id as a value besides its link to the episode, so the id
        // is still there once the episode is deleted.
        auto *item = new QueueItem(episode->id(), 1000, QStringLiteral("manual"), kAdded);
        item->setEpisode(episode);
        m_ctx->insert(item);
        QVERIFY(m_ctx->save());

        EpisodesModel all;
        TranscriptLinesModel lines;
        HighlightsModel highlights;
        QueueModel queue;
        ShowsModel shows;
        QList<RecordListModel *> models { &all, &lines, &highlights, &queue, &shows };
        std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
        for (RecordListModel *model : models) {
            testers.push_back(std::make_unique<QAbstractItemModelTester>(
                model, QAbstractItemModelTester::FailureReportingMode::QtTest));
            model->setContext(m_ctx.get());
        }
        lines.setParentId(episode->id());
        QCOMPARE(all.rowCount(), 4);
        QCOMPARE(lines.rowCount(), 3);
        QCOMPARE(static_cast<TranscriptLineModel *>(lines.get(0))->t(), 10.0); // by start time
        QCOMPARE(highlights.rowCount(), 1);
        QCOMPARE(queue.episodeIds(), QStringList { episode->id() });

        QSignalSpy queueIds(&queue, &QueueModel::episodeIdsChanged);
        // One removal has to travel down: the show takes its episodes, and these take their lines
        // and highlights.
        m_ctx->remove(m_show);
        QVERIFY(m_ctx->save());
        QCOMPARE(all.rowCount(), 0);
        QCOMPARE(lines.rowCount(), 0);
        QCOMPARE(highlights.rowCount(), 0);
        QCOMPARE(shows.rowCount(), 0);
        // The queue entry stays, reading its episode as absent.
        QCOMPARE(queue.rowCount(), 1);
        QCOMPARE(static_cast<QueueItem *>(queue.get(0))->episode(), nullptr);
        QCOMPARE(queueIds.size(), 0);
    }

    void queueIdsFollowTheQueueOrder()
    {
        QueueModel queue;
        QAbstractItemModelTester tester(&queue, QAbstractItemModelTester::FailureReportingMode::QtTest);
        queue.setContext(m_ctx.get());
        // Read once, as a binding does: from then on every change is signalled.
        QVERIFY(queue.episodeIds().isEmpty());
        QSignalSpy changed(&queue, &QueueModel::episodeIdsChanged);
        QList<QueueItem *> items;
        for (const char *id : { "ep1", "ep2", "ep3" }) {
            // Positions 1000, 2000 and 3000 leave gaps, so one entry can be moved by changing its
            // position alone.
            auto *item
                = new QueueItem(QString::fromLatin1(id), 1000 * (items.size() + 1), QStringLiteral("manual"), kAdded);
            item->setEpisode(m_ctx->fetchById<Episode>(QString::fromLatin1(id)));
            m_ctx->insert(item);
            items.append(item);
        }
        QVERIFY(m_ctx->save());
        QCOMPARE(queue.episodeIds(), (QStringList { "ep1", "ep2", "ep3" }));
        items[2]->setPosition(500);
        QVERIFY(m_ctx->save());
        QCOMPARE(queue.episodeIds(), (QStringList { "ep3", "ep1", "ep2" }));
        QCOMPARE(changed.size(), 2);
        // The rows' question: the answer follows a removal, with the change that tells them to ask.
        QVERIFY(queue.contains(QStringLiteral("ep1")));
        QVERIFY(!queue.contains(QStringLiteral("ep4")));
        m_ctx->remove(items[0]);
        QVERIFY(m_ctx->save());
        QVERIFY(!queue.contains(QStringLiteral("ep1")));
        QCOMPARE(changed.size(), 3);
    }

    void conceptsKeepTheStoreOrder()
    {
        ConceptsModel concepts;
        QAbstractItemModelTester tester(&concepts, QAbstractItemModelTester::FailureReportingMode::QtTest);
        concepts.setContext(m_ctx.get());
        for (const char *name : { "Zeal", "Attention", "Memory" })
            m_ctx->insert(new Concept(QString::fromLatin1(name), QStringLiteral("Mind"), 1, {}, kAdded));
        QVERIFY(m_ctx->save());
        QCOMPARE(concepts.rowCount(), 3);
        QCOMPARE(static_cast<Concept *>(concepts.get(0))->name(), QStringLiteral("Zeal"));
        // Recording starts after the inserts, so an empty list means the changed count caused no
        // insert, removal, move or reset.
        RowSignals rows(&concepts);
        static_cast<Concept *>(concepts.get(1))->setCount(7); // a field: the row notifies by itself
        QVERIFY(m_ctx->save());
        QCOMPARE(rows.seen, QStringList {});
    }

    void transcriptSearchFollowsNewLines()
    {
        TranscriptSearchModel search;
        QAbstractItemModelTester tester(&search, QAbstractItemModelTester::FailureReportingMode::QtTest);
        search.setContext(m_ctx.get());
        // The text is set before a matching line exists. The row found later must come from the
        // save, since the test does not set the text again.
        search.setText(QStringLiteral("canon"));
        QCOMPARE(search.rowCount(), 0);
        auto *line = new TranscriptLineModel(5, QStringLiteral("A personal canon"), {}, 0);
        line->setEpisode(m_ctx->fetchById<Episode>(QStringLiteral("ep1")));
        m_ctx->insert(line);
        QVERIFY(m_ctx->save());
        QCOMPARE(search.rowCount(), 1);
    }

    void lookupsFollowInsertAndDelete()
    {
        EpisodeLookup lookup;
        QSignalSpy changed(&lookup, &RecordLookup::recordChanged);
        lookup.setContext(m_ctx.get());
        // Set by property name and before the episode exists. The lookup must keep the id and find
        // the record when a later save brings it.
        lookup.setProperty("episodeId", QStringLiteral("ep9"));
        QCOMPARE(lookup.episode(), nullptr);
        Episode *added = addEpisode(QStringLiteral("ep9"), 9);
        QVERIFY(m_ctx->save());
        QCOMPARE(lookup.episode(), added);
        m_ctx->remove(added);
        QVERIFY(m_ctx->save());
        QCOMPARE(lookup.episode(), nullptr);
        // One change when ep9 appears and one when it goes. Setting the context and an id without
        // a match sent none, as the spy was there first.
        QCOMPARE(changed.size(), 2);

        ShowLookup show;
        show.setContext(m_ctx.get());
        show.setProperty("showId", QStringLiteral("show_a"));
        QCOMPARE(show.show(), m_show);
    }

    void sortedLinesNotifyOnceForABatch()
    {
        Episode *episode = m_ctx->fetchById<Episode>(QStringLiteral("ep1"));
        QCOMPARE(episode->sortedTranscriptLines().size(), 0);
        QSignalSpy sorted(episode, &Episode::sortedTranscriptLinesChanged);
        for (int i = 0; i < 50; ++i) {
            auto *line = new TranscriptLineModel(100 - i, QString::number(i), {}, i);
            line->setEpisode(episode);
            m_ctx->insert(line);
        }
        // Nothing is sent during the inserts. The signal comes once the event loop runs, which
        // QTRY_COMPARE sees to, and the 50 changes share it.
        QCOMPARE(sorted.size(), 0);
        QTRY_COMPARE(sorted.size(), 1);
        const QList<TranscriptLineModel *> lines = episode->sortedTranscriptLines();
        QCOMPARE(lines.size(), 50);
        // Times run from 100 down to 51, so the last line inserted sorts first.
        QCOMPARE(lines.first()->t(), 51.0);
    }

    // Lines read through their episode in a fresh context once kept pointers to lines that were deleted
    // and freed, because the lines did not know the episode they were read through.
    void inProgressListsStartedUnfinishedEpisodesNewestFirst()
    {
        InProgressModel progress;
        QAbstractItemModelTester tester(&progress, QAbstractItemModelTester::FailureReportingMode::QtTest);
        progress.setLimit(3);
        progress.setContext(m_ctx.get());
        QCOMPARE(progress.rowCount(), 0);
        for (const char *id : { "ep1", "ep2", "ep3", "ep4" })
            m_ctx->fetchById<Episode>(QString::fromLatin1(id))->setPlayed(0.5);
        QVERIFY(m_ctx->save());
        QCOMPARE(idsOf(progress), (QStringList { "ep4", "ep3", "ep2" }));

        RowSignals rows(&progress);
        m_ctx->fetchById<Episode>(QStringLiteral("ep3"))->setPlayed(1.0); // finished: ep1 moves up
        QVERIFY(m_ctx->save());
        QCOMPARE(idsOf(progress), (QStringList { "ep4", "ep2", "ep1" }));
        QVERIFY(!rows.seen.contains(QStringLiteral("reset")));
    }

    void libraryTabsFilterByTheFlagsAlone()
    {
        Show *other = addShow(QStringLiteral("show_b"));
        addEpisode(QStringLiteral("b1"), 5, other)->setDownloaded(true);
        Episode *ep2 = m_ctx->fetchById<Episode>(QStringLiteral("ep2"));
        ep2->setDownloaded(true);
        ep2->setLocalFilePath(QStringLiteral("/nowhere/gone.mp3")); // the file plays no part
        auto *line = new TranscriptLineModel(0, QStringLiteral("a line"), {}, 0);
        line->setEpisode(m_ctx->fetchById<Episode>(QStringLiteral("ep3"))); // lines without the flag
        m_ctx->insert(line);
        m_ctx->fetchById<Episode>(QStringLiteral("ep1"))->setTranscribed(true);
        QVERIFY(m_ctx->save());

        LibraryEpisodesModel tab;
        QAbstractItemModelTester tester(&tab, QAbstractItemModelTester::FailureReportingMode::QtTest);
        tab.setContext(m_ctx.get());
        QCOMPARE(idsOf(tab), (QStringList { "ep4", "ep3", "b1", "ep2", "ep1" }));
        tab.setTab(LibraryEpisodesModel::Downloaded);
        QCOMPARE(idsOf(tab), (QStringList { "b1", "ep2" }));
        tab.setTab(LibraryEpisodesModel::Transcripts);
        QCOMPARE(idsOf(tab), (QStringList { "ep1" }));
        tab.setTab(LibraryEpisodesModel::Shows);
        QCOMPARE(tab.rowCount(), 0);

        tab.setTab(LibraryEpisodesModel::Downloaded);
        RowSignals rows(&tab);
        m_ctx->fetchById<Episode>(QStringLiteral("ep4"))->setDownloaded(true);
        QVERIFY(m_ctx->save());
        QCOMPARE(idsOf(tab), (QStringList { "ep4", "b1", "ep2" }));
        // ep4 is the newest of the downloaded ones, so it enters at row 0 and the two rows below
        // are kept.
        QCOMPARE(rows.seen, QStringList { "insert 0-0" });
    }

    void aLongListReadsTheRecordsOfTheRowsAskedFor()
    {
        Show *other = addShow(QStringLiteral("show_b"));
        for (int i = 0; i < 600; ++i) // newer than the four of show_a
            addEpisode(QStringLiteral("b%1").arg(i), 10, other);
        QVERIFY(m_ctx->save());
        // A fresh context has no episode objects yet, so those found later were read for the list.
        // The save above must come first, as only stored rows are seen here.
        m_ctx = ModelContext::open(m_dirs->dataHome() + QStringLiteral("/Tuvo/Tuvo.store"));
        m_show = m_ctx->fetchById<Show>(QStringLiteral("show_a"));
        // Record objects are children of their context, so counting them tells how many episodes
        // have been read from the store.
        const auto readEpisodes = [this] { return m_ctx->findChildren<Episode *>().size(); };

        LibraryEpisodesModel tab;
        QAbstractItemModelTester tester(&tab, QAbstractItemModelTester::FailureReportingMode::QtTest);
        tab.setContext(m_ctx.get());
        QCOMPARE(tab.rowCount(), 604);
        const qsizetype atOpen = readEpisodes();
        QVERIFY2(atOpen < 200, qPrintable(QString::number(atOpen))); // what the model tester asked for
        const int idRole = tab.roleNames().key("id");
        QCOMPARE(tab.data(tab.index(300), idRole).toString(), QStringLiteral("b300"));
        // Asking for row 300 may read some neighbours along with it, but no more than 100 records.
        QVERIFY(readEpisodes() - atOpen <= 100);

        // Rows still unread follow saves by their keys like the others.
        RowSignals rows(&tab);
        addEpisode(QStringLiteral("new"), 28);
        m_ctx->remove(m_ctx->fetchById<Episode>(QStringLiteral("b450")));
        QVERIFY(m_ctx->save());
        // The removal is reported first, with the old row number of b450; the new episode then
        // enters at the top.
        QCOMPARE(rows.seen, (QStringList { "remove 450-450", "insert 0-0" }));
        // The removal at 450 lies below b300, so only the insert shifts it, from 300 to 301.
        QCOMPARE(tab.data(tab.index(301), idRole).toString(), QStringLiteral("b300"));
        QCOMPARE(tab.get(0)->property("id").toString(), QStringLiteral("new"));
        QCOMPARE(tab.get(603)->property("id").toString(), QStringLiteral("ep1"));
        // Minus one for b450 and plus one for the new episode leaves b599 at row 599.
        QCOMPARE(tab.indexOf(m_ctx->fetchById<Episode>(QStringLiteral("b599"))), 599);
        // A record of another type whose key is also a key of the list.
        QCOMPARE(tab.indexOf(m_ctx->fetchById<Show>(QStringLiteral("show_b"))), -1);
    }

    void aRowWhoseRecordIsGoneBeforeTheSaveShowsNothing()
    {
        m_ctx = ModelContext::open(m_dirs->dataHome() + QStringLiteral("/Tuvo/Tuvo.store"));
        LibraryEpisodesModel tab;
        tab.setContext(m_ctx.get());
        QCOMPARE(tab.rowCount(), 4);
        // Gone before the list read it: its row stays until the save, empty.
        m_ctx->remove(m_ctx->fetchById<Episode>(QStringLiteral("ep1")));
        QCOMPARE(tab.get(3), nullptr);
        QCOMPARE(tab.data(tab.index(3), tab.roleNames().key("id")), QVariant());
        QCOMPARE(idsOf(tab), (QStringList { "ep4", "ep3", "ep2" }));
        QVERIFY(m_ctx->save());
        QCOMPARE(tab.rowCount(), 3);
    }

    void anotherStoreWithTheSameKeysReplacesEveryRow()
    {
        LibraryEpisodesModel tab;
        tab.setContext(m_ctx.get());
        QCOMPARE(tab.get(0), m_ctx->fetchById<Episode>(QStringLiteral("ep4")));
        std::unique_ptr<ModelContext> other
            = ModelContext::open(m_dirs->dataHome() + QStringLiteral("/Tuvo/Tuvo.store"));
        tab.setContext(other.get());
        // Both contexts read one file, so the keys are equal and only the record objects differ.
        // Comparing keys alone would leave rows pointing into the first context.
        QCOMPARE(tab.get(0), other->fetchById<Episode>(QStringLiteral("ep4")));
    }

    void aListBuiltInQmlRunsItsQueryOnceItsPropertiesAreSet()
    {
        addEpisode(QStringLiteral("b1"), 5, addShow(QStringLiteral("show_b")));
        QVERIFY(m_ctx->save());
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(TUVO_QML_IMPORT_DIR));
        QQmlComponent component(&engine);
        // The context first: a list that fetched at once would read every show's episodes on the way.
        component.setData("import Tuvo\nEpisodesModel { property var ctx; property string show; property int most: 0; "
                          "context: ctx; showId: show; onCountChanged: most = Math.max(most, count) }",
            {});
        std::unique_ptr<QObject> model(
            component.createWithInitialProperties({ { QStringLiteral("ctx"), QVariant::fromValue(m_ctx.get()) },
                { QStringLiteral("show"), QStringLiteral("show_a") } }));
        QVERIFY2(model, qPrintable(component.errorString()));
        QCOMPARE(static_cast<EpisodesModel *>(model.get())->rowCount(), 4);
        // The property most keeps the highest count signalled, so 5 here would show a fetch made
        // before showId was set, with the other show's episode in it.
        QCOMPARE(model->property("most").toInt(), 4);
    }

    void childrenReadFromTheFileLeaveTheirListWhenDeleted()
    {
        Episode *episode = m_ctx->fetchById<Episode>(QStringLiteral("ep1"));
        for (int i = 0; i < 2; ++i) {
            auto *line = new TranscriptLineModel(i, QString::number(i), {}, i);
            line->setEpisode(episode);
            m_ctx->insert(line);
        }
        QVERIFY(m_ctx->save());
        // Opened again so that the lines are read from the file and reach their episode that way,
        // not through setEpisode.
        m_ctx = ModelContext::open(m_dirs->dataHome() + QStringLiteral("/Tuvo/Tuvo.store"));
        episode = m_ctx->fetchById<Episode>(QStringLiteral("ep1"));
        const QList<TranscriptLineModel *> lines = episode->transcriptLines();
        QCOMPARE(lines.size(), 2);
        m_ctx->remove(lines.first());
        QVERIFY(m_ctx->save());
        // Carries out pending deleteLater calls now, so the lists below are read after such
        // objects are freed and a pointer left behind would be stale.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(episode->transcriptLines().size(), 1);
        QCOMPARE(episode->sortedTranscriptLines().size(), 1);
    }
};

TUVO_TEST_MAIN(TestListModels)
#include "tst_listmodels.moc"
