// The library at scale: 200 shows, 40,000 episodes and 2,000,000 transcript lines. Measures opening the
// store, one show's episodes newest first, and a transcript search with a limit of 50, with peak memory.
// The library file is generated once (about a minute) and kept under the build folder.
#include "ListModels/TranscriptSearchModel.h"
#include "Models/Episode.h"
#include "Models/TranscriptLineModel.h"
#include "Storage/ModelContext.h"
#include "Storage/TextFold.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kShows = 200;
constexpr int kEpisodesPerShow = 200;
constexpr int kLinesPerEpisode = 50;
const char *const kRareWord = "serendipity"; // in one line of every thousand

QString libraryPath()
{
    return QDir(QStringLiteral(TUVO_BENCH_DATA_DIR)).filePath(QStringLiteral("library-2m.store"));
}

long peakRssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

long currentRssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        qFatal("bench: sqlite: %s", sqlite3_errmsg(db));
}

void generateLibrary(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    ModelContext::open(path).reset(); // the schema, exactly as the program makes it

    sqlite3 *db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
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
        sqlite3_bind_text(show, 1, showId.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(show, 2, ("Show " + QByteArray::number(s)).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(show, 3, ("https://example.org/" + showId).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(show, 4, start + s * 1000);
        check(sqlite3_step(show), db);
        sqlite3_reset(show);
        const sqlite3_int64 showPk = sqlite3_last_insert_rowid(db);
        for (int e = 0; e < kEpisodesPerShow; ++e) {
            const QByteArray episodeId = showId + "_ep_" + QByteArray::number(e);
            sqlite3_bind_text(episode, 1, episodeId.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(episode, 2, episodeId.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(episode, 3, ("Episode " + QByteArray::number(e)).constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(episode, 4, start + qint64(random.bounded(1000000)) * 60000);
            sqlite3_bind_int64(episode, 5, showPk);
            check(sqlite3_step(episode), db);
            sqlite3_reset(episode);
            const sqlite3_int64 episodePk = sqlite3_last_insert_rowid(db);
            for (int l = 0; l < kLinesPerEpisode; ++l) {
                QByteArray text;
                for (int w = 0; w < 12; ++w)
                    text += vocabulary[int(random.bounded(int(vocabulary.size())))] + ' ';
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
    sqlite3_finalize(show);
    sqlite3_finalize(episode);
    sqlite3_finalize(line);
    check(sqlite3_exec(db, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

void reportMemory(benchmark::State &state)
{
    state.counters["peak_rss_MiB"] = double(peakRssKiB()) / 1024;
    state.counters["rss_MiB"] = double(currentRssKiB()) / 1024;
}

void BM_OpenStore(benchmark::State &state)
{
    for (auto _ : state) {
        auto ctx = ModelContext::open(libraryPath());
        benchmark::DoNotOptimize(ctx.get());
    }
    reportMemory(state);
}

void BM_ShowEpisodesNewestFirst(benchmark::State &state)
{
    // A fresh context every time, so each fetch materialises its 200 records.
    for (auto _ : state) {
        state.PauseTiming();
        auto ctx = ModelContext::open(libraryPath());
        state.ResumeTiming();
        const auto episodes = ctx->fetch<Episode>({ QStringLiteral("show = (SELECT pk FROM Show WHERE id = ?)"),
            { QStringLiteral("show_117") }, QStringLiteral("pubDate DESC") });
        if (episodes.size() != kEpisodesPerShow)
            state.SkipWithError("wrong episode count");
        state.PauseTiming();
        ctx.reset();
        state.ResumeTiming();
    }
    reportMemory(state);
}

void BM_TranscriptSearch(benchmark::State &state)
{
    auto ctx = ModelContext::open(libraryPath());
    const QString word = QString::fromLatin1(state.range(0) ? kRareWord : "dipit");
    for (auto _ : state) {
        const auto lines = TranscriptSearchModel::search(ctx.get(), word, 50);
        if (lines.size() != 50)
            state.SkipWithError("wrong match count");
        benchmark::DoNotOptimize(lines.data());
    }
    reportMemory(state);
}

BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowEpisodesNewestFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranscriptSearch)->Arg(1)->Arg(0)->ArgName("whole_word")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!QFile::exists(libraryPath())) {
        fprintf(stderr, "bench_store: generating %s (once)...\n", qPrintable(libraryPath()));
        generateLibrary(libraryPath());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
