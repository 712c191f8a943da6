/*
 * Checks how audio downloads are started, shared, reported, cancelled, retried and removed. The
 * tests of the store wrap an address in an EpisodeFixture, build a DownloadStore on its context
 * and begin with downloadIfNeeded(), which takes a waiter, or startDownload(), which takes none.
 * Transfers from the scripted server move while the event loop runs, so the tests wait on the
 * waiter's flag or on the episode and then compare the job, the episode and the audio folder. That
 * folder is emptied before each test, because some tests expect to find no file in it at all.
 */
#include "EpisodeFixture.h"
#include "FakeClock.h"
#include "LoopbackServer.h"
#include "Platform/DataPaths.h"
#include "Screens/Episode/EpisodeJobs.h"
#include "Stores/DownloadStore.h"
#include "TempDataDirs.h"
#include "Transcription/AudioDownloader.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace {
// Keeps what a waiter was told. The done flag is needed because a missing error means success just
// after the call, but also describes a wait not yet answered.
struct Wait
{
    bool done = false;
    QString path;
    std::optional<AudioJobError> error;
    DownloadStore::Waiter waiter()
    {
        // The callback holds this object's address, so the Wait must stay in place, neither moved
        // nor destroyed, until it has been answered.
        return [this](const QString &p, const std::optional<AudioJobError> &e) {
            done = true;
            path = p;
            error = e;
        };
    }
};

// Sent in pieces so that a transfer can be caught on its way: 200,000 bytes make 20 chunks of
// 10,000, about 0.2 seconds at 10 ms apart, and 2,000,000 bytes make 200 chunks, about 2 seconds.
ScriptedReply slowAudio(int bytes = 200'000)
{
    ScriptedReply reply = ScriptedReply::audio(bytes);
    reply.chunkSize = 10000;
    reply.chunkDelayMs = 10;
    return reply;
}

// Hidden files are listed too, so a partial file under a dot name would count. A folder that does
// not exist gives an empty list.
QStringList audioFiles()
{
    return QDir(DataPaths::audioFolder()).entryList(QDir::Files | QDir::Hidden);
}
} // namespace

class TestDownloadStore : public QObject
{
    Q_OBJECT
private slots:
    // Removes the folder itself with its files; if it is not there yet, that is no error.
    void init() { QDir(DataPaths::audioFolder()).removeRecursively(); }

    void progressRule()
    {
        const QDateTime t(QDate(2026, 1, 1), QTime(10, 0), Qt::UTC);
        FakeClock clock;
        // Returns true so that it can stand before && in one check: the clock is set first, then
        // the report is made. Times are offsets from t, not steps from the previous call.
        const auto at = [&](qint64 ms) {
            clock.setNow(t.addMSecs(ms));
            return true;
        };
        DownloadJob job(t, &clock);
        QSignalSpy changed(&job, &DownloadJob::changed);
        QVERIFY(at(0) && job.takeProgress(50, 100)); // the first report always
        QVERIFY(at(50) && !job.takeProgress(51, 100)); // too soon
        QVERIFY(at(500) && !job.takeProgress(50, 100)); // same percent
        // The clock goes back from 500 to 150 here. The report passes because time is measured
        // from the last one taken, at 0, and the percent has moved from 50 to 51; the refused
        // reports left no trace.
        QVERIFY(at(150) && job.takeProgress(51, 100));
        // Just 10 ms after the last report taken, which would be too soon were the transfer not
        // complete.
        QVERIFY(at(160) && job.takeProgress(100, 100)); // the last always
        QCOMPARE(job.loaded(), 100);
        QCOMPARE(job.progress(), 1.0);
        // Three of the five reports were taken, and the refused ones gave no signal.
        QCOMPARE(changed.size(), 3);

        DownloadJob unknown(t, &clock);
        // A total of -1 means the length is unknown. Progress then stays 0.0 instead of becoming
        // 10 / -1, and since no percent can change, even a report 10 seconds later is refused.
        QVERIFY(at(0) && unknown.takeProgress(10, -1));
        QCOMPARE(unknown.total(), -1);
        QCOMPARE(unknown.progress(), 0.0);
        QVERIFY(at(10'000) && !unknown.takeProgress(5000, -1));
    }

    void episodeJobsFollowOneEpisodesJob()
    {
        LoopbackServer server(true);
        server.route(QStringLiteral("/a.mp3"), slowAudio());
        EpisodeFixture fx(server.url(QStringLiteral("/a.mp3")).toString());
        DownloadStore store(fx.ctx.get());
        EpisodeJobs jobs;
        jobs.setDownloads(&store);
        QSignalSpy changed(&jobs, &EpisodeJobs::downloadChanged);
        QSignalSpy ring(&jobs, &EpisodeJobs::ringChanged);
        jobs.setEpisodeId(fx.episode->id());
        QVERIFY(!jobs.download());
        // A second follower on another episode's id, to show that the store's signals are filtered
        // by episode.
        EpisodeJobs other;
        other.setDownloads(&store);
        other.setEpisodeId(QStringLiteral("another"));
        QSignalSpy otherChanged(&other, &EpisodeJobs::downloadChanged);

        store.startDownload(fx.episode);
        // The job exists as soon as startDownload() returns, before the event loop has run.
        QVERIFY(jobs.download()->running());
        QTRY_VERIFY(!jobs.download()); // finished: the job is gone, the episode downloaded
        QVERIFY(fx.episode->downloaded());
        // Once for the job's arrival and once for its end; progress in between is told by
        // ringChanged alone.
        QCOMPARE(changed.size(), 2);
        QVERIFY(ring.size() >= 3); // it comes, follows the progress and goes
        QCOMPARE(otherChanged.size(), 0);
    }

    // With a clock that stands still the interval between reports never passes, so what gets
    // through is what the rule takes regardless of time. This makes the number of reports
    // predictable, however fast the transfer runs.
    void frozenClockStoresFirstAndLastReports()
    {
        LoopbackServer server(true);
        server.route(QStringLiteral("/a.mp3"), slowAudio());
        // The same audio without a Content-Length header, so the job cannot know its total.
        ScriptedReply noLength = slowAudio();
        noLength.contentLength = false;
        server.route(QStringLiteral("/b.mp3"), noLength);
        FakeClock clock;
        for (const QString &path : { QStringLiteral("/a.mp3"), QStringLiteral("/b.mp3") }) {
            EpisodeFixture fx(server.url(path).toString());
            DownloadStore store(fx.ctx.get(), &clock);
            QList<QPair<qint64, qint64>> seen;
            // The signal comes when a job appears and again when it goes. On its arrival the state
            // is noted and its changes are followed; on its end job() gives null and there is
            // nothing to add.
            connect(&store, &DownloadStore::jobsChanged, this, [&](const QString &id) {
                DownloadJob *job = store.job(id);
                if (!job)
                    return;
                seen.append({ job->loaded(), job->total() });
                connect(job, &DownloadJob::changed, this, [&seen, job] {
                    seen.append({ job->loaded(), job->total() });
                });
            });
            Wait wait;
            store.downloadIfNeeded(fx.episode, wait.waiter());
            QTRY_VERIFY(wait.done);
            QVERIFY(!wait.error);
            QVERIFY(seen.size() >= 2);
            QCOMPARE(seen.first(), (QPair<qint64, qint64>(0, 0)));
            if (path == QLatin1String("/a.mp3")) {
                QCOMPARE(seen.size(), 3); // created, first report, last report
                QCOMPARE(seen.last(), (QPair<qint64, qint64>(200'000, 200'000)));
            } else {
                // No length: after the first report nothing until the transfer's own closing report.
                QVERIFY(seen.size() <= 3);
                QCOMPARE(seen[1].second, -1);
            }
            // The size on disk shows that the whole body arrived, with or without an announced
            // length.
            QCOMPARE(QFileInfo(wait.path).size(), 200'000);
        }
    }

    void twoWaitersShareOneTransfer()
    {
        LoopbackServer server(true);
        server.route(QStringLiteral("/episode.m4a"), slowAudio());
        // The query is there to show that the file's extension is taken from the path: ".m4a", not
        // ".m4a?x=1".
        EpisodeFixture fx(server.url(QStringLiteral("/episode.m4a?x=1")).toString());
        DownloadStore store(fx.ctx.get());
        Wait first, second;
        store.downloadIfNeeded(fx.episode, first.waiter());
        store.downloadIfNeeded(fx.episode, second.waiter());
        // A start without a waiter joins the running transfer as well, so three calls make one
        // request.
        store.startDownload(fx.episode);
        QTRY_VERIFY(first.done && second.done);
        QCOMPARE(server.requestCount(), 1);
        QCOMPARE(first.path, second.path);
        QVERIFY(first.path.endsWith(QLatin1String(".m4a")));
        QVERIFY(fx.episode->downloaded());
        QCOMPARE(fx.episode->localFilePath(), first.path);
        QCOMPARE(fx.episode->audioSize().toLongLong(), 200'000);
        QVERIFY(fx.episode->downloadedAt().isValid());
        QVERIFY(store.jobs().isEmpty());

        // Present file: no transfer. File deleted outside: a new one.
        Wait present;
        store.downloadIfNeeded(fx.episode, present.waiter());
        // Answered within the call, without the event loop, as the file is already there.
        QVERIFY(present.done);
        QCOMPARE(present.path, first.path);
        // The episode still says it is downloaded after this, so the store has to look at the
        // disk, not just at the flag.
        QFile::remove(first.path);
        Wait again;
        store.downloadIfNeeded(fx.episode, again.waiter());
        QTRY_VERIFY(again.done);
        QCOMPARE(server.requestCount(), 2);
        QVERIFY(again.path != first.path);
        QCOMPARE(fx.episode->localFilePath(), again.path);

        // An empty string means success; otherwise the result is the message to show.
        QCOMPARE(store.removeDownload(fx.episode), QString());
        QVERIFY(!QFile::exists(again.path));
        QVERIFY(!fx.episode->downloaded());
        QVERIFY(fx.episode->localFilePath().isNull());
        QCOMPARE(store.removeDownload(fx.episode), QString()); // already gone: still fine

        // What cannot be deleted (a folder where the file was) is said, and the episode stays downloaded.
        QVERIFY(QDir().mkpath(again.path + QStringLiteral("/inside")));
        // The removal above cleared both fields, so they are set by hand to make the episode look
        // downloaded again.
        fx.episode->setLocalFilePath(again.path);
        fx.episode->setDownloaded(true);
        QVERIFY(store.removeDownload(fx.episode).startsWith(QLatin1String("Couldn't remove")));
        QVERIFY(fx.episode->downloaded());
        QCOMPARE(fx.episode->localFilePath(), again.path);
    }

    void cancelWhileWaiting()
    {
        LoopbackServer server(true);
        server.route(QStringLiteral("/a.mp3"), slowAudio(2'000'000));
        EpisodeFixture fx(server.url(QStringLiteral("/a.mp3")).toString());
        DownloadStore store(fx.ctx.get());
        Wait wait;
        store.downloadIfNeeded(fx.episode, wait.waiter());
        // Waits until bytes have arrived, so that the cancel meets a transfer under way. The job
        // is tested first because job() may give null.
        QTRY_VERIFY(store.job(fx.episode->id()) && store.job(fx.episode->id())->loaded() > 0);
        store.cancel(fx.episode->id());
        // The waiter is answered during cancel(), and the job is gone at once instead of staying
        // as a failed one.
        QVERIFY(wait.done);
        QVERIFY(wait.error && wait.error->isCancellation());
        QVERIFY(store.jobs().isEmpty());
        // The partial file may disappear a little later than the job, hence the retry. The 50 ms
        // after it cover several chunk intervals, in which a late report must not bring the job
        // back.
        QTRY_VERIFY(audioFiles().isEmpty());
        QTest::qWait(50);
        QVERIFY(store.jobs().isEmpty());
        QVERIFY(!fx.episode->downloaded());
    }

    void badStatusFailsAndRetries()
    {
        LoopbackServer server;
        // The error page has a body, which must not end up in the audio folder as if it were the
        // episode.
        server.route(QStringLiteral("/a.mp3"), ScriptedReply::text("<html>not here</html>", "text/html", 404));
        EpisodeFixture fx(server.url(QStringLiteral("/a.mp3")).toString());
        DownloadStore store(fx.ctx.get());
        Wait wait;
        store.downloadIfNeeded(fx.episode, wait.waiter());
        QTRY_VERIFY(wait.done);
        QCOMPARE(wait.error->failure->kind(), WebFailure::Kind::BadStatus);
        // Unlike a finished or cancelled job, a failed one stays in the store, so its message can
        // still be read.
        const DownloadJob *failed = store.job(fx.episode->id());
        QCOMPARE(failed->error(), QStringLiteral("The server returned a bad response."));
        QVERIFY(!failed->running());
        QVERIFY(!fx.episode->downloaded());
        QVERIFY(audioFiles().isEmpty());

        server.route(QStringLiteral("/a.mp3"), slowAudio());
        store.startDownload(fx.episode);
        // The job is asked for anew instead of through the earlier pointer, which need not outlive
        // the retry. Its old error is cleared as soon as it runs.
        QVERIFY(store.job(fx.episode->id())->running());
        QCOMPARE(store.job(fx.episode->id())->error(), QString());
        QTRY_VERIFY(fx.episode->downloaded());
    }

    void badAddresses_data()
    {
        // Three ways to be unusable: text that is no valid address, a valid one with a scheme
        // other than the web's, and nothing at all.
        QTest::addColumn<QString>("address");
        QTest::newRow("not an address") << "http://exa mple.org/%%";
        QTest::newRow("not the web") << "file:///etc/passwd";
        QTest::newRow("empty") << "";
    }
    void badAddresses()
    {
        QFETCH(QString, address);
        EpisodeFixture fx(address);
        DownloadStore store(fx.ctx.get());
        Wait wait;
        store.downloadIfNeeded(fx.episode, wait.waiter());
        // Refused before any request is made, so the waiter has its answer when the call returns.
        QVERIFY(wait.done);
        QCOMPARE(wait.error->kind, AudioJobError::BadURL);
        QCOMPARE(store.job(fx.episode->id())->error(), QStringLiteral("Bad audio URL"));
        // Cancelling a job that has already failed dismisses it from the store.
        store.cancel(fx.episode->id());
        QVERIFY(store.jobs().isEmpty());
    }

    void episodeDeletedWhileDownloading()
    {
        LoopbackServer server(true);
        server.route(QStringLiteral("/a.mp3"), slowAudio());
        EpisodeFixture fx(server.url(QStringLiteral("/a.mp3")).toString());
        DownloadStore store(fx.ctx.get());
        Wait wait;
        store.downloadIfNeeded(fx.episode, wait.waiter());
        // The show goes before the event loop has run again, so the transfer ends for an episode
        // that no longer exists. The waiter is told so, and neither file nor job remains.
        fx.deleteShow();
        QTRY_VERIFY(wait.done);
        QCOMPARE(wait.error->kind, AudioJobError::EpisodeGone);
        QVERIFY(audioFiles().isEmpty());
        QVERIFY(store.jobs().isEmpty());
    }
};

TUVO_TEST_MAIN(TestDownloadStore)
#include "tst_downloadstore.moc"
