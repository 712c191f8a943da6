/*
 * Builds the large SQLite library the benchmarks share and reads the process's memory figures from
 * Linux's /proc. A caller asks for the file's path; if the file is absent it is generated first,
 * with the schema made through ModelContext and the rows then inserted over a plain sqlite3
 * connection. Shows, episodes and transcript lines go in nested, each parent's row key feeding its
 * children, and the queue is filled last from the finished episodes. Any SQLite error on the way
 * ends the process.
 */
#include "BenchLibrary.h"

#include "Storage/ModelContext.h"
#include "Storage/TextFold.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

using namespace BenchLibrary;

namespace {

void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        qFatal("bench: sqlite: %s", sqlite3_errmsg(db));
}

void generate(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    // The context is closed again before the raw connection opens. Starting from a removed file
    // also lets the episodes' keys count from 1, which the queue below relies on.
    ModelContext::open(path).reset(); // the schema, exactly as the program makes it

    sqlite3 *db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    // SQL functions belong to one connection, so this one needs its own registration before the
    // inserts.
    TextFold::registerSqlFunction(db);
    check(sqlite3_exec(db, "PRAGMA synchronous = OFF; BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt *show, *episode, *line;
    check(sqlite3_prepare_v2(db,
              "INSERT INTO Show (id, title, host, feedUrl, artworkUrl, addedAt, autoQueue) "
              "VALUES (?, ?, 'Host', ?, '', ?, 'off')",
              -1, &show, nullptr),
        db);
    check(sqlite3_prepare_v2(db,
              "INSERT INTO Episode (id, guid, title, pubDate, duration, audioUrl, played, position, "
              "downloaded, transcribed, show) VALUES (?, ?, ?, ?, 3600, '', 0, 0, 0, 1, ?)",
              -1, &episode, nullptr),
        db);
    check(sqlite3_prepare_v2(db, "INSERT INTO TranscriptLineModel (t, text, lineIndex, episode) VALUES (?, ?, ?, ?)",
              -1, &line, nullptr),
        db);

    // The fixed seed makes every generation draw the same words and dates.
    QRandomGenerator random(42);
    QList<QByteArray> vocabulary;
    for (int i = 0; i < 3000; ++i) {
        QByteArray word;
        const int length = 3 + int(random.bounded(7));
        for (int j = 0; j < length; ++j)
            word.append(char('a' + random.bounded(26)));
        vocabulary.append(word);
    }
    const qint64 start = 1700000000000;
    qint64 lineCount = 0;
    for (int s = 0; s < kShows; ++s) {
        const QByteArray showId = "show_" + QByteArray::number(s);
        // SQLITE_TRANSIENT makes SQLite copy the text, which the temporaries bound below need:
        // they are gone before the step.
        sqlite3_bind_text(show, 1, showId.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(show, 2, ("Show " + QByteArray::number(s)).constData(), -1, SQLITE_TRANSIENT);
        // A closed loopback port: the refresh at start fails at once and nothing leaves the machine.
        sqlite3_bind_text(show, 3, ("http://127.0.0.1:9/" + showId).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(show, 4, start + s * 1000);
        check(sqlite3_step(show), db);
        // A stepped statement must be reset before its parameters can be bound again.
        sqlite3_reset(show);
        const sqlite3_int64 showPk = sqlite3_last_insert_rowid(db);
        for (int e = 0; e < kEpisodesPerShow; ++e) {
            const QByteArray episodeId = showId + "_ep_" + QByteArray::number(e);
            sqlite3_bind_text(episode, 1, episodeId.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(episode, 2, episodeId.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(episode, 3, ("Episode " + QByteArray::number(e)).constData(), -1, SQLITE_TRANSIENT);
            // Dates are random, so newest first differs from the order of insertion.
            sqlite3_bind_int64(episode, 4, start + qint64(random.bounded(1000000)) * 60000);
            sqlite3_bind_int64(episode, 5, showPk);
            check(sqlite3_step(episode), db);
            sqlite3_reset(episode);
            const sqlite3_int64 episodePk = sqlite3_last_insert_rowid(db);
            for (int l = 0; l < kLinesPerEpisode; ++l) {
                QByteArray text;
                for (int w = 0; w < 12; ++w)
                    text += vocabulary[int(random.bounded(int(vocabulary.size())))] + ' ';
                // The count runs across all episodes, so 2,000,000 lines give 2,000 matches, well
                // above the search's limit of 50.
                if (++lineCount % 1000 == 0)
                    text += kRareWord;
                sqlite3_bind_double(line, 1, l * 7.0);
                sqlite3_bind_text(line, 2, text.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(line, 3, l);
                sqlite3_bind_int64(line, 4, episodePk);
                check(sqlite3_step(line), db);
                sqlite3_reset(line);
            }
        }
    }
    // Every eighth episode, spread over all shows, in the order of the episodes' keys.
    sqlite3_stmt *queued;
    check(sqlite3_prepare_v2(db,
              "INSERT INTO QueueItem (id, position, addedAt, addedReason, episode) "
              "SELECT id, ? * 1000, ?, 'auto', pk FROM Episode WHERE pk = ?",
              -1, &queued, nullptr),
        db);
    for (int q = 0; q < kQueued; ++q) {
        sqlite3_bind_int64(queued, 1, q);
        sqlite3_bind_int64(queued, 2, start);
        // With 40,000 episodes and 5,000 entries the step is 8: keys 1, 9, 17, up to 39,993. A key
        // without an episode would insert nothing and raise no error.
        sqlite3_bind_int64(queued, 3, 1 + qint64(q) * (kShows * kEpisodesPerShow / kQueued));
        check(sqlite3_step(queued), db);
        sqlite3_reset(queued);
    }
    sqlite3_finalize(queued);
    sqlite3_finalize(show);
    sqlite3_finalize(episode);
    sqlite3_finalize(line);
    // The checkpoint must follow the commit; it moves the log's content into the main file and
    // empties the log.
    check(sqlite3_exec(db, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

} // namespace

QString BenchLibrary::path()
{
    // The name changes with what generate() writes, so an older file is not read.
    const QString file = QDir(QStringLiteral(TUVO_BENCH_DATA_DIR)).filePath(QStringLiteral("library-2m.v3.store"));
    if (!QFile::exists(file)) {
        fprintf(stderr, "bench: generating %s (once)...\n", qPrintable(file));
        generate(file);
    }
    return file;
}

// The field includes its colon: "VmRSS:  2048 kB" yields 2048. Without a matching line the result
// is 0.
long BenchMemory::statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    return 0;
}

void BenchMemory::report(benchmark::State &state)
{
    // VmHWM is the peak since the process started, so it also covers benchmarks run earlier in the
    // same process.
    state.counters["peak_rss_MiB"] = double(statusKiB("VmHWM:")) / 1024;
    state.counters["rss_MiB"] = double(statusKiB("VmRSS:")) / 1024;
}
