/*
 * Runs the stores and the plain file writers against a disk that runs out of room, or a library
 * file mounted read-only, and checks the wording of the failure and what remains afterwards. A
 * loopback server plays feed, audio host and transcription service; init() builds it, the fixture
 * and the small disk anew for a test. The store tests prepare their data while there is room,
 * bring on the fault, act, compare the message, then make room, reopen and look at what reached
 * the disk. The writer table instead gives free functions a folder on a 64 KiB disk and matches
 * the text they return.
 */
#include "AppStoreFixture.h"
#include "FeedBuilder.h"
#include "LoopbackHub.h"
#include "LoopbackServer.h"
#include "Models/Episode.h"
#include "Models/Highlight.h"
#include "Models/QueueItem.h"
#include "Models/Show.h"
#include "Models/TranscriptLineModel.h"
#include "Platform/DataPaths.h"
#include "Platform/Hosts.h"
#include "Sharing/ShareExport.h"
#include "SmallDisk.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"
#include "Stores/DownloadStore.h"
#include "Stores/TaskCenter.h"
#include "Stores/TranscribeStore.h"
#include "TempDataDirs.h"
#include "Text/IDFactory.h"
#include "Transcription/AudioDownloader.h"
#include "Transcription/WhisperBackend.h"
#include "Transcription/WhisperService.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <thread>

namespace {

// A fixed UTC time for the feed builder, so the feed depends neither on the machine's clock nor on
// its time zone.
const QDateTime kNewest(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC);

// Some bytes that begin as an MP3 file does.
QByteArray audioBytes()
{
    // The length is given because the literal holds zero bytes: read as a plain C string it would
    // end after the first four.
    QByteArray bytes("ID3\x04\x00\x00\x00\x00\x00\x00", 10);
    bytes += QByteArray("\xff\xfb\x90\x64", 4);
    // Pads to exactly 20,000 bytes; after the 10 and 4 above, that is 19,986 more.
    bytes += QByteArray(20'000 - bytes.size(), '\x55');
    return bytes;
}

// A cloud transcription of `count` segments.
QByteArray segments(int count, const QString &word)
{
    // The word goes into the JSON as it is and further arg() calls run over it, so it must hold no
    // quotes, backslashes or markers such as %4.
    QStringList parts;
    // Segments last 3 and start 4 apart: for "ep27", number 2 runs from 8 to 11 and reads "ep27
    // 2", so a stored line tells which episode it came from.
    for (int i = 0; i < count; ++i)
        parts.append(
            QStringLiteral(R"({"start":%1,"end":%2,"text":"%3 %4"})").arg(i * 4).arg(i * 4 + 3).arg(word).arg(i));
    return QStringLiteral(R"({"text":"t","segments":[%1]})").arg(parts.join(u',')).toUtf8();
}

// Every file the program writes, written onto a disk of 64 KiB with more than that: what it says, and
// the folder the file was to go to.
struct Writer
{
    // Gets the folder on the small disk and gives back the error text, or on success a word such
    // as "built", which matches none of the patterns in the table.
    std::function<QString(const QString &folder)> write;
    QString message; // a regular expression
};

// 65,536 bytes of room against 300,000 to write: the data is more than four times too big, so no
// writer can finish.
constexpr qint64 kDiskBytes = 64 * 1024;
constexpr qsizetype kTooMuch = 300'000;

// Leaves its folder argument unused, since the downloader is given none; the data row mounts the
// small disk on the audio folder itself instead.
QString downloadAudio(const QString &)
{
    LoopbackServer server;
    server.route(QStringLiteral("/ep.mp3"), ScriptedReply::audio(kTooMuch));
    std::optional<AudioJobError> failure;
    bool done = false;
    // The callback writes to locals of this function, so the wait below has to come before the
    // return.
    AudioDownloader::download(
        server.url(QStringLiteral("/ep.mp3")), {}, [&](const QString &, const std::optional<AudioJobError> &error) {
            done = true;
            failure = error;
        });
    LoopbackServer::runUntil([&] { return done; });
    return failure ? failure->description() : QStringLiteral("downloaded");
}

// The text has 300,000 characters, and with at least one byte for each it cannot fit on the disk
// whatever the encoding.
QString exportTranscript(const QString &folder)
{
    QString error;
    if (ShareExport::writeFile(QString(kTooMuch, u'x'), QDir(folder).filePath(QStringLiteral("notes.txt")), &error))
        return QStringLiteral("exported");
    return error;
}

// Makes the body file the only thing that meets the small disk: the audio it is built from lies in
// another temporary folder, created before TMPDIR is changed.
QString buildUploadBody(const QString &folder)
{
    QTemporaryDir elsewhere;
    const QString audio = elsewhere.filePath(QStringLiteral("episode.mp3"));
    QFile file(audio);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(kTooMuch, 'a')) != kTooMuch)
        return QStringLiteral("no audio file");
    // Closing flushes what QFile still buffers, so the builder finds the whole audio file.
    file.close();
    // qgetenv() gives an empty array both for an unset and for an empty variable; this flag tells
    // them apart when the old state is put back.
    const bool hadTemp = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray temp = qgetenv("TMPDIR");
    qputenv("TMPDIR", folder.toLocal8Bit());
    QString error;
    const QString body = WhisperService::buildMultipartBodyFile("B", QStringLiteral("whisper-1"), {}, audio, &error);
    // The environment belongs to the whole process, so it is restored before returning; otherwise
    // later temporary files would go to a disk that is gone after this row.
    if (hadTemp)
        qputenv("TMPDIR", temp);
    else
        qunsetenv("TMPDIR");
    return body.isNull() ? error : QStringLiteral("built");
}

// Runs the blocking download on a thread of its own, because this thread has to stay free to serve
// the model file.
QString downloadModel(const QString &folder)
{
    LoopbackServer server;
    LoopbackHub hub(server);
    const QString model = QStringLiteral("openai_whisper-small");
    hub.serve(model, QByteArray(kTooMuch, 'm'));
    // A process-wide setting, which cleanup() puts back to the defaults.
    Hosts::current().modelHub = hub.address();
    QString error, fetched;
    std::atomic_bool ended = false;
    // The backend waits for the web layer, which answers on this thread.
    std::thread worker([&] {
        // The worker writes two plain strings here, and sets the atomic flag only after both have
        // their final value.
        fetched = WhisperBackend().downloadModel(model, folder, {}, CancelToken(), &error);
        ended = true;
    });
    LoopbackServer::runUntil([&] { return ended.load(); });
    // Joining at once would block the thread that answers the worker, hence the wait first. The
    // join must still come before the strings are read, and before the thread object goes, since
    // destroying a joinable thread ends the program.
    worker.join();
    return fetched.isNull() ? error : QStringLiteral("downloaded");
}

} // namespace

// Lets Writer travel through a test data column. It has to stand at global scope, outside the
// unnamed namespace, and before the column is declared.
Q_DECLARE_METATYPE(Writer)

// What the program says, and keeps, when a save or a file it writes does not reach the disk: on a disk
// that fills up (a real one, a small tmpfs of the test's own) and on a library file it may not write.
class TestFullDisk : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoopbackServer> m_server;
    // Owns the context and the store to which m_downloads and m_transcribes are given plain
    // pointers, so those two are reset before it is reopened or destroyed.
    std::unique_ptr<AppStoreFixture> m_app;
    std::unique_ptr<SmallDisk> m_disk;
    // Set only in the read-only rows. It is mounted on a file that lies on m_disk, so it has to be
    // released before that disk.
    std::unique_ptr<ReadOnlyMount> m_readOnly;
    // Passed to m_tasks as a plain pointer; declared earlier, it is destroyed later.
    std::unique_ptr<FakeClock> m_taskClock;
    std::unique_ptr<TaskCenter> m_tasks;
    std::unique_ptr<DownloadStore> m_downloads;
    std::unique_ptr<TranscribeStore> m_transcribes;
    // The reply of the transcription route. The route's handler reads it when a request arrives,
    // so transcribe() can change it without setting up a new route.
    QString m_transcript;

    QString feedUrl() const { return m_server->url(QStringLiteral("/feed.xml")).toString(); }
    // Spells out the id from the hash of the feed address and the hash of the item's name, "g25"
    // for episode 25. It has to agree with the ids under which the store files its episodes, or
    // episode() looks up the wrong key.
    QString episodeId(int n) const
    {
        return QStringLiteral("show_") + IDFactory::djb2(feedUrl()) + QStringLiteral("_ep_")
            + IDFactory::djb2(QStringLiteral("g%1").arg(n));
    }
    // Looks the episode up on every call. The tests ask again after reopen() instead of keeping a
    // pointer across it, because the context is replaced there.
    Episode *episode(int n) const { return m_app->context->fetchById<Episode>(episodeId(n)); }
    QStringList toasts() const
    {
        QStringList texts;
        for (const ToastItem &toast : m_app->store->toasts())
            texts.append(toast.message);
        return texts;
    }
    // With no toasts the index is -1, for which value() gives an empty string instead of reading
    // out of range.
    QString lastToast() const { return toasts().value(toasts().size() - 1); }

    // The stores of the running program, over the fixture's store as it is now.
    void makeStores()
    {
        // The transcription store was built with a pointer to the download store, so it goes
        // first.
        m_transcribes.reset();
        m_downloads.reset();
        // The spy sees only signals sent after it is made, and wait() gives up after five seconds
        // by default. makeStores() therefore has to follow the opening of the store directly,
        // before the event loop runs again.
        QSignalSpy loaded(m_app->store.get(), &AppStore::settingsLoaded);
        QVERIFY(loaded.wait());
        AppSettings settings = m_app->store->settings();
        // With the cloud engine and a key set, transcription goes to the OpenAI host, which init()
        // points at the loopback server.
        settings.transcribeEngine = QStringLiteral("cloud");
        settings.openaiKey = QStringLiteral("sk-test");
        m_app->store->setSettings(settings);
        m_downloads = std::make_unique<DownloadStore>(m_app->context.get());
        m_transcribes
            = std::make_unique<TranscribeStore>(m_downloads.get(), m_app->store.get(), nullptr, m_tasks.get());
    }
    void reopen()
    {
        // Both stores go before the fixture replaces the context and store they point to; the same
        // resets in makeStores() then find nothing left to do.
        m_transcribes.reset();
        m_downloads.reset();
        m_app->reopen();
        makeStores();
    }

    // Gives the new show, or null when the subscription could not be saved; both outcomes call
    // back, so null is an answer and not a timeout.
    Show *subscribe()
    {
        bool done = false;
        Show *result = nullptr;
        m_app->store->subscribe(feedUrl(), std::nullopt, [&](Show *show) {
            done = true;
            result = show;
        });
        // The QTRY macros contain a bare return, which does not compile in a function that returns
        // a value; the lambda gives them a void function to leave.
        [&] { QTRY_VERIFY2_WITH_TIMEOUT(done, "the subscription ended", 10000); }();
        return result;
    }
    void download(int n)
    {
        Episode *ep = episode(n);
        m_downloads->startDownload(ep);
        // A finished download has no job any more, while a failed one keeps its job with the
        // error. A failure therefore shows here as a timeout.
        QTRY_VERIFY2_WITH_TIMEOUT(!m_downloads->job(ep->id()), "the download ended", 10000);
        QVERIFY2(ep->downloaded(), qPrintable(QStringLiteral("episode %1 was downloaded").arg(n)));
    }
    // Transcribes episode `n` into `lines` lines; gives the job's error, empty when it succeeded.
    QString transcribe(int n, int lines)
    {
        m_transcript = QString::fromUtf8(segments(lines, QStringLiteral("ep%1").arg(n)));
        // Counted beforehand so that a toast raised during a failing run can be told from older
        // ones.
        const int before = int(toasts().size());
        Episode *ep = episode(n);
        if (!m_transcribes->startTranscribe(ep))
            return QStringLiteral("did not start");
        [&] {
            // Two ways to end: the job is gone after success, or it is still there but no longer
            // running after a failure.
            QTRY_VERIFY2_WITH_TIMEOUT(!m_transcribes->job(ep->id()) || !m_transcribes->job(ep->id())->running(),
                "the transcription ended", 10000);
        }();
        // A job that is left means failure. Its error is the result, unless a toast appeared as
        // well, which gets a text of its own so that the caller's comparison fails.
        TranscribeJob *job = m_transcribes->job(ep->id());
        if (job)
            return toasts().size() > before ? QStringLiteral("a toast came with the failure") : job->error();
        // Success also requires the exact toast, "Transcribed · 3 segments" for 3 lines; any other
        // last toast is returned, so the failing comparison shows it.
        return lastToast() == QStringLiteral("Transcribed · %1 segments").arg(lines) ? QString() : lastToast();
    }
    QStringList storedLines(int n) const
    {
        QStringList texts;
        for (TranscriptLineModel *line : episode(n)->sortedTranscriptLines())
            texts.append(line->text());
        return texts;
    }

private slots:
    void init()
    {
        m_server = std::make_unique<LoopbackServer>(true);
        FeedBuilder feed;
        feed.items = FeedBuilder::numbered(1, 30, kNewest);
        m_server->route(QStringLiteral("/feed.xml"),
            ScriptedReply::text(feed.xml(m_server->url(QStringLiteral("/")).toString()), "application/rss+xml"));
        // One audio file per feed item, g1.mp3 to g30.mp3, all with the same bytes.
        for (int n = 1; n <= 30; ++n)
            m_server->route(QStringLiteral("/g%1.mp3").arg(n), ScriptedReply::text(audioBytes(), "audio/mpeg"));
        m_server->route(QStringLiteral("/v1/audio/transcriptions"),
            [this](const RecordedRequest &) { return ScriptedReply::text(m_transcript.toUtf8(), "application/json"); });
        Hosts::current().openai = m_server->url();
        m_taskClock = std::make_unique<FakeClock>();
        m_tasks = std::make_unique<TaskCenter>(m_taskClock.get());
        // Comes before the disk, because its store path names the folder on which the disk is
        // mounted.
        m_app = std::make_unique<AppStoreFixture>();
        // The library, the downloads and the store's log all on a disk of the test's own.
        m_disk = std::make_unique<SmallDisk>(QFileInfo(m_app->storePath).path(), 24 << 20);
        if (!m_disk->mounted())
            QSKIP("needs a mount namespace of its own for a small disk");
        reopen();
    }
    void cleanup()
    {
        m_transcribes.reset();
        m_downloads.reset();
        // Unmounted first, so that the fixture's folder, the mount point, can go.
        m_readOnly.reset();
        m_disk.reset();
        m_app.reset();
        // After m_transcribes, which was given a plain pointer to it.
        m_tasks.reset();
        m_server.reset();
        // The hosts outlive the test object's members; left alone, they would still name a server
        // that has been closed.
        Hosts::current() = Hosts::defaults();
    }

    // Subscribe, download episodes 1, 25 and 27, transcribe 1; the disk fills and 25's transcript cannot be
    // saved; with room again 27's is; deleting 25's transcript then leaves 27's lines, also after a restart.
    void aTranscriptThatWasNotSavedTakesNoOtherEpisodesLines()
    {
        QVERIFY(subscribe());
        // The audio is fetched while there is room, so that saving the transcript is the step that
        // meets the full disk.
        for (int n : { 1, 25, 27 })
            download(n);
        QCOMPARE(transcribe(1, 3), QString());

        m_disk->fill();
        QCOMPARE(transcribe(25, 2), QStringLiteral("Couldn't save the transcript: the disk is full"));
        QVERIFY(!toasts().contains(QStringLiteral("Transcribed · 2 segments")));
        QCOMPARE(m_tasks->items().first().status, TaskItem::Status::Failed); // newest first
        QVERIFY(!episode(25)->transcribed());
        // Asks the objects in memory: the two lines must be gone from there too, not just missing
        // from the file.
        QVERIFY(storedLines(25).isEmpty());

        m_disk->release();
        QCOMPARE(transcribe(27, 4), QString());
        // Deleting a transcript that never reached the disk succeeds and must remove nothing.
        // Episode 27's lines were stored after the failure, so they are the ones a leftover of
        // episode 25 could drag along.
        QCOMPARE(m_app->store->deleteTranscript(episode(25)), QString());
        const QStringList kept = { QStringLiteral("ep27 0"), QStringLiteral("ep27 1"), QStringLiteral("ep27 2"),
            QStringLiteral("ep27 3") };
        QCOMPARE(storedLines(27), kept);
        QVERIFY(episode(27)->transcribed());

        // So far the checks saw the living context; after this they see what the file holds.
        reopen();
        QCOMPARE(storedLines(27), kept);
        QVERIFY(episode(27)->transcribed());
        QCOMPARE(storedLines(1).size(), 3);
        // 3 lines of episode 1 and 4 of episode 27; the 2 unsaved ones of episode 25 would make it
        // 9.
        QCOMPARE(m_app->context->count<TranscriptLineModel>(), 7);
    }

    // A highlight that was not saved is not listed, exported or removable in place of a newer one.
    void aHighlightThatWasNotSavedLeavesNoPhantom()
    {
        QVERIFY(subscribe());
        Episode *ep = episode(3);
        m_disk->fill();
        m_app->store->saveHighlight(ep, 12, QStringLiteral("lost"));
        QCOMPARE(lastToast(), QStringLiteral("Couldn't save the highlight: the disk is full"));
        // The failed highlight has to leave the episode's list at once, without a restart.
        QVERIFY(ep->highlights().isEmpty());

        m_disk->release();
        // Another time and another quote than the lost one, so the single entry left can be
        // recognised.
        m_app->store->saveHighlight(ep, 20, QStringLiteral("kept"));
        QCOMPARE(lastToast(), QStringLiteral("Highlight saved"));
        QCOMPARE(ep->highlights().size(), 1);
        Highlight *kept = ep->highlights().first();
        QCOMPARE(kept->quote(), QStringLiteral("kept"));
        reopen();
        QCOMPARE(episode(3)->highlights().size(), 1);
        QCOMPARE(episode(3)->highlights().first()->quote(), QStringLiteral("kept"));
    }

    // Each store that saves tells a failed save in its own words, never with its success toast, and leaves
    // nothing that later counts as done: on a full disk and on a library file that cannot be written.
    void failedSavesAreToldAndLeaveNothingBehind_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("readOnly");
        // Gives nine rows: five actions on the read-only file and four on the full disk, with
        // names such as "queue, read-only file".
        for (const bool readOnly : { false, true }) {
            const char *where = readOnly ? "read-only file" : "full disk";
            for (const char *action : { "highlight", "subscribe", "queue", "transcribe", "download" }) {
                // A full disk stops the audio file itself before its episode is saved.
                if (!readOnly && QByteArray(action) == "download")
                    continue;
                QTest::addRow("%s, %s", action, where) << QString::fromLatin1(action) << readOnly;
            }
        }
    }
    void failedSavesAreToldAndLeaveNothingBehind()
    {
        QFETCH(QString, action);
        QFETCH(bool, readOnly);
        // The subscribe row must meet the fault with its first subscription, so it gets none in
        // advance.
        if (action != QStringLiteral("subscribe"))
            QVERIFY(subscribe());
        // Transcribing starts from a downloaded episode, and that download has to happen before
        // the fault.
        if (action == QStringLiteral("transcribe"))
            download(5);
        const QString reason
            = readOnly ? QStringLiteral("the library file is read-only") : QStringLiteral("the disk is full");
        if (readOnly) {
            // Only the library file becomes read-only, the folder around it stays writable. A
            // download can thus write its audio and fail just at saving the episode.
            m_readOnly = std::make_unique<ReadOnlyMount>(m_app->storePath);
            QVERIFY(m_readOnly->mounted());
            // The library has to be opened again to find out that it cannot be written; a full
            // disk needs no such step, as it shows at the next save.
            reopen();
            QVERIFY(m_app->context->notice().contains(QStringLiteral("cannot be written")));
        } else {
            m_disk->fill();
        }

        if (action == QStringLiteral("highlight")) {
            m_app->store->saveHighlight(episode(5), 12, QStringLiteral("lost"));
            QCOMPARE(lastToast(), QStringLiteral("Couldn't save the highlight: ") + reason);
        } else if (action == QStringLiteral("subscribe")) {
            QVERIFY(!subscribe());
            QCOMPARE(lastToast(), QStringLiteral("Couldn't save the subscription to Loopback Radio: ") + reason);
        } else if (action == QStringLiteral("queue")) {
            QVERIFY(!m_app->store->enqueue(episode(5)));
            QCOMPARE(lastToast(), QStringLiteral("Couldn't save the queue: ") + reason);
        } else if (action == QStringLiteral("transcribe")) {
            QCOMPARE(transcribe(5, 2), QStringLiteral("Couldn't save the transcript: ") + reason);
        } else {
            Episode *ep = episode(5);
            // Does not use download(), which waits for the job to vanish; here it has to stay and
            // carry the error.
            m_downloads->startDownload(ep);
            QTRY_VERIFY_WITH_TIMEOUT(m_downloads->job(ep->id()) && !m_downloads->job(ep->id())->running(), 10000);
            QCOMPARE(m_downloads->job(ep->id())->error(), QStringLiteral("Couldn't save the download: ") + reason);
            QVERIFY(!ep->downloaded());
            // The audio was written before the save failed, so it has to be deleted again.
            QVERIFY2(QDir(QFileInfo(m_app->storePath).path() + QStringLiteral("/Audio")).isEmpty(),
                "the file of an unsaved download stays behind");
        }

        // Ends both kinds of fault, the mount on the file before the disk beneath it. In the full
        // disk rows m_readOnly is null and its reset does nothing.
        m_readOnly.reset();
        m_disk->release();
        reopen();
        QCOMPARE(m_app->context->count<Highlight>(), 0);
        QCOMPARE(m_app->context->count<QueueItem>(), 0);
        QCOMPARE(m_app->context->count<TranscriptLineModel>(), 0);
        // The show subscribed to in advance must survive the fault; in the subscribe row nothing
        // may be stored.
        QCOMPARE(m_app->context->count<Show>(), action == QStringLiteral("subscribe") ? 0 : 1);
        // Episode 5 is left out because the transcribe row downloaded it properly; the download
        // row checks it separately below.
        QCOMPARE(m_app->context->count<Episode>({ QStringLiteral("downloaded = 1 AND id <> ?"), { episodeId(5) } }), 0);
        if (action == QStringLiteral("download"))
            QVERIFY(!episode(5)->downloaded());
    }

    void aFullDiskIsAFailureInWordsAndLeavesNoFile_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<bool>("inAudioFolder");
        // The one row whose disk is mounted on the audio folder, as this writer picks its own
        // destination.
        QTest::newRow("audio download") << Writer { downloadAudio,
            QStringLiteral("^Couldn't save the audio: the disk is full\\.$") }
                                        << true;
        QTest::newRow("export") << Writer { exportTranscript, QStringLiteral("^the disk is full$") } << false;
        // The file name holds an id that differs from call to call, so the pattern accepts a run
        // of upper-case hex digits and hyphens.
        QTest::newRow("upload body") << Writer { buildUploadBody,
            QStringLiteral("^Couldn't write \"whisper-[0-9A-F-]+\\.body\": the disk is full\\.$") }
                                     << false;
        QTest::newRow("model file") << Writer { downloadModel,
            QStringLiteral("^the model file could not be written: the disk is full$") }
                                    << false;
    }

    void aFullDiskIsAFailureInWordsAndLeavesNoFile()
    {
        QFETCH(Writer, writer);
        QFETCH(bool, inAudioFolder);
        // Declared before the disk so that it is destroyed after it: the folder can be removed
        // only once nothing is mounted inside.
        const QTemporaryDir scratch;
        TUVO_SMALL_DISK(
            disk, inAudioFolder ? DataPaths::audioFolder() : scratch.filePath(QStringLiteral("disk")), kDiskBytes);
        const QString message = writer.write(disk.folder());
        QVERIFY2(QRegularExpression(writer.message).match(message).hasMatch(), qPrintable(message));
        // Hidden entries are asked for explicitly, since QDir leaves them out otherwise and a
        // partly written file under a dotted name would go unnoticed.
        QCOMPARE(QDir(disk.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
};

TUVO_TEST_MAIN_WITH_SMALL_DISKS(TestFullDisk)
#include "tst_fulldisk.moc"
