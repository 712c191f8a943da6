#include "LoopbackServer.h"
#include "Platform/DataPaths.h"
#include "Platform/Hosts.h"
#include "Sharing/ShareExport.h"
#include "SmallDisk.h"
#include "TempDataDirs.h"
#include "Transcription/AudioDownloader.h"
#include "Transcription/PocketSphinxBackend.h"
#include "Transcription/WhisperService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Every file the program writes, written onto a disk of 64 KiB with more than that: what it says, and
// the folder the file was to go to.
struct Writer
{
    std::function<QString(const QString &folder)> write;
    QString message; // a regular expression
};

constexpr qint64 kDiskBytes = 64 * 1024;
constexpr qsizetype kTooMuch = 300'000;

QString downloadAudio(const QString &)
{
    LoopbackServer server;
    server.route(QStringLiteral("/ep.mp3"), ScriptedReply::audio(kTooMuch));
    std::optional<AudioJobError> failure;
    bool done = false;
    AudioDownloader::download(
        server.url(QStringLiteral("/ep.mp3")), {}, [&](const QString &, const std::optional<AudioJobError> &error) {
            done = true;
            failure = error;
        });
    LoopbackServer::runUntil([&] { return done; });
    return failure ? failure->description() : QStringLiteral("downloaded");
}

QString exportTranscript(const QString &folder)
{
    QString error;
    if (ShareExport::writeFile(QString(kTooMuch, u'x'), QDir(folder).filePath(QStringLiteral("notes.txt")), &error))
        return QStringLiteral("exported");
    return error;
}

QString buildUploadBody(const QString &folder)
{
    QTemporaryDir elsewhere;
    const QString audio = elsewhere.filePath(QStringLiteral("episode.mp3"));
    QFile file(audio);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(kTooMuch, 'a')) != kTooMuch)
        return QStringLiteral("no audio file");
    file.close();
    const bool hadTemp = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray temp = qgetenv("TMPDIR");
    qputenv("TMPDIR", folder.toLocal8Bit());
    QString error;
    const QString body = WhisperService::buildMultipartBodyFile("B", QStringLiteral("whisper-1"), {}, audio, &error);
    if (hadTemp)
        qputenv("TMPDIR", temp);
    else
        qunsetenv("TMPDIR");
    return body.isNull() ? error : QStringLiteral("built");
}

QString copyModel(const QString &folder)
{
    QTemporaryDir hub;
    for (const char *name : { "en-us/mdef", "en-us/feat.params", "en-us/means", "en-us.lm.bin", "cmudict.dict" }) {
        const QString path = hub.filePath(QLatin1String(name));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(kTooMuch / 3, 'm')) < 0)
            return QStringLiteral("no package");
    }
    Hosts::current().modelHub = QUrl::fromLocalFile(hub.path());
    QString error;
    const QString model = PocketSphinxBackend().downloadModel(QStringLiteral("m"), folder, {}, CancelToken(), &error);
    return model.isNull() ? error : QStringLiteral("copied");
}

} // namespace

Q_DECLARE_METATYPE(Writer)

class TestFullDisk : public QObject
{
    Q_OBJECT

private slots:
    void aFullDiskIsAFailureInWordsAndLeavesNoFile_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<bool>("inAudioFolder");
        QTest::newRow("audio download") << Writer { downloadAudio,
            QStringLiteral("^Couldn't save the audio: the disk is full\\.$") }
                                        << true;
        QTest::newRow("export") << Writer { exportTranscript, QStringLiteral("^the disk is full$") } << false;
        QTest::newRow("upload body") << Writer { buildUploadBody,
            QStringLiteral("^Couldn't write \"whisper-[0-9A-F-]+\\.body\": the disk is full\\.$") }
                                     << false;
        QTest::newRow("model file") << Writer { copyModel, QStringLiteral(": the disk is full\\.$") } << false;
    }

    void aFullDiskIsAFailureInWordsAndLeavesNoFile()
    {
        QFETCH(Writer, writer);
        QFETCH(bool, inAudioFolder);
        const QTemporaryDir scratch;
        TUVO_SMALL_DISK(
            disk, inAudioFolder ? DataPaths::audioFolder() : scratch.filePath(QStringLiteral("disk")), kDiskBytes);
        const QString message = writer.write(disk.folder());
        QVERIFY2(QRegularExpression(writer.message).match(message).hasMatch(), qPrintable(message));
        QCOMPARE(QDir(disk.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
};

TUVO_TEST_MAIN_WITH_SMALL_DISKS(TestFullDisk)
#include "tst_fulldisk.moc"
