/*
 * Tests the storage layer against real SQLite files in a temporary folder that is new for each
 * test. Many tests fill a store through a ModelContext, change or damage it, and then compare
 * three views: the records in memory, what fetch and count return, and what a second context reads
 * once the first is gone. Inserts, edits and removals stay pending until save makes them lasting,
 * and the list models follow that save. The later tests break the file, fill the disk or forbid
 * writing, and expect memory and file to agree afterwards.
 */
#include "ListModels/EpisodesModel.h"
#include "ListModels/QueueModel.h"
#include "ListModels/TranscriptSearchModel.h"
#include "Models/AppSettingsRecord.h"
#include "Models/Concept.h"
#include "Models/Episode.h"
#include "Models/Highlight.h"
#include "Models/QueueItem.h"
#include "Models/Show.h"
#include "Models/TranscriptLineModel.h"
#include "SmallDisk.h"
#include "Storage/ModelContext.h"
#include "TempDataDirs.h"

#include <QAbstractItemModelTester>
#include <QCryptographicHash>
#include <QFile>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace {

// A fixed UTC time with whole seconds, so a value read back from the store can be compared for
// equality in any time zone.
const QDateTime kAdded(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);

// The hash covers the single file at the path, not a journal or log beside it. Tests take it
// before and after an open or a save that must leave the file alone.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The pointers refer to records handed to ctx, which frees a removed record at a later save; they
// are not to be used once ctx is reset.
struct Library
{
    std::unique_ptr<ModelContext> ctx;
    Show *show = nullptr;
    Episode *first = nullptr;
    Episode *second = nullptr;
};

// The id makes the other texts: "show_a_ep_1" on day 1 gets the title "Episode show_a_ep_1" and
// the date 1 January 2026, 08:00 UTC. The day has to be valid for January, and it decides the
// order when episodes are listed by date. Nothing is saved here; that is left to the caller.
Episode *addEpisode(ModelContext *ctx, Show *show, const QString &id, int day)
{
    auto *episode = new Episode(id, id + QStringLiteral("-guid"), QStringLiteral("Episode ") + id,
        QDateTime(QDate(2026, 1, day), QTime(8, 0), Qt::UTC), 1800,
        QStringLiteral("https://example.org/") + id + QStringLiteral(".mp3"));
    episode->setShow(show);
    ctx->insert(episode);
    return episode;
}

} // namespace

class TestStore : public QObject
{
    Q_OBJECT

    QString storePath() const { return m_dirs->dataHome() + QStringLiteral("/Tuvo/Tuvo.store"); }

    // Gives one show with two episodes, each holding three transcript lines and one highlight, all
    // saved: the 2 episodes, 6 lines and 2 highlights that later checks count on. A failed open
    // ends the run with qFatal, because QVERIFY returns without a value and cannot be used in a
    // function that returns one.
    Library library()
    {
        Library lib;
        QString error;
        lib.ctx = ModelContext::open(storePath(), &error);
        if (!lib.ctx)
            qFatal("open failed: %s", qPrintable(error));
        lib.show = new Show(QStringLiteral("show_a"), QStringLiteral("Show A"), QStringLiteral("Host"),
            QStringLiteral("https://example.org/feed"), QStringLiteral("https://example.org/a.png"), {}, {}, {}, {},
            kAdded);
        lib.ctx->insert(lib.show);
        lib.first = addEpisode(lib.ctx.get(), lib.show, QStringLiteral("show_a_ep_1"), 1);
        lib.second = addEpisode(lib.ctx.get(), lib.show, QStringLiteral("show_a_ep_2"), 2);
        for (Episode *episode : { lib.first, lib.second }) {
            for (int i = 0; i < 3; ++i) {
                auto *line = new TranscriptLineModel(i * 10, QStringLiteral("line %1").arg(i), {}, i);
                line->setEpisode(episode);
                lib.ctx->insert(line);
            }
            auto *highlight
                = new Highlight(QStringLiteral("hl_") + episode->id(), 10, QStringLiteral("line 1"), {}, kAdded);
            highlight->setEpisode(episode);
            lib.ctx->insert(highlight);
        }
        lib.ctx->save();
        return lib;
    }

    // Column `column` of every row `sql` gives, run on a connection of its own to the store.
    QStringList onStore(const QString &sql, int column)
    {
        // The inner block makes the query and the connection object go away before removeDatabase,
        // which warns and leaves queries broken if the connection is still in use. A failed open
        // or statement gives an empty list, and so does a statement without rows such as DROP
        // INDEX.
        QStringList values;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            db.setDatabaseName(storePath());
            QSqlQuery query(db);
            if (db.open() && query.exec(sql))
                while (query.next())
                    values.append(query.value(column).toString());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        return values;
    }

    std::unique_ptr<TempDataDirs> m_dirs;

private Q_SLOTS:
    // Qt Test calls init before each test function and each data row, and cleanup after it even on
    // failure, so no store carries over from one to the next.
    void init() { m_dirs = std::make_unique<TempDataDirs>(); }
    void cleanup() { m_dirs.reset(); }

    void newRecordsHaveTheirDefaults()
    {
        // The records are built on the stack and stay outside a context, so these are the values
        // of the constructors alone. Null and empty are told apart: a missing summary is null, not
        // just empty.
        Show show(QStringLiteral("show_x"), {}, {}, {}, {}, {}, {}, {}, {}, kAdded);
        QCOMPARE(show.autoQueue(), QStringLiteral("off"));
        QVERIFY(show.episodes().isEmpty());
        Episode episode(QStringLiteral("e"), QStringLiteral("g"), QStringLiteral("t"), kAdded, 0, {});
        QCOMPARE(episode.played(), 0.0);
        QCOMPARE(episode.position(), 0.0);
        QVERIFY(!episode.downloaded() && !episode.transcribed());
        QVERIFY(episode.aiSummary().isNull() && episode.aiTakeaways().isEmpty() && episode.aiConcepts().isEmpty());
        QVERIFY(!episode.lastPlayedAt().isValid() && !episode.downloadedAt().isValid());
        QVERIFY(episode.localFilePath().isNull() && !episode.transcribedAt().isValid());
        QVERIFY(episode.transcriptLines().isEmpty() && episode.highlights().isEmpty());
        QVERIFY(!episode.show());
    }

    void inProgressIsStrictlyBetweenZeroAndOne_data()
    {
        QTest::addColumn<double>("played");
        QTest::addColumn<bool>("inProgress");
        QTest::newRow("untouched") << 0.0 << false;
        QTest::newRow("half") << 0.5 << true;
        QTest::newRow("finished") << 1.0 << false;
    }
    void inProgressIsStrictlyBetweenZeroAndOne()
    {
        QFETCH(double, played);
        Episode episode;
        episode.setPlayed(played);
        QTEST(episode.isInProgress(), "inProgress");
    }

    void everyFieldSurvivesReopening()
    {
        const QDateTime later = kAdded.addSecs(3600);
        {
            // This context is destroyed at the end of the block, so the checks after it read the
            // file through new objects and cannot pass on values left in memory.
            auto ctx = ModelContext::open(storePath());
            auto *show = new Show(QStringLiteral("show_1"), QStringLiteral("Title ✓"), QStringLiteral("Host"),
                QStringLiteral("https://f"), QStringLiteral("https://a"), QStringLiteral("Pub"), QStringLiteral("Desc"),
                QStringLiteral("Tech"), qint64(1234567890123), kAdded);
            QVERIFY(ctx->insert(show));
            // The size of 5000000000 does not fit in 32 bits, and the description is empty rather
            // than null; both must come back exactly so.
            auto *episode = new Episode(QStringLiteral("show_1_ep_x"), QStringLiteral("guid"), QStringLiteral("Ep"),
                kAdded, 61.5, QStringLiteral("https://audio"), QStringLiteral(""), QStringLiteral("audio/mpeg"),
                qint64(5000000000));
            episode->setShow(show);
            QVERIFY(ctx->insert(episode));
            episode->setPlayed(0.25);
            episode->setPosition(15.5);
            episode->setLastPlayedAt(later);
            episode->setDownloaded(true);
            episode->setDownloadedAt(later);
            episode->setLocalFilePath(QStringLiteral("/tmp/x.mp3"));
            episode->setTranscribed(true);
            episode->setTranscribedAt(later);
            episode->setAiSummary(QStringLiteral("Summary"));
            episode->setAiTakeaways({ QStringLiteral("one"), QStringLiteral("two") });
            // There is one time for each takeaway, and the negative second one must come back
            // unchanged rather than be dropped.
            episode->setAiTakeawayTimes({ 12.0, -1.0 });
            episode->setAiConcepts({ QStringLiteral("Attention") });
            auto *line = new TranscriptLineModel(3, QStringLiteral("Hello"), QStringLiteral("Speaker 1"), 7);
            line->setEpisode(episode);
            QVERIFY(ctx->insert(line));
            auto *highlight = new Highlight(QStringLiteral("hl_1"), 3, QStringLiteral("Hello"), {}, later);
            highlight->setEpisode(episode);
            QVERIFY(ctx->insert(highlight));
            QVERIFY(ctx->insert(new Concept(QStringLiteral("Attention"), QStringLiteral("Mind"), 2,
                { QStringLiteral("show_1_ep_x") }, kAdded, QStringLiteral("Def"), later)));
            // Each of these two records fills one of its three value fields. The false of the
            // second must come back as false, and fields left out as null, so that a stored false
            // is not taken for no value.
            QVERIFY(ctx->insert(new AppSettingsRecord(QStringLiteral("bloomStrength"), {}, 0.5, {})));
            QVERIFY(ctx->insert(new AppSettingsRecord(QStringLiteral("showSecondaryBloom"), {}, {}, false)));
            auto *item = new QueueItem(QStringLiteral("show_1_ep_x"), 1000, QStringLiteral("manual"), later);
            item->setEpisode(episode);
            QVERIFY(ctx->insert(item));
            QVERIFY(ctx->save());
        }
        auto ctx = ModelContext::open(storePath());
        Show *show = ctx->fetchById<Show>(QStringLiteral("show_1"));
        QVERIFY(show);
        QCOMPARE(show->title(), QStringLiteral("Title ✓"));
        QCOMPARE(show->publisher(), QStringLiteral("Pub"));
        QCOMPARE(show->itunesId(), QVariant(qint64(1234567890123)));
        QCOMPARE(show->addedAt(), kAdded);
        QCOMPARE(show->autoQueue(), QStringLiteral("off"));
        QCOMPARE(show->episodes().size(), 1);
        Episode *episode = show->episodes().first();
        QCOMPARE(episode->show(), show);
        QCOMPARE(episode->duration(), 61.5);
        QVERIFY(!episode->episodeDescription().isNull() && episode->episodeDescription().isEmpty());
        QCOMPARE(episode->audioSize(), QVariant(qint64(5000000000)));
        QCOMPARE(episode->played(), 0.25);
        QCOMPARE(episode->position(), 15.5);
        QCOMPARE(episode->lastPlayedAt(), later);
        QVERIFY(episode->downloaded() && episode->transcribed());
        QCOMPARE(episode->localFilePath(), QStringLiteral("/tmp/x.mp3"));
        QCOMPARE(episode->aiTakeaways(), QStringList({ QStringLiteral("one"), QStringLiteral("two") }));
        QCOMPARE(episode->aiTakeawayTimes(), QList<double>({ 12.0, -1.0 }));
        QCOMPARE(episode->aiConcepts(), QStringList { QStringLiteral("Attention") });
        QCOMPARE(episode->transcriptLines().size(), 1);
        TranscriptLineModel *line = episode->transcriptLines().first();
        QCOMPARE(line->speaker(), QStringLiteral("Speaker 1"));
        QCOMPARE(line->lineIndex(), 7);
        QCOMPARE(episode->highlights().first()->createdAt(), later);
        QVERIFY(episode->highlights().first()->note().isNull());
        Concept *idea = ctx->fetch<Concept>().value(0);
        QVERIFY(idea);
        QCOMPARE(idea->episodeIDs(), QStringList { QStringLiteral("show_1_ep_x") });
        QCOMPARE(idea->aiDefinedAt(), later);
        // Sorting by key puts "bloomStrength" before "showSecondaryBloom", which fixes which
        // record is settings[0].
        const auto settings = ctx->fetch<AppSettingsRecord>({ {}, {}, QStringLiteral("key"), -1 });
        QCOMPARE(settings.size(), 2);
        QCOMPARE(settings[0]->doubleValue(), QVariant(0.5));
        QVERIFY(settings[0]->boolValue().isNull() && settings[0]->stringValue().isNull());
        QCOMPARE(settings[1]->boolValue(), QVariant(false));
        QueueItem *item = ctx->fetchById<QueueItem>(QStringLiteral("show_1_ep_x"));
        QCOMPARE(item->position(), 1000);
        QCOMPARE(item->episode(), episode);
    }

    void fetchesShareOneObjectAndItsNotifications()
    {
        Library lib = library();
        Episode *a = lib.ctx->fetchById<Episode>(QStringLiteral("show_a_ep_1"));
        Episode *b = lib.ctx->fetch<Episode>({ QStringLiteral("title = ?"), { QStringLiteral("Episode show_a_ep_1") } })
                         .value(0);
        QCOMPARE(a, b);
        QCOMPARE(a, lib.first);
        // Both names point at one object, so the spy on b hears a change made through a. Setting
        // 0.5 again is no change and sends no second signal.
        QSignalSpy spy(b, &Episode::playedChanged);
        a->setPlayed(0.5);
        a->setPlayed(0.5);
        QCOMPARE(spy.size(), 1);
        QSignalSpy saved(lib.ctx.get(), &ModelContext::saved);
        QVERIFY(lib.ctx->save());
        QCOMPARE(saved.size(), 1);
        QVERIFY(lib.ctx->save());
        QCOMPARE(saved.size(), 1); // nothing to write, nothing announced
    }

    void unsavedChangesAreSeenByFetchesAndLostWithoutSave()
    {
        {
            // The inner block drops the context without a save. The count inside it already finds
            // the new title, so pending edits are part of what queries see, yet the reopened file
            // still has the old one.
            Library lib = library();
            lib.first->setTitle(QStringLiteral("Renamed"));
            QCOMPARE(lib.ctx->count<Episode>({ QStringLiteral("title = ?"), { QStringLiteral("Renamed") } }), 1);
        }
        auto ctx = ModelContext::open(storePath());
        QCOMPARE(
            ctx->fetchById<Episode>(QStringLiteral("show_a_ep_1"))->title(), QStringLiteral("Episode show_a_ep_1"));
    }

    void deletingAShowCascadesAndLeavesTheQueueEntry()
    {
        Library lib = library();
        // The queue entry and the concept both refer to the episode by id, but neither is its
        // child: both must outlive the cascade.
        auto *item = new QueueItem(lib.first->id(), 1000, QStringLiteral("manual"), kAdded);
        item->setEpisode(lib.first);
        QVERIFY(lib.ctx->insert(item));
        QVERIFY(lib.ctx->insert(
            new Concept(QStringLiteral("Idea"), QStringLiteral("Other"), 1, { lib.first->id() }, kAdded)));
        QVERIFY(lib.ctx->save());
        QCOMPARE(lib.first->transcriptLines().size(), 3); // loaded before the delete, so in-memory lists are live

        // The link is cleared, and its signal sent, during remove and not at the save that
        // follows.
        QSignalSpy episodeGone(item, &QueueItem::episodeChanged);
        lib.ctx->remove(lib.show);
        QCOMPARE(episodeGone.size(), 1);
        QVERIFY(!item->episode());
        QVERIFY(lib.ctx->save());
        QCOMPARE(lib.ctx->count<Episode>(), 0);
        QCOMPARE(lib.ctx->count<TranscriptLineModel>(), 0);
        QCOMPARE(lib.ctx->count<Highlight>(), 0);
        QCOMPARE(lib.ctx->count<QueueItem>(), 1);
        QCOMPARE(lib.ctx->fetch<Concept>().first()->episodeIDs(), QStringList { QStringLiteral("show_a_ep_1") });
        QVERIFY(TranscriptSearchModel::search(lib.ctx.get(), QStringLiteral("line"), 10).isEmpty());

        // Closing the first context and opening another shows that the entry is kept in the file
        // with its id, and that its link to the deleted episode stays empty.
        lib.ctx.reset();
        auto ctx = ModelContext::open(storePath());
        QueueItem *again = ctx->fetchById<QueueItem>(QStringLiteral("show_a_ep_1"));
        QVERIFY(again);
        QVERIFY(!again->episode());
    }

    void deletingOneEpisodeUpdatesItsShowAndLeavesTheOther()
    {
        Library lib = library();
        QCOMPARE(lib.show->episodes().size(), 2);
        QSignalSpy listChanged(lib.show, &Show::episodesChanged);
        // The episode leaves its show's list at once, with one signal, before the save. The three
        // lines left of six afterwards belong to the other episode.
        lib.ctx->remove(lib.first);
        QCOMPARE(listChanged.size(), 1);
        QCOMPARE(lib.show->episodes(), QList<Episode *> { lib.second });
        QVERIFY(lib.ctx->save());
        QCOMPARE(lib.ctx->count<TranscriptLineModel>(), 3);
        QCOMPARE(lib.second->transcriptLines().size(), 3);
    }

    void linkingAndDeletingLinesKeepsTheListInStep()
    {
        Library lib = library();
        QCOMPARE(lib.first->transcriptLines().size(), 3);
        auto *line = new TranscriptLineModel(99, QStringLiteral("late"), {}, 3);
        // The line is inserted without an episode and linked afterwards, the reverse of the order
        // in library(), so that setting the link alone has to update the loaded list.
        QVERIFY(lib.ctx->insert(line));
        QSignalSpy changed(lib.first, &Episode::transcriptLinesChanged);
        line->setEpisode(lib.first);
        QCOMPARE(changed.size(), 1);
        QVERIFY(lib.first->transcriptLines().contains(line));
        lib.ctx->remove(line);
        QVERIFY(!lib.first->transcriptLines().contains(line));
        QCOMPARE(lib.first->transcriptLines().size(), 3);
    }

    void sortedTranscriptLinesIsStable()
    {
        Library lib = library();
        Episode *episode = lib.second;
        for (TranscriptLineModel *line : episode->transcriptLines())
            lib.ctx->remove(line);
        // The times 5, 0, 5, 2 go with the texts "0" to "3". Sorted they read 0, 2, 5, 5, which
        // gives "1", "3", "0", "2": the two lines at 5 keep the order they were added in.
        const double times[] = { 5, 0, 5, 2 };
        for (int i = 0; i < 4; ++i) {
            auto *line = new TranscriptLineModel(times[i], QString::number(i), {}, i);
            line->setEpisode(episode);
            lib.ctx->insert(line);
        }
        QStringList order;
        for (TranscriptLineModel *line : episode->sortedTranscriptLines())
            order.append(line->text());
        QCOMPARE(
            order, QStringList({ QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("2") }));
    }

    void uniqueFieldsAreRefused()
    {
        Library lib = library();
        QString error;
        QVERIFY(!lib.ctx->insert(new Show(QStringLiteral("show_a"), {}, {}, {}, {}, {}, {}, {}, {}, kAdded), &error));
        QVERIFY2(error.contains(QLatin1String("show_a")), qPrintable(error));
        // Changing the id of a stored record makes the clash appear later than a repeated insert
        // does: the setter accepts it and the save refuses.
        lib.second->setId(lib.first->id());
        QVERIFY(!lib.ctx->save(&error));
        QCOMPARE(lib.ctx->count<Show>(), 1);
    }

    void foreignOrNewerFilesAreRefusedAndLeftUntouched_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::newRow("not a database") << QByteArray("garbage");
        QTest::newRow("newer schema") << QByteArray("newer");
        QTest::newRow("other sqlite file") << QByteArray("foreign");
    }
    void foreignOrNewerFilesAreRefusedAndLeftUntouched()
    {
        QFETCH(QByteArray, kind);
        const QString path = m_dirs->root() + QStringLiteral("/other.store");
        if (kind == "garbage") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        } else {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("prep"));
                db.setDatabaseName(path);
                QVERIFY(db.open());
                QSqlQuery q(db);
                // Both branches leave a readable SQLite file: one carries a TuvoMetadata table
                // with schema version 2.0.0, the other an unrelated table and no TuvoMetadata, so
                // a file has to be refused for its contents and not just for being unreadable.
                if (kind == "newer") {
                    QVERIFY(q.exec(QStringLiteral("CREATE TABLE TuvoMetadata (key TEXT PRIMARY KEY, value TEXT)")));
                    QVERIFY(q.exec(QStringLiteral("INSERT INTO TuvoMetadata VALUES ('schemaVersion', '2.0.0')")));
                } else {
                    QVERIFY(q.exec(QStringLiteral("CREATE TABLE notes (body TEXT)")));
                }
            }
            QSqlDatabase::removeDatabase(QStringLiteral("prep"));
        }
        // Hashing before and after shows that a refused file was not given tables, a version or
        // other changes while it was being examined.
        const QByteArray before = fileHash(path);
        QString error;
        QVERIFY(!ModelContext::open(path, &error));
        QVERIFY(error.contains(path));
        QCOMPARE(fileHash(path), before);
    }

    // A library written before an index was added gets it when it is opened, and the query it serves
    // reads it instead of every row.
    void aStoreMadeBeforeAnIndexGetsItWhenOpened()
    {
        // The returned Library is dropped at once, which closes its context and leaves a saved
        // store behind for the raw connection to work on.
        library();
        // Column 3 of EXPLAIN QUERY PLAN is the readable detail text, where SQLite names the index
        // it uses. The plan is read three times: with the index, after it is dropped, and after
        // reopening.
        const QString plan = QStringLiteral("EXPLAIN QUERY PLAN SELECT pk FROM \"Episode\" WHERE played > 0 AND "
                                            "played < 1 ORDER BY pubDate DESC, pk ASC LIMIT 3");
        QVERIFY(onStore(plan, 3).join(u'\n').contains(QLatin1String("Episode_inProgress")));
        onStore(QStringLiteral("DROP INDEX \"Episode_inProgress\""), 0);
        QVERIFY(!onStore(plan, 3).join(u'\n').contains(QLatin1String("Episode_inProgress")));

        QString error;
        auto ctx = ModelContext::open(storePath(), &error);
        QVERIFY2(ctx, qPrintable(error));
        const QString after = onStore(plan, 3).join(u'\n');
        QVERIFY2(after.contains(QLatin1String("Episode_inProgress")), qPrintable(after));
    }

    void damagedPagesAreFoundAfterOpeningAndStopWrites()
    {
        {
            Library lib = library();
            // The extra episodes make the file long enough that a page in the middle can be
            // overwritten; the size check below requires more than 16 pages of 4096 bytes.
            for (int i = 0; i < 400; ++i)
                addEpisode(lib.ctx.get(), lib.show, QStringLiteral("show_a_ep_x%1").arg(i), 3);
            QVERIFY(lib.ctx->save());
        }
        // Garbage over a page in the middle of the file: the schema on the first page still reads.
        QFile file(storePath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.size() > 16 * 4096);
        // Offset 8 * 4096 is 32768, the start of the ninth page, since SQLite numbers pages from
        // 1.
        file.seek(8 * 4096);
        file.write(QByteArray(4096, '\x5a'));
        file.close();
        const QByteArray damaged = fileHash(storePath());

        auto ctx = ModelContext::open(storePath());
        QVERIFY(ctx);
        QVERIFY(ctx->notice().isEmpty());
        ctx->checkIntegrityInBackground();
        // A check that ends before its continuation is attached reports from within this call, so the
        // damage is waited for rather than its signal.
        QTRY_VERIFY2_WITH_TIMEOUT(!ctx->notice().isEmpty(), "the background check reports the damage", 10000);
        QVERIFY2(ctx->notice().contains(QStringLiteral("is damaged")), qPrintable(ctx->notice()));

        // Reading goes on; a change stays in memory and the file is left as it was.
        Show *show = ctx->fetchById<Show>(QStringLiteral("show_a"));
        QVERIFY(show);
        show->setTitle(QStringLiteral("Renamed"));
        QString error;
        QVERIFY(!ctx->save(&error));
        QCOMPARE(error, QStringLiteral("the library file is damaged"));
        QCOMPARE(show->title(), QStringLiteral("Show A")); // memory reads as the file does
        QString refused;
        QVERIFY(!ctx->insert(new Show(QStringLiteral("show_b"), {}, {}, {}, {}, {}, {}, {}, {}, kAdded), &refused));
        QCOMPARE(refused, QStringLiteral("the library file is damaged"));
        ctx.reset();
        QCOMPARE(fileHash(storePath()), damaged);
    }

    void aDamagedTableStillShowsTheRowsThatCanBeRead()
    {
        int total = 0;
        {
            Library lib = library();
            // Days 3 to 27: several rows share a date, so the order below also runs over ties.
            for (int i = 0; i < 600; ++i)
                addEpisode(lib.ctx.get(), lib.show, QStringLiteral("show_a_ep_x%1").arg(i), 3 + i % 25);
            QVERIFY(lib.ctx->save());
            // With i % 25 the 600 episodes spread as 24 to a date, and the two from library()
            // bring the total to 602.
            total = lib.ctx->count<Episode>();
        }
        // Garbage over every seventh leaf page of the Episode table's b-tree: the rows on them are lost.
        QList<std::pair<qint64, int>> leaves; // page, rows on it
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pages"));
            db.setDatabaseName(storePath());
            QVERIFY(db.open());
            QSqlQuery pages(db);
            // Recent pages may still be in the write-ahead log. The checkpoint moves them into the
            // main file and empties the log, so the garbage written below replaces the current
            // pages and is not hidden by copies in the log.
            QVERIFY(pages.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
            // The dbstat table lists the pages of a b-tree. On a leaf page of a table each cell is
            // one row, so ncell is the number of rows lost when that page is overwritten.
            QVERIFY(pages.exec(QStringLiteral(
                "SELECT pageno, ncell FROM dbstat WHERE name = 'Episode' AND pagetype = 'leaf' ORDER BY pageno")));
            while (pages.next())
                leaves.append({ pages.value(0).toLongLong(), pages.value(1).toInt() });
            pages.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("pages"));
        // With at least 15 leaves the loop hits the indexes 3 and 10, so two or more pages are
        // damaged.
        QVERIFY2(leaves.size() > 14, "the table spans many pages");
        QFile file(storePath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        int damaged = 0;
        int lost = 0;
        for (qsizetype i = 3; i < leaves.size(); i += 7) {
            // Pages count from 1, so page 5, for example, begins at byte 4 * 4096 = 16384.
            file.seek((leaves[i].first - 1) * 4096);
            file.write(QByteArray(4096, '\x5a'));
            ++damaged;
            lost += leaves[i].second;
        }
        file.close();
        const QByteArray before = fileHash(storePath());

        auto ctx = ModelContext::open(storePath());
        QVERIFY(ctx);
        // The ignoreMessage calls have to come before the reads that print the warnings, and they
        // fail the test if a message does not appear. The second pattern asks for one problem per
        // line: with three damaged pages it needs two lines that end in a newline, and the last
        // one may end without.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Episode has damaged pages")));
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("is damaged:\n(.+\n){%1}").arg(damaged - 1)));
        // Newest first, as the screens ask: the readable rows all come, in order, the lost ones not.
        bool ok = false;
        const QList<Episode *> episodes = ctx->fetch<Episode>({ {}, {}, QStringLiteral("pubDate DESC") }, &ok);
        QVERIFY(ok);
        QCOMPARE(episodes.size(), total - lost);
        // The comparison is strict, so episodes of the same date may stand in either order without
        // failing.
        QVERIFY(std::is_sorted(
            episodes.begin(), episodes.end(), [](Episode *a, Episode *b) { return a->pubDate() > b->pubDate(); }));
        QCOMPARE(ctx->count<Episode>(), total - lost);
        Show *show = ctx->fetchById<Show>(QStringLiteral("show_a"));
        QVERIFY(show);
        QCOMPARE(show->episodes().size(), total - lost);
        // A limit must be filled from readable rows: ten keys come back even where damaged pages
        // lie between them.
        QCOMPARE(ctx->fetchKeys(Episode::staticMetaObject, { {}, {}, QStringLiteral("pubDate DESC"), 10 }).size(), 10);

        // The read that broke off started the check: one sentence with the count, nothing more saved.
        QTRY_VERIFY2_WITH_TIMEOUT(!ctx->notice().isEmpty(), "the background check reports the damage", 10000);
        QVERIFY2(ctx->notice().contains(QStringLiteral("(%1 problems found)").arg(damaged)), qPrintable(ctx->notice()));
        QVERIFY2(ctx->notice().endsWith(QStringLiteral("saves no changes until the file is replaced.")),
            qPrintable(ctx->notice()));
        episodes.first()->setTitle(QStringLiteral("Renamed"));
        QVERIFY(!ctx->save());
        ctx.reset();
        QCOMPARE(fileHash(storePath()), before);
    }

    void transcriptSearchFoldsCaseAndAccents_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        // The letters are speaker labels given to the lines. "b" comes before "a" because its line
        // starts at 10 and the other at 30, although "a" is inserted first.
        QTest::newRow("case") << QStringLiteral("CAFÉ") << QStringList { QStringLiteral("b"), QStringLiteral("a") };
        QTest::newRow("accent") << QStringLiteral("cafe") << QStringList { QStringLiteral("b"), QStringLiteral("a") };
        QTest::newRow("non-ascii case") << QStringLiteral("ΣΟΦΊΑ") << QStringList { QStringLiteral("c") };
        QTest::newRow("substring") << QStringLiteral("ntio") << QStringList { QStringLiteral("d") };
        // A single letter works too and folds like the rest: é finds the plain e of "Attention
        // please" as well as the two café lines.
        QTest::newRow("short") << QStringLiteral("é")
                               << QStringList { QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("d") };
        // The quotation mark is matched as a character of the text; it must not act as search
        // syntax.
        QTest::newRow("quote") << QStringLiteral("\"x") << QStringList { QStringLiteral("e") };
        QTest::newRow("none") << QStringLiteral("zebra") << QStringList {};
    }
    void transcriptSearchFoldsCaseAndAccents()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        auto ctx = ModelContext::open(storePath());
        const QList<QPair<double, QString>> lines = { { 30, QStringLiteral("A café at night") },
            { 10, QStringLiteral("Cafe culture") }, { 20, QStringLiteral("σοφία") },
            { 40, QStringLiteral("Attention please") }, { 50, QStringLiteral("say \"x\" now") } };
        const QString keys = QStringLiteral("abcde");
        for (int i = 0; i < lines.size(); ++i) {
            auto *line = new TranscriptLineModel(lines[i].first, lines[i].second, QString(keys[i]), i);
            ctx->insert(line);
        }
        ctx->save();
        QStringList found;
        for (TranscriptLineModel *line : TranscriptSearchModel::search(ctx.get(), query, 50))
            found.append(line->speaker());
        QCOMPARE(found, expected);
        QCOMPARE(TranscriptSearchModel::search(ctx.get(), QStringLiteral("cafe"), 1).size(), 1);
    }

    void listModelsFollowSaves()
    {
        Library lib = library();
        EpisodesModel episodes;
        // The tester watches the model's signals and rows, and fails the test when they contradict
        // each other during the changes below.
        QAbstractItemModelTester tester(&episodes, QAbstractItemModelTester::FailureReportingMode::QtTest);
        episodes.setContext(lib.ctx.get());
        episodes.setParentId(QStringLiteral("show_a"));
        QCOMPARE(episodes.rowCount(), 2);
        QCOMPARE(episodes.get(0), lib.second); // newest first
        const QHash<int, QByteArray> roles = episodes.roleNames();
        QCOMPARE(episodes.data(episodes.index(0), roles.key("title")).toString(), lib.second->title());

        QueueModel queue;
        QAbstractItemModelTester queueTester(&queue, QAbstractItemModelTester::FailureReportingMode::QtTest);
        queue.setContext(lib.ctx.get());
        for (Episode *episode : { lib.second, lib.first }) {
            auto *item = new QueueItem(episode->id(), 1000, QStringLiteral("manual"), kAdded);
            item->setEpisode(episode);
            lib.ctx->insert(item);
        }
        // Inserted entries do not appear in the list until the save announces them.
        QCOMPARE(queue.rowCount(), 0);
        lib.ctx->save();
        QCOMPARE(queue.rowCount(), 2);
        QCOMPARE(static_cast<QueueItem *>(queue.get(0))->id(), lib.second->id()); // equal positions: first made first

        addEpisode(lib.ctx.get(), lib.show, QStringLiteral("show_a_ep_3"), 3);
        QSignalSpy count(&episodes, &RecordListModel::countChanged);
        lib.ctx->save();
        QCOMPARE(count.size(), 1);
        QCOMPARE(static_cast<Episode *>(episodes.get(0))->id(), QStringLiteral("show_a_ep_3"));

        TranscriptSearchModel search;
        search.setContext(lib.ctx.get());
        search.setText(QStringLiteral("LINE 2"));
        QCOMPARE(search.rowCount(), 2);
    }

    // A view lets go of a removed record's row at its next layout after its list hears of the save; the
    // record must outlive that row, or the row's bindings read a freed record. It is freed at the next save.
    void rowsReleasedOnSaveGoBeforeTheRemovedRecord()
    {
        Library lib = library();
        QStringList gone;
        connect(lib.show, &QObject::destroyed, this, [&] { gone.append(QStringLiteral("show")); });
        // This object plays a view's row: it hears of the save and goes 20 ms later, so a record
        // freed right at the save would be reported before it.
        auto *row = new QObject;
        connect(row, &QObject::destroyed, this, [&] { gone.append(QStringLiteral("row")); });
        connect(
            lib.ctx.get(), &ModelContext::saved, row, [row] { QTimer::singleShot(20, row, &QObject::deleteLater); });
        lib.ctx->remove(lib.show);
        lib.ctx->save();
        QTRY_COMPARE(gone, QStringList { QStringLiteral("row") });
        // The show inserted here gives the second save something to write, since a save without
        // changes announces nothing. The removed show goes with that save.
        lib.ctx->insert(new Show(QStringLiteral("show_b"), QStringLiteral("Show B"), {}, QStringLiteral("https://b"),
            {}, {}, {}, {}, {}, kAdded));
        lib.ctx->save();
        QTRY_COMPARE(gone, (QStringList { QStringLiteral("row"), QStringLiteral("show") }));
    }

    // The store on a small disk of its own; a test that needs one skips where none can be mounted.
    std::unique_ptr<SmallDisk> smallDisk()
    {
        // 8 << 20 is 8 MiB. The disk is mounted on the store's folder, so it must be there before
        // the store is opened.
        auto disk = std::make_unique<SmallDisk>(QFileInfo(storePath()).path(), 8 << 20);
        if (!disk->mounted())
            return nullptr;
        return disk;
    }

    // A save that fails on a full disk leaves memory as the file is: the records it inserted are out, the
    // ones it removed are back with their children, edited fields read as stored; lists and the parents'
    // lists follow. A key a failed save handed out is never handed out again, nor one of a removed row
    // after a restart.
    void aFailedSavePutsMemoryBackAsTheFileIs()
    {
        // Declared before the library, the disk is destroyed after it, so the context has closed
        // its file by the time the disk object goes.
        const auto disk = smallDisk();
        if (!disk)
            QSKIP("needs a mount namespace of its own for a small disk");
        Library lib = library();
        EpisodesModel episodes;
        episodes.setContext(lib.ctx.get());
        episodes.setParentId(QStringLiteral("show_a"));
        // Both lists are read now so that they are loaded before the changes; the failed save then
        // has to repair lists already in memory.
        QCOMPARE(lib.first->transcriptLines().size(), 3);
        QCOMPARE(lib.second->highlights().size(), 1);

        lib.show->setTitle(QStringLiteral("Renamed"));
        lib.ctx->remove(lib.first);
        auto *phantom = new Highlight(QStringLiteral("hl_new"), 20, QStringLiteral("new"), {}, kAdded);
        phantom->setEpisode(lib.second);
        QVERIFY(lib.ctx->insert(phantom));
        // A key is handed out at insert, before a save, which is why a failed save can leave one
        // used up.
        const qint64 phantomKey = phantom->rowId();
        QCOMPARE(lib.show->episodes(), QList<Episode *> { lib.second });
        // Made after the rename, the spy counts just the change back to "Show A".
        QSignalSpy titled(lib.show, &Show::titleChanged);

        // The disk is filled after the changes are pending, so the save is the step that fails.
        disk->fill();
        QString error;
        QVERIFY(!lib.ctx->save(&error));
        QCOMPARE(error, QStringLiteral("the disk is full"));
        QCOMPARE(lib.show->title(), QStringLiteral("Show A"));
        QCOMPARE(titled.size(), 1);
        QVERIFY(!lib.first->isDeleted());
        // The pointer held from before still names the restored record: it is revived, not
        // replaced by a new object.
        QCOMPARE(lib.ctx->fetchById<Episode>(lib.first->id()), lib.first);
        QCOMPARE(lib.show->episodes().size(), 2);
        QCOMPARE(lib.first->transcriptLines().size(), 3);
        QVERIFY(phantom->isDeleted());
        QCOMPARE(lib.second->highlights().size(), 1);
        QVERIFY(!lib.ctx->fetchById<Highlight>(QStringLiteral("hl_new")));
        QCOMPARE(episodes.rowCount(), 2);
        QVERIFY(!lib.ctx->hasChanges());

        // With room again the next work is whole, under a key of its own.
        disk->release();
        auto *kept = new Highlight(QStringLiteral("hl_kept"), 30, QStringLiteral("kept"), {}, kAdded);
        kept->setEpisode(lib.second);
        QVERIFY(lib.ctx->insert(kept));
        QVERIFY(kept->rowId() > phantomKey);
        const qint64 keptKey = kept->rowId();
        lib.ctx->remove(phantom); // already out: nothing happens, and nothing else goes
        QVERIFY(lib.ctx->save());
        QCOMPARE(lib.ctx->count<Highlight>(), 3);
        lib.ctx->remove(kept);
        QVERIFY(lib.ctx->save());

        lib.ctx.reset();
        auto ctx = ModelContext::open(storePath());
        QCOMPARE(ctx->fetchById<Show>(QStringLiteral("show_a"))->title(), QStringLiteral("Show A"));
        QCOMPARE(ctx->count<Episode>(), 2);
        QCOMPARE(ctx->count<TranscriptLineModel>(), 6);
        QCOMPARE(ctx->count<Highlight>(), 2);
        auto *after = new Highlight(QStringLiteral("hl_after"), 40, QStringLiteral("after"), {}, kAdded);
        QVERIFY(ctx->insert(after));
        // The kept highlight had the highest key and is gone, so a key taken as the highest stored
        // plus one would repeat it. The larger key shows that the highest one given out is
        // remembered, even after reopening.
        QVERIFY2(after->rowId() > keptKey, "the key of the removed newest row came back");
    }

    // Work too large for memory reaches the file as it goes; once a write of it fails, the rest of it is
    // refused and its save fails, so none of it is stored and none of it stays in memory.
    void workIsStoredWholeOrNotAtAll()
    {
        const auto disk = smallDisk();
        if (!disk)
            QSKIP("needs a mount namespace of its own for a small disk");
        Library lib = library();
        disk->fill();
        const QString text(2000, QLatin1Char('w'));
        int inserted = 0;
        QString error;
        // The limit of 5000 lines, ten million letters in all, keeps the loop from running on
        // without end; an insert has to be refused before that.
        for (; inserted < 5000; ++inserted) {
            auto *line = new TranscriptLineModel(inserted, text, {}, inserted);
            line->setEpisode(lib.second);
            if (!lib.ctx->insert(line, &error))
                break;
        }
        QVERIFY2(inserted < 5000, "the lines never met the full disk");
        QCOMPARE(error, QStringLiteral("the disk is full"));
        // There is room again, but the failed work is not resumed: insert goes on failing until a
        // save has reported the failure and discarded the work. Otherwise part of the lines could
        // be stored.
        disk->release();
        auto *late = new TranscriptLineModel(9999, QStringLiteral("late"), {}, 9999);
        late->setEpisode(lib.second);
        QVERIFY(!lib.ctx->insert(late));
        lib.second->setTranscribed(true);
        QVERIFY(!lib.ctx->save(&error));
        QCOMPARE(error, QStringLiteral("the disk is full"));
        // The edit made after the failure is undone along with the lines, which leaves the three
        // and six lines that library() saved.
        QVERIFY(!lib.second->transcribed());
        QCOMPARE(lib.second->transcriptLines().size(), 3);
        QCOMPARE(lib.ctx->count<TranscriptLineModel>(), 6);
        // The failure is told once: the next work saves.
        lib.second->setTranscribed(true);
        QVERIFY(lib.ctx->save());
    }

    // A file this user cannot write opens read-only, says so, and saves nothing while saying it did not.
    void aFileThatCannotBeWrittenOpensReadOnly()
    {
        library();
        // The mount comes after library() has written and closed the store, and before it is
        // opened again, as the test needs an existing file.
        ReadOnlyMount readOnly(storePath());
        if (!readOnly.mounted())
            QSKIP("needs a mount namespace of its own for a read-only file");
        const QByteArray before = fileHash(storePath());
        QString error;
        auto ctx = ModelContext::open(storePath(), &error);
        QVERIFY2(ctx, qPrintable(error));
        QVERIFY2(ctx->notice().contains(QStringLiteral("cannot be written")), qPrintable(ctx->notice()));
        QVERIFY(ctx->notice().contains(storePath()));
        Show *show = ctx->fetchById<Show>(QStringLiteral("show_a"));
        QCOMPARE(show->episodes().size(), 2);
        // On a read-only store remove has no effect: the show is not marked deleted. The title
        // setter below does change memory, and it is the failed save that puts the title back.
        ctx->remove(show);
        QVERIFY(!show->isDeleted());
        QVERIFY(!ctx->insert(new Show(QStringLiteral("show_b"), {}, {}, {}, {}, {}, {}, {}, {}, kAdded), &error));
        QCOMPARE(error, QStringLiteral("the library file is read-only"));
        show->setTitle(QStringLiteral("Renamed"));
        QVERIFY(!ctx->save(&error));
        QCOMPARE(error, QStringLiteral("the library file is read-only"));
        QCOMPARE(show->title(), QStringLiteral("Show A"));
        ctx.reset();
        QCOMPARE(fileHash(storePath()), before);
    }
};

TUVO_TEST_MAIN_WITH_SMALL_DISKS(TestStore)
#include "tst_store.moc"
