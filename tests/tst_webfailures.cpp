/*
 * Runs clients of the web layer against a scripted loopback server, once for each kind of broken
 * exchange, and compares the text a client ends with to the text a user should see. The data
 * function pairs the entries of clients() with the failures and works out the expected message
 * through expected(). For a row, script() sets up the server's answer, then the client's function
 * starts the real service, runs the event loop until its callback or signal arrives, and turns the
 * outcome into a string. Hosts, the request time-out, the image cache and the network cache are
 * shared between rows, so a row sets or restores what it relies on.
 */
#include "AI/AIService.h"
#include "Artwork/ArtworkFetch.h"
#include "Directory/ITunesService.h"
#include "Feeds/RSSService.h"
#include "LoopbackHub.h"
#include "LoopbackServer.h"
#include "Platform/DataPaths.h"
#include "Platform/Hosts.h"
#include "Platform/Network.h"
#include "Platform/WebRequest.h"
#include "TempDataDirs.h"
#include "Transcription/AudioDownloader.h"
#include "Transcription/LocalWhisperService.h"
#include "Transcription/WhisperBackend.h"
#include "Transcription/WhisperService.h"
#include "Updates/UpdateChecker.h"

#include <QAbstractNetworkCache>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// ResetMidway and ShortBody differ in what the server does: the first drops the connection after
// 1000 bytes, the second announces 1000 bytes more than the body has. A new value needs a case in
// layerWords() and script(), an entry in the data function's list, and one in the artwork loop of
// clients().
enum class Failure { Refused, ResetMidway, TimedOut, TooLarge, RedirectToOtherScheme, RedirectLoop, ShortBody };

// One client of the web layer, run once against `base` to its end: the text its failure shows.
struct Client
{
    // Must equal the path the client's function ends up asking for: script() puts the failing
    // reply there and the test counts requests there.
    QString path; // what it asks the server for
    qint64 cap = -1; // its body cap; -1 for a download into a file, which has none
    std::function<QString(const QUrl &base)> call;
    // What it shows for the failures its own error type words itself; the rest show the layer's words.
    QHash<Failure, QString> own;
    // Has to be longer than 1000 bytes, or ResetMidway would have nothing left to cut off.
    QByteArray body = ScriptedReply::audio(100'000).body; // a good answer's body, as it would read
    // What the server answers before it reaches `path`, if anything.
    std::function<void(LoopbackServer &, const QByteArray &body)> before = {};
};

// A real, decodable PNG, so a placeholder in the artwork rows comes from the failed transfer and
// not from bytes that were no picture to begin with.
QByteArray picture()
{
    QImage image(200, 200, QImage::Format_RGB32);
    // The pixels vary because PNG compresses a plain colour so well that the file could fall below
    // the 1000 bytes ResetMidway lets through.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    image.save(&buffer, "PNG");
    return bytes;
}

// The words without any client's prefix; expected() adds that.
QString layerWords(Failure failure)
{
    switch (failure) {
    case Failure::Refused:
        return QStringLiteral("The server refused the connection.");
    case Failure::ResetMidway:
    case Failure::ShortBody:
        return QStringLiteral("The connection was lost before the whole reply arrived.");
    case Failure::TimedOut:
        return QStringLiteral("The server did not answer in time.");
    // Not reached by the rows: clients with a cap word this failure themselves, and those without
    // one skip it.
    case Failure::TooLarge:
        return {};
    case Failure::RedirectToOtherScheme:
        return QStringLiteral("The server redirected to an address that is not followed.");
    case Failure::RedirectLoop:
        return QStringLiteral("The server redirected too many times.");
    }
    return {};
}

// A success and a callback that did not come both read "no failure", which matches no expected
// message, so either one fails the row. The other functions here use the same device.
QString feeds(const QUrl &base)
{
    QObject context;
    std::optional<FeedResult> result;
    RSSService::fetchAndParse(base.resolved(QUrl(QStringLiteral("/feed.xml"))).toString(), &context,
        [&](const FeedResult &r) { result = r; });
    LoopbackServer::runUntil([&] { return result.has_value(); });
    return result && result->error ? result->error->description() : QStringLiteral("no failure");
}

QString directory(const QUrl &base)
{
    // The service builds its own address from this shared setting, where feeds() passes the whole
    // URL. Nothing puts it back; the next call overwrites it.
    Hosts::current().directory = base;
    QObject context;
    std::optional<DirectoryResult> result;
    ITunesService::search(QStringLiteral("ai"), 30, &context, [&](const DirectoryResult &r) { result = r; });
    LoopbackServer::runUntil([&] { return result.has_value(); });
    return result && result->error ? result->error->description() : QStringLiteral("no failure");
}

// Artwork tells nobody: a cover keeps its placeholder, and nothing of the reply is kept anywhere.
QString artwork(const QUrl &base)
{
    const QUrl url = base.resolved(QUrl(QStringLiteral("/cover.jpg")));
    QObject cover;
    // The outer optional says that the callback came, the inner one whether it brought a picture.
    // An empty answer still fills the outer one, which is what ends the wait.
    std::optional<std::optional<ImageMemoryCache::Decoded>> result;
    ArtworkFetch::request(url, &cover, [&](const auto &decoded) { result = decoded; });
    LoopbackServer::runUntil([&] { return result.has_value(); });
    if (!result || *result)
        return QStringLiteral("a picture");
    // Looks in both the decoded-image cache and the network cache, since an entry in either could
    // be served later as if the cover had loaded.
    if (ImageMemoryCache::shared().image(url) || Network::shared()->cache()->metaData(url).isValid())
        return QStringLiteral("kept");
    return QStringLiteral("placeholder");
}

QString ai(const QUrl &base)
{
    Hosts::current().openai = base;
    AIClientConfig config;
    config.provider = AIProvider::OpenAI;
    config.apiKey = QStringLiteral("sk-test");
    config.model = QStringLiteral("m-1");
    QFuture<AIResult<QString>> future = AIService::call(config, QStringLiteral("S"), QStringLiteral("U"), 16, false);
    LoopbackServer::runUntil([&] { return future.isFinished(); });
    // isFinished() is asked first because result() blocks on an unfinished future, which would
    // hang the test if the wait had given up.
    return future.isFinished() && !future.result().ok() ? future.result().error().description()
                                                        : QStringLiteral("no failure");
}

QString cloudTranscription(const QUrl &base)
{
    Hosts::current().openai = base;
    const QTemporaryDir folder;
    const QString audio = folder.filePath(QStringLiteral("episode.mp3"));
    QFile file(audio);
    if (!file.open(QIODevice::WriteOnly) || file.write("ID3 audio") < 0)
        return QStringLiteral("no audio file");
    // QFile buffers writes; closing puts the bytes on disk before the service opens the file by
    // its path.
    file.close();
    QObject context;
    // Filled on success too, with an empty inner value, so the wait ends either way.
    std::optional<std::optional<WhisperError>> failure;
    WhisperService::transcribe(audio, QStringLiteral("sk-test"), QStringLiteral("whisper-1"), QStringLiteral("en"),
        CancelToken::make(), &context,
        [&](const WhisperResult &, const std::optional<WhisperError> &error) { failure = error; });
    LoopbackServer::runUntil([&] { return failure.has_value(); });
    return failure && *failure ? (*failure)->description() : QStringLiteral("no failure");
}

// A failed check keeps why, for the settings to say.
QString updateCheck(const QUrl &base)
{
    Hosts::current().website = base;
    UpdateChecker checker(Clock::system(), QStringLiteral("1.0.0"));
    // Connected before checkNow(), so a signal sent from inside that call is counted as well.
    QSignalSpy finished(&checker, &UpdateChecker::checkFinished);
    checker.checkNow();
    LoopbackServer::runUntil([&] { return finished.size() > 0; });
    if (checker.available())
        return QStringLiteral("offered");
    return checker.failure().isEmpty() ? QStringLiteral("no failure") : checker.failure();
}

QString audioDownload(const QUrl &base)
{
    std::optional<AudioJobError> failure;
    // A flag of its own, because an empty `failure` is also what a successful download reports.
    bool done = false;
    AudioDownloader::download(base.resolved(QUrl(QStringLiteral("/ep.mp3"))), {},
        [&](const QString &path, const std::optional<AudioJobError> &error) {
            done = true;
            failure = error;
            // Deletes a finished file so that the folder check below finds nothing but what the
            // downloader left by itself.
            if (!path.isEmpty())
                QFile::remove(path);
        });
    LoopbackServer::runUntil([&] { return done; });
    // Hidden files are listed too, so a partial file under a dot name also counts as left behind.
    if (!QDir(DataPaths::audioFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty())
        return QStringLiteral("a file left behind");
    return failure ? failure->description() : QStringLiteral("no failure");
}

QString modelDownload(const QUrl &base)
{
    Hosts::current().modelHub = base;
    LocalWhisperService service(std::make_shared<WhisperBackend>());
    QObject context;
    std::optional<std::optional<LocalWhisperError>> failure;
    LocalWhisperService::Request request;
    // The audio need not exist: the expected failure comes from fetching the model, before the
    // audio matters.
    request.audioPath = QStringLiteral("/nonexistent.wav");
    request.model = LocalWhisperModel::Fast;
    service.transcribe(request, &context, {}, {},
        [&](const WhisperResult &, const std::optional<LocalWhisperError> &error) { failure = error; });
    LoopbackServer::runUntil([&] { return failure.has_value(); });
    // Waits for the run to wind down before the service and the locals its callbacks refer to are
    // destroyed.
    service.waitForRuns();
    return failure && *failure ? (*failure)->description() : QStringLiteral("no failure");
}

// The hub names the model file's hash and size, and the failure is on the way to its bytes.
const QString kModelFast = LocalWhisperModels::id(LocalWhisperModel::Fast);

// The initialisers follow the order of Client's fields, and those left out keep their defaults.
// Caps come from the clients' own constants while the sizes in the messages are written out, so
// changing a constant means changing its text here.
QList<std::pair<QString, Client>> clients()
{
    const QString feedTooLarge = QStringLiteral("Feed is too large (over 64 MB once unpacked).");
    QList<std::pair<QString, Client>> all = {
        { QStringLiteral("feeds"),
            { QStringLiteral("/feed.xml"), RSSService::kMaxBodyBytes, feeds,
                { { Failure::TooLarge, feedTooLarge } } } },
        { QStringLiteral("directory"),
            { QStringLiteral("/search"), ITunesService::kMaxReplyBytes, directory,
                { { Failure::TooLarge, QStringLiteral("The directory's reply is too large (over 16 MB).") } } } },
        { QStringLiteral("AI"),
            { QStringLiteral("/v1/chat/completions"), AIService::kMaxReplyBytes, ai,
                { { Failure::TooLarge,
                    QStringLiteral("OpenAI sent a reply that could not be read: it is larger than 16 MB") } } } },
        { QStringLiteral("cloud transcription"),
            { QStringLiteral("/v1/audio/transcriptions"), WhisperService::kMaxReplyBytes, cloudTranscription,
                { { Failure::TooLarge,
                    QStringLiteral("The transcription reply could not be read: it is larger than 64 MB") } } } },
        { QStringLiteral("update check"),
            { QStringLiteral("/version.json"), UpdateChecker::kMaxManifestBytes, updateCheck,
                { { Failure::TooLarge, QStringLiteral("The reply is larger than 1 MB.") } } } },
        { QStringLiteral("audio download"),
            { QStringLiteral("/ep.mp3"), -1, audioDownload,
                { { Failure::Refused, QStringLiteral("Couldn't reach the host. The feed may be down.") },
                    { Failure::ResetMidway, QStringLiteral("Connection lost mid-download. Click Retry.") },
                    { Failure::ShortBody, QStringLiteral("Connection lost mid-download. Click Retry.") },
                    { Failure::TimedOut, QStringLiteral("Network timed out. Try again.") } } } },
        { QStringLiteral("model download"),
            { LoopbackHub::bytesPath(kModelFast), -1, modelDownload, {}, ScriptedReply::audio(100'000).body,
                [](LoopbackServer &server, const QByteArray &body) { LoopbackHub(server).serve(kModelFast, body); } } },
    };
    // Artwork shows no failure at all.
    Client covers { QStringLiteral("/cover.jpg"), ArtworkFetch::kMaxBytes, artwork, {}, picture() };
    // Lists all seven failures, so expected() finds an own text for artwork each time and does not
    // fall through to the layer's words.
    for (Failure f : { Failure::Refused, Failure::ResetMidway, Failure::TimedOut, Failure::TooLarge,
             Failure::RedirectToOtherScheme, Failure::RedirectLoop, Failure::ShortBody })
        covers.own.insert(f, QStringLiteral("placeholder"));
    all.append({ QStringLiteral("artwork"), covers });
    return all;
}

// The failure as the client's words for it: its own, else the layer's; the model download's engine puts
// the layer's words after its own.
QString expected(const QString &name, const Client &client, Failure failure)
{
    // An own text is the whole message, with no prefix. AI with TooLarge gives its entry as it
    // stands, while AI with Refused has none and becomes "OpenAI could not be reached: The server
    // refused the connection."
    if (client.own.contains(failure))
        return client.own.value(failure);
    const QString words = layerWords(failure);
    if (name == QLatin1String("AI"))
        return QStringLiteral("OpenAI could not be reached: ") + words;
    if (name == QLatin1String("model download"))
        return QStringLiteral("Model download failed: ") + words;
    return words;
}

// The server's part of `failure` for `client`.
void script(LoopbackServer &server, const Client &client, Failure failure)
{
    const QString &path = client.path;
    // Comes before the route set at the end, so the failing reply is the last thing put on the
    // client's path.
    if (client.before)
        client.before(server, client.body);
    ScriptedReply reply = ScriptedReply::text(client.body, "application/octet-stream");
    switch (failure) {
    case Failure::Refused:
        // Nothing to route: the test hands this client a closed port in place of the server's
        // address.
        return;
    case Failure::ResetMidway:
        reply.dropAfter = 1000;
        break;
    case Failure::TimedOut:
        // Ten times the 300 ms the test allows, so the client gives up well before the answer.
        reply.delayMs = 3000;
        break;
    case Failure::TooLarge:
        // Runs past the bound the test checks, cap plus one inFlightBytes(), by another
        // inFlightBytes(). A client that read to the end would therefore be caught by the byte
        // count.
        reply.streamedLength = client.cap + 2 * LoopbackServer::inFlightBytes();
        // With no length announced, the client cannot refuse from the headers and has to count the
        // bytes as they come.
        reply.contentLength = false;
        break;
    case Failure::RedirectToOtherScheme:
        reply = ScriptedReply::text({}, "text/plain", 302);
        reply.headers.append({ QByteArray("Location"), QByteArray("ftp://127.0.0.1/file") });
        break;
    case Failure::RedirectLoop:
        reply = ScriptedReply::text({}, "text/plain", 302);
        // Points back at the same path, so following it brings the same 302 until the client's
        // limit on redirects ends it.
        reply.headers.append({ QByteArray("Location"), server.url(path).toEncoded() });
        break;
    case Failure::ShortBody:
        // A body of 5000 bytes would be announced as 6000, so the client is left waiting for bytes
        // that do not come.
        reply.announcedLength = reply.body.size() + 1000;
        break;
    }
    server.route(path, reply);
}

} // namespace

// Lets QTest carry these types as data columns. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(Client)

class TestWebFailures : public QObject
{
    Q_OBJECT

private slots:
    void everyClientWordsEveryFailure_data()
    {
        // Column names are looked up at run time by QFETCH, so they must match the variable names
        // in the test.
        QTest::addColumn<Client>("client");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("message");
        const QList<std::pair<Failure, const char *>> failures = { { Failure::Refused, "refused" },
            { Failure::ResetMidway, "reset midway" }, { Failure::TimedOut, "time-out" },
            { Failure::TooLarge, "too large" }, { Failure::RedirectToOtherScheme, "redirect to another scheme" },
            { Failure::RedirectLoop, "redirect loop" }, { Failure::ShortBody, "wrong Content-Length" } };
        // Eight clients by seven failures, less TooLarge for the two downloads without a cap,
        // makes 54 rows, named like "AI, refused".
        for (const auto &[name, client] : clients()) {
            for (const auto &[failure, label] : failures) {
                // A download goes to disk as it comes and has no cap: its limit is the disk's room.
                if (failure == Failure::TooLarge && client.cap < 0)
                    continue;
                QTest::addRow("%s, %s", qPrintable(name), label)
                    << client << failure << expected(name, client, failure);
            }
        }
    }

    void everyClientWordsEveryFailure()
    {
        QFETCH(Client, client);
        QFETCH(Failure, failure);
        QFETCH(QString, message);
        LoopbackServer server(true);
        script(server, client, failure);
        const QUrl base = failure == Failure::Refused
            ? QUrl(QStringLiteral("http://127.0.0.1:%1").arg(LoopbackServer::closedPort()))
            : server.url();
        WebRequest::setTimeoutMs(failure == Failure::TimedOut ? 300 : WebRequest::kTimeoutMs);
        // QCOMPARE and QVERIFY return from the function when they fail, so a guard restores the
        // time-out on every way out.
        const auto restore = qScopeGuard([] { WebRequest::setTimeoutMs(WebRequest::kTimeoutMs); });
        QCOMPARE(client.call(base), message);
        // The server was not asked here, so a request count would be zero.
        if (failure == Failure::Refused)
            return;
        // Qt itself may send a request once more after a connection that broke.
        QVERIFY(server.requestCount(client.path) >= 1);
        if (failure == Failure::TooLarge) {
            // The connection is gone, so the server stops; it sent no more than the cap and what was on its way.
            QVERIFY(LoopbackServer::runUntil([&server] {
                // Two equal readings 100 ms apart count as stopped; otherwise runUntil tries
                // again.
                const qint64 before = server.streamedBytes();
                QTest::qWait(100);
                return server.streamedBytes() == before;
            }));
            QVERIFY2(server.streamedBytes() < client.cap + LoopbackServer::inFlightBytes(),
                qPrintable(QString::number(server.streamedBytes())));
        }
    }
};

TUVO_TEST_MAIN(TestWebFailures)
#include "tst_webfailures.moc"
