#include "AI/AIService.h"
#include "Directory/ITunesService.h"
#include "Feeds/RSSService.h"
#include "LoopbackServer.h"
#include "Platform/Hosts.h"
#include "Platform/HttpReply.h"
#include "Platform/Network.h"
#include "Platform/ReplyBody.h"
#include "Platform/UrlCache.h"
#include "TempDataDirs.h"
#include "Transcription/WhisperService.h"
#include "Updates/UpdateChecker.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstdio>

namespace {

// The largest buffer the kernel grows a TCP socket's `sysctl` (tcp_rmem or tcp_wmem) to.
qint64 kernelBufferMax(const char *sysctl)
{
    QFile file(QStringLiteral("/proc/sys/net/ipv4/") + QLatin1String(sysctl));
    const QList<QByteArray> sizes
        = file.open(QIODevice::ReadOnly) ? file.readAll().simplified().split(' ') : QList<QByteArray> {};
    return sizes.size() == 3 ? sizes[2].toLongLong() : 0;
}

// What the network may carry past a refused body: the read buffer, the HTTP layer's socket buffer and the
// kernel's buffers on both ends of the loopback connection. The kernel grows its buffers while the reader
// keeps up, so a fast start can fill them to the machine's limits. Without a read buffer the whole body
// comes.
const qint64 kInFlight
    = ReplyBody::kReadBufferBytes + (1LL << 20) + kernelBufferMax("tcp_rmem") + kernelBufferMax("tcp_wmem");

// One peer's call against `server`, to its end: the message its failure shows, empty when it shows none.
using Caller = std::function<QString(LoopbackServer &server)>;

struct Service
{
    QString path;
    qint64 cap;
    Caller call;
    QString message;
};

// Runs the event loop as the program does until `done` holds. QTest::qWaitFor sleeps between its rounds, and
// while the main thread sleeps Qt's network thread can run ahead of the read buffer.
template<typename Done> bool waitFor(const Done &done)
{
    const QDeadlineTimer deadline(60'000);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired())
            loop.quit();
    });
    poll.start(10);
    if (!done())
        loop.exec();
    return done();
}

} // namespace

Q_DECLARE_METATYPE(Service)

class TestReplyBody : public QObject
{
    Q_OBJECT

private slots:
    void bodyPastTheCapIsRefusedWithoutBeingHeld_data()
    {
        QTest::addColumn<bool>("announced");
        QTest::addColumn<bool>("chunked");
        QTest::newRow("announced length") << true << false;
        QTest::newRow("no length, ends with the connection") << false << false;
        QTest::newRow("chunked") << false << true;
    }

    void bodyPastTheCapIsRefusedWithoutBeingHeld()
    {
        QFETCH(bool, announced);
        QFETCH(bool, chunked);
        // A body of 1 GiB, made as it is sent, against a cap of 4 MiB.
        constexpr qint64 cap = 4 << 20;
        LoopbackServer server(true);
        ScriptedReply big = ScriptedReply::text("<rss>", "text/xml");
        big.streamedLength = 1LL << 30;
        big.contentLength = announced;
        big.chunked = chunked;
        server.route(QStringLiteral("/big"), big);

        QNetworkReply *reply = Network::shared()->get(QNetworkRequest(server.url(QStringLiteral("/big"))));
        ReplyBody *body = ReplyBody::collect(reply, cap);
        // The shared session's cache takes in the same body while it comes.
        const auto *cache = qobject_cast<UrlCache *>(Network::shared()->cache());
        QVERIFY(cache);
        qint64 mostHeld = 0;
        connect(reply, &QNetworkReply::downloadProgress, this,
            [&] { mostHeld = qMax(mostHeld, body->size() + reply->bytesAvailable() + cache->heldBytes()); });
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(30'000));
        QVERIFY(body->tooLarge());
        QVERIFY(body->take().isEmpty());
        QVERIFY2(mostHeld <= cap + ReplyBody::kReadBufferBytes + UrlCache::kHeldBytes,
            qPrintable(QString::number(mostHeld)));
        QVERIFY2(server.streamedBytes() < cap + kInFlight, qPrintable(QString::number(server.streamedBytes())));
        delete reply;
    }

    void bodyWithinTheCapArrivesWhole()
    {
        LoopbackServer server(true);
        const QByteArray pattern = "0123456789abcdef";
        ScriptedReply whole = ScriptedReply::text(pattern, "text/plain");
        whole.streamedLength = 3 << 20;
        whole.contentLength = false;
        server.route(QStringLiteral("/whole"), whole);
        QNetworkReply *reply = Network::shared()->get(QNetworkRequest(server.url(QStringLiteral("/whole"))));
        ReplyBody *body = ReplyBody::collect(reply, 3 << 20);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(30'000));
        QVERIFY(!body->tooLarge());
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QVERIFY(body->take() == pattern.repeated((3 << 20) / pattern.size()));
        delete reply;
    }

    void aRequestWhoseContextGoesWhileItsConnectionFailsStaysQuiet()
    {
        // Qt reports a failure that reaches a reply it was told to abort as an internal problem.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Internal problem")));
        const quint16 closedPort = LoopbackServer::closedPort();
        QVERIFY(closedPort != 0);
        auto context = std::make_unique<QObject>();
        // A failure that arrives before the context goes is rightly answered (a loaded machine can let
        // some in while the requests start); none may be answered after.
        bool gone = false;
        int answeredLate = 0;
        for (int i = 0; i < 5; ++i) {
            HttpReply::get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(closedPort).arg(i))), 1024,
                context.get(), [&](QNetworkReply *, ReplyBody *) { answeredLate += gone; });
        }
        // The requests reach the network thread, which meets the refused connections while this one is
        // busy: the context goes with each failure already on its way to its reply.
        QTRY_VERIFY(Network::shared()->findChildren<QNetworkReply *>().size() == 5);
        QCoreApplication::processEvents();
        QThread::msleep(200);
        context.reset();
        gone = true;
        QTRY_VERIFY(Network::shared()->findChildren<QNetworkReply *>().isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(answeredLate, 0);
    }

    void everyPeerHasItsCap_data()
    {
        QTest::addColumn<Service>("service");
        QTest::newRow("feed") << Service { QStringLiteral("/feed"), RSSService::kMaxBodyBytes,
            [](LoopbackServer &server) {
                QObject context;
                std::optional<FeedResult> result;
                RSSService::fetchAndParse(
                    server.url(QStringLiteral("/feed")).toString(), &context, [&](const FeedResult &r) { result = r; });
                return waitFor([&] { return result.has_value(); }) && result->error ? result->error->description()
                                                                                    : QString();
            },
            QStringLiteral("Feed is too large (over 64 MB once unpacked).") };
        QTest::newRow("directory") << Service { QStringLiteral("/search"), ITunesService::kMaxReplyBytes,
            [](LoopbackServer &server) {
                Hosts::current().directory = server.url();
                QObject context;
                std::optional<DirectoryResult> result;
                ITunesService::search(
                    QStringLiteral("big"), 30, &context, [&](const DirectoryResult &r) { result = r; });
                return waitFor([&] { return result.has_value(); }) && result->error ? result->error->description()
                                                                                    : QString();
            },
            QStringLiteral("The directory's reply is too large (over 16 MB).") };
        QTest::newRow("AI provider") << Service { QStringLiteral("/v1/chat/completions"), AIService::kMaxReplyBytes,
            [](LoopbackServer &server) {
                Hosts::current().openai = server.url();
                AIClientConfig config;
                config.provider = AIProvider::OpenAI;
                config.apiKey = QStringLiteral("sk-test");
                config.model = QStringLiteral("m-1");
                QFuture<AIResult<QString>> future
                    = AIService::call(config, QStringLiteral("S"), QStringLiteral("U"), 16, false);
                return waitFor([&] { return future.isFinished(); }) && !future.result().ok()
                    ? future.result().error().description()
                    : QString();
            },
            QStringLiteral("OpenAI sent a reply that could not be read: it is larger than 16 MB") };
        QTest::newRow("cloud transcription")
            << Service { QStringLiteral("/v1/audio/transcriptions"), WhisperService::kMaxReplyBytes,
                   [](LoopbackServer &server) {
                       Hosts::current().openai = server.url();
                       // A folder of its own: another run of this test at the same time must not take the file away.
                       const QTemporaryDir folder;
                       const QString audio = folder.filePath(QStringLiteral("episode.mp3"));
                       QFile file(audio);
                       if (!file.open(QIODevice::WriteOnly) || file.write("ID3 audio") < 0)
                           return QStringLiteral("no audio file");
                       file.close();
                       QObject context;
                       std::optional<WhisperError> failure;
                       bool done = false;
                       WhisperService::transcribe(audio, QStringLiteral("sk-test"), QStringLiteral("whisper-1"),
                           QStringLiteral("en"), CancelToken::make(), &context,
                           [&](const WhisperResult &, const std::optional<WhisperError> &error) {
                               failure = error;
                               done = true;
                           });
                       waitFor([&] { return done; });
                       return failure ? failure->description() : QString();
                   },
                   QStringLiteral("The transcription reply could not be read: it is larger than 64 MB") };
        // A failed check tells nobody: it only offers nothing.
        QTest::newRow("update manifest") << Service { QStringLiteral("/version.json"), UpdateChecker::kMaxManifestBytes,
            [](LoopbackServer &server) {
                Hosts::current().website = server.url();
                UpdateChecker checker(Clock::system(), QStringLiteral("1.0.0"));
                QSignalSpy finished(&checker, &UpdateChecker::checkFinished);
                checker.checkNow();
                return finished.wait(60'000) && !checker.available() ? QString() : QStringLiteral("offered");
            },
            QString() };
    }

    void everyPeerHasItsCap()
    {
        QFETCH(Service, service);
        LoopbackServer server(true);
        ScriptedReply reply = ScriptedReply::text(" ", "application/json");
        reply.streamedLength = service.cap + 2 * kInFlight;
        reply.contentLength = false;
        server.route(service.path, reply);
        QCOMPARE(service.call(server), service.message);
        QCOMPARE(server.requestCount(service.path), 1);
        // The connection is gone, so the server stops.
        QVERIFY(waitFor([&server] {
            const qint64 before = server.streamedBytes();
            QTest::qWait(100);
            return server.streamedBytes() == before;
        }));
        QVERIFY2(server.streamedBytes() < service.cap + kInFlight, qPrintable(QString::number(server.streamedBytes())));
    }

    // A session's thread delivers events until the session ends, so the sessions must end before the
    // application object starts to go. Seen from a child, which ends its application once this returns.
    void theSessionsEndWhileTheApplicationIsWhole()
    {
        if (qEnvironmentVariableIsSet("TUVO_TEST_SESSIONS_CHILD")) {
            for (QNetworkAccessManager *session : { Network::shared(), Network::uncached() }) {
                QObject::connect(session, &QObject::destroyed, [] {
                    std::printf("session ended, application %s\n", QCoreApplication::instance() ? "whole" : "gone");
                    std::fflush(stdout);
                });
            }
            return;
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TUVO_TEST_SESSIONS_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("theSessionsEndWhileTheApplicationIsWhole") });
        QVERIFY(child.waitForFinished(20'000));
        QCOMPARE(child.exitCode(), 0);
        const QString log = QString::fromUtf8(child.readAllStandardOutput());
        QCOMPARE(log.count(QStringLiteral("session ended, application whole")), 2);
        QVERIFY2(!log.contains(QStringLiteral("application gone")), qPrintable(log));
    }
};

TUVO_TEST_MAIN(TestReplyBody)
#include "tst_replybody.moc"
