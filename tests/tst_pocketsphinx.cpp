/*
 * Runs the speech recogniser and its model downloads for real, with nothing mocked but the hub. A
 * folder of links to the installed model serves as the hub, one service fetches from it and
 * transcribes generated speech, and loopback servers later play an http hub for sizes and
 * checksums. The tests share the temporary folder, the hub address and the models already fetched,
 * and they rely on running in the order they are declared: the size test expects the first one to
 * have cached a model.
 */
#include "LoopbackServer.h"
#include "Platform/Hosts.h"
#include "SpeechAudio.h"
#include "TempDataDirs.h"
#include "Transcription/LocalWhisperService.h"
#include "Transcription/PocketSphinxBackend.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtConcurrent>

// The real recogniser end to end: a model fetched from a local hub folder, then generated speech decoded.
class TestPocketSphinx : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Shared by the transcription tests and created in initTestCase, once the hub address points
    // at the local folder.
    std::unique_ptr<LocalWhisperService> m_service;

    // Everything one transcription reports. The callbacks write into it by reference, so it has to
    // outlive the request.
    struct Run
    {
        bool done = false;
        QList<TimedLine> live;
        QList<LocalWhisperStage> stages;
        WhisperResult result;
        std::optional<LocalWhisperError> error;
    };
    // Starts a transcription and keeps the event loop turning until the final callback, which
    // arrives once for success and failure alike. Live lines come in pieces and are joined in
    // order of arrival.
    void run(Run &out, const LocalWhisperService::Request &request)
    {
        m_service->transcribe(
            request, this, [&out](const LocalWhisperStage &s) { out.stages.append(s); },
            [&out](const QList<TimedLine> &s) { out.live += s; },
            [&out](const WhisperResult &r, const std::optional<LocalWhisperError> &e) {
                out.done = true;
                out.result = r;
                out.error = e;
            });
        QTRY_VERIFY_WITH_TIMEOUT(out.done, 60'000);
    }

private slots:
    void initTestCase()
    {
        // A hub folder laid out like the installed package, as a user's own copy would be.
        const QString hub = m_dir.filePath(QStringLiteral("hub"));
        QDir().mkpath(hub + QStringLiteral("/en-us"));
        const QString installed = QStringLiteral("/usr/share/pocketsphinx/model/en-us");
        // Links are enough because the hub is only read from, and they spare a copy of the large
        // model files.
        for (const QString &name : QDir(installed + QStringLiteral("/en-us")).entryList(QDir::Files))
            QFile::link(installed + QStringLiteral("/en-us/") + name, hub + QStringLiteral("/en-us/") + name);
        QFile::link(installed + QStringLiteral("/en-us.lm.bin"), hub + QStringLiteral("/en-us.lm.bin"));
        QFile::link(installed + QStringLiteral("/cmudict-en-us.dict"), hub + QStringLiteral("/cmudict-en-us.dict"));
        Hosts::current().modelHub = QUrl::fromLocalFile(hub);
        m_service = std::make_unique<LocalWhisperService>(std::make_shared<PocketSphinxBackend>());
    }

    void transcribesGeneratedSpeech()
    {
        const SpeechAudio audio = SpeechAudio::make(m_dir.filePath(QStringLiteral("speech.wav")),
            { QStringLiteral("We are going to talk about the weather."),
                QStringLiteral("Thank you very much for listening."),
                QStringLiteral("This is the first story of the day.") },
            1.2);
        LocalWhisperService::Request request;
        request.audioPath = audio.path;
        // The size test depends on this choice, because it expects exactly one model to be on disk
        // by then.
        request.model = LocalWhisperModel::Balanced;
        request.audioDuration = audio.duration;
        request.workers = 2;
        Run out;
        run(out, request);
        QVERIFY2(!out.error, out.error ? qPrintable(out.error->description()) : "");
        QVERIFY(LocalWhisperService::isModelCached(LocalWhisperModel::Balanced));
        // A finished download among the stages shows that the model was really fetched in this run
        // and not found in place.
        QVERIFY(out.stages.contains(LocalWhisperStage { LocalWhisperStage::DownloadingModel, 1.0 }));

        QCOMPARE(out.live.size(), audio.sentenceStarts.size());
        // Two workers may finish their parts in either order, so live lines are sorted by time
        // before they are matched with the sentences.
        std::sort(out.live.begin(), out.live.end(), [](auto &a, auto &b) { return a.t < b.t; });
        for (qsizetype i = 0; i < out.live.size(); ++i)
            QVERIFY2(qAbs(out.live[i].t - audio.sentenceStarts[i]) < 0.5,
                qPrintable(QStringLiteral("%1 vs %2").arg(out.live[i].t).arg(audio.sentenceStarts[i])));
        QCOMPARE(out.result.lines.size(), audio.sentenceStarts.size());
        // The final lines carry whole numbers: a live line at 4.7 has to appear at 4. This relies
        // on the sort above, since lines are paired by index.
        for (qsizetype i = 0; i < out.result.lines.size(); ++i)
            QCOMPARE(out.result.lines[i].t, std::floor(out.live[i].t));
        QCOMPARE(out.result.language, QStringLiteral("en"));

        const QStringList words = out.result.text.split(QRegularExpression(QStringLiteral("\\W+")), Qt::SkipEmptyParts);
        // Recognition is not exact, so two of the nine words are enough. The comparison is
        // case-sensitive, and a word counts once however often it was heard.
        int known = 0;
        for (const char *word : { "going", "talk", "weather", "thank", "very", "listening", "first", "story", "day" })
            known += words.contains(QLatin1String(word));
        QVERIFY2(known >= 2, qPrintable(out.result.text));
    }

    // The size each model's caption shows: what a hub folder holds, what an http(s) hub's manifest lists,
    // and once a model is on disk, its folder.
    void packageSizesFromTheHubAndTheDisk()
    {
        const QString hub = Hosts::current().modelHub.toLocalFile();
        qint64 expected = 0;
        for (QDirIterator it(hub, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            expected += QFileInfo(it.next()).size(); // the links resolve to the installed files
        LocalWhisperService service(std::make_shared<PocketSphinxBackend>());
        // The sizes are read straight after this call, so a hub folder has to be measured before
        // it returns. The http case below waits instead.
        service.measurePackages();
        const qint64 measured
            = service.packageBytes().value(QStringLiteral("openai_whisper-large-v3-v20240930_turbo")).toLongLong();
        QVERIFY(measured > 1024 * 1024);
        QVERIFY(measured <= expected); // the README and such are not copied
        // Rounded to the nearest whole number: 1,572,864 bytes are 1.5 MB and read "~2 MB".
        QCOMPARE(LocalWhisperService::sizeText(measured),
            QStringLiteral("~%1 MB").arg(std::llround(double(measured) / (1024.0 * 1024.0))));
        QCOMPARE(LocalWhisperService::sizeText(QVariant()), QString());
        // Ten bytes would round to 0, so the text never goes below 1 MB. An unknown size gives no
        // text at all.
        QCOMPARE(LocalWhisperService::sizeText(10), QStringLiteral("~1 MB"));

        // The models not on disk yet (the test above fetched one) are measured on an http(s) hub.
        QStringList remoteIds;
        for (LocalWhisperModel model : LocalWhisperModels::all())
            if (!LocalWhisperService::isModelCached(model))
                remoteIds.append(LocalWhisperModels::id(model));
        // Two models are left to measure, because the transcription test fetched the third. Run on
        // its own, this test would find a different number.
        QCOMPARE(remoteIds.size(), 2);
        LoopbackServer server;
        // The size of a package is the sum over its manifest: 1000 + 2000 = 3000. The second
        // manifest holds a negative size, which must not be taken as a number.
        server.route(QStringLiteral("/models/") + remoteIds[0] + QStringLiteral("/manifest.json"),
            ScriptedReply::text(
                R"({"files":[{"path":"a","size":1000},{"path":"b","size":2000}]})", "application/json"));
        server.route(QStringLiteral("/models/") + remoteIds[1] + QStringLiteral("/manifest.json"),
            ScriptedReply::text(R"({"files":[{"path":"a","size":-5}]})", "application/json"));
        Hosts::current().modelHub = server.url(QStringLiteral("/models"));
        // Puts the folder hub back even when a check below returns early, because the language
        // test after this one still uses it.
        const auto restore = qScopeGuard([hub] { Hosts::current().modelHub = QUrl::fromLocalFile(hub); });
        // A new service, so that sizes measured from the folder hub can't pass for answers of the
        // http hub.
        LocalWhisperService remote(std::make_shared<PocketSphinxBackend>());
        remote.measurePackages();
        QTRY_COMPARE(remote.packageBytes().value(remoteIds[0]).toLongLong(), 3000);
        QTRY_COMPARE(server.requestCount(), 2);
        // A size that cannot be one leaves the size unknown; the installed model keeps its folder's size.
        QVERIFY(!remote.packageBytes().contains(remoteIds[1]));
        // One entry is the 3000 from the first manifest, the other the folder of the model on
        // disk.
        QCOMPARE(remote.packageBytes().size(), 2);
    }

    // A language the recogniser has no model for must end in an error that names the code in
    // quotes, not in a transcript made with the English model.
    void unknownLanguageIsAClearError()
    {
        const SpeechAudio audio
            = SpeechAudio::make(m_dir.filePath(QStringLiteral("short.wav")), { QStringLiteral("Hello.") }, 0.2);
        LocalWhisperService::Request request;
        request.audioPath = audio.path;
        request.model = LocalWhisperModel::Fast;
        request.language = QStringLiteral("de");
        Run out;
        run(out, request);
        QVERIFY(out.error);
        QVERIFY(out.error->description().startsWith(QLatin1String("Transcribe failed: ")));
        QVERIFY(out.error->description().contains(QLatin1String("\"de\"")));
    }

    // Downloads one model three times from an http hub, with a wrong checksum, with a path that
    // leaves the folder, and with a correct manifest. The file contents are made up, since a
    // download checks the bytes and doesn't load the model.
    void httpHubChecksEveryFile()
    {
        LoopbackServer server;
        const QByteArray params = "-lowerf 130\n", mdef = "mdef bytes", dict = "hello HH AH L OW\n", lm = "lm";
        // Builds a manifest entry with the true size and digest of the bytes. Passing a digest
        // replaces the true one, which is how a damaged file is imitated.
        auto entry = [](const QString &path, const QByteArray &bytes, QByteArray sha = {}) {
            return QJsonObject { { QStringLiteral("path"), path }, { QStringLiteral("size"), bytes.size() },
                { QStringLiteral("sha256"),
                    QString::fromLatin1(
                        sha.isEmpty() ? QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() : sha) } };
        };
        const QString id = QStringLiteral("openai_whisper-small");
        // Replaces the manifest only; the files behind it stay the same for all cases.
        auto serve = [&](const QJsonArray &files) {
            server.route(QStringLiteral("/models/") + id + QStringLiteral("/manifest.json"),
                ScriptedReply::text(
                    QJsonDocument(QJsonObject { { QStringLiteral("files"), files } }).toJson(), "application/json"));
        };
        server.route(QStringLiteral("/models/") + id + QStringLiteral("/MelSpectrogram.mlmodelc/feat.params"),
            ScriptedReply::text(params));
        server.route(
            QStringLiteral("/models/") + id + QStringLiteral("/AudioEncoder.mlmodelc/mdef"), ScriptedReply::text(mdef));
        server.route(QStringLiteral("/models/") + id + QStringLiteral("/TextDecoder.mlmodelc/words.dict"),
            ScriptedReply::text(dict));
        server.route(QStringLiteral("/models/") + id + QStringLiteral("/TextDecoder.mlmodelc/words.lm.bin"),
            ScriptedReply::text(lm));
        // The order matters below: the tampered list replaces index 1, which has to be the mdef
        // entry.
        const QJsonArray good = { entry(QStringLiteral("MelSpectrogram.mlmodelc/feat.params"), params),
            entry(QStringLiteral("AudioEncoder.mlmodelc/mdef"), mdef),
            entry(QStringLiteral("TextDecoder.mlmodelc/words.dict"), dict),
            entry(QStringLiteral("TextDecoder.mlmodelc/words.lm.bin"), lm) };
        // A test placed after this one has to set the hub itself, because this server ends with
        // the slot.
        Hosts::current().modelHub = server.url(QStringLiteral("/models"));
        const QString models = m_dir.filePath(QStringLiteral("httpmodels"));
        QDir().mkpath(models);

        // A null error means that the download must succeed.
        struct Case
        {
            QJsonArray files;
            QString error;
        };
        QJsonArray tampered = good;
        // 64 characters is the length of a SHA-256 digest in hex, so the entry is well formed and
        // fails only by not matching the bytes.
        tampered[1] = entry(QStringLiteral("AudioEncoder.mlmodelc/mdef"), mdef, QByteArray(64, '0'));
        // The two steps up lead out of TextDecoder.mlmodelc and then out of the model's folder.
        // The other four entries are correct, so this path alone must be enough to refuse the
        // manifest.
        QJsonArray escaping = good;
        escaping.append(entry(QStringLiteral("TextDecoder.mlmodelc/../../evil"), lm));
        // The good manifest comes last. Run earlier, its folder would still be there when the
        // failing cases expect none.
        for (const Case &c :
            { Case { tampered, QStringLiteral("The model file AudioEncoder.mlmodelc/mdef failed its checksum.") },
                Case { escaping, QStringLiteral("The model hub's manifest names an unsafe path.") },
                Case { good, QString() } }) {
            serve(c.files);
            QString error;
            QString folder;
            QList<double> progress;
            PocketSphinxBackend backend;
            // The call blocks until the download ends, so it runs on another thread while this one
            // keeps handling events. It writes to the locals by reference, and they are read only
            // after the future has finished.
            auto future = QtConcurrent::run([&] {
                return backend.downloadModel(
                    id, models, [&](double f) { progress.append(f); }, CancelToken(), &error);
            });
            QTRY_VERIFY(future.isFinished());
            folder = future.result();
            QCOMPARE(error, c.error);
            // A folder is returned exactly when there is no error.
            QCOMPARE(folder.isNull(), !c.error.isNull());
            // A refused download leaves no folder behind, not even a partial one that could later
            // be taken for an installed model.
            QCOMPARE(QDir(models).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                c.error.isNull() ? QStringList { id } : QStringList());
            if (folder.isNull())
                continue;
            QFile f(folder + QStringLiteral("/TextDecoder.mlmodelc/words.dict"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), dict);
            QCOMPARE(progress.last(), 1.0);
        }
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("evil"))));
    }
};

TUVO_TEST_MAIN(TestPocketSphinx)
#include "tst_pocketsphinx.moc"
