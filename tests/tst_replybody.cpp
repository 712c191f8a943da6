#include "LoopbackServer.h"
#include "Platform/FileTransfer.h"
#include "Platform/Network.h"
#include "Platform/ReplyBody.h"
#include "Platform/UrlCache.h"
#include "Platform/WebRequest.h"
#include "TempDataDirs.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>
#include <cstdio>
#include <memory>

namespace {
const qint64 kInFlight = LoopbackServer::inFlightBytes();
} // namespace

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

    // A server may say in a redirect what the address it points to serves; the request that asks for the
    // first answer gets that redirect, and HEAD gets what a GET's answer would say, without its body.
    void theFirstAnswerAndAHeadAreAnswersOfTheirOwn()
    {
        LoopbackServer server;
        ScriptedReply redirect = ScriptedReply::text({}, "text/plain", 302);
        redirect.headers = { { "Location", "/bytes" }, { "X-Linked-Size", "100000" } };
        server.route(QStringLiteral("/file"), redirect);
        server.route(QStringLiteral("/bytes"), ScriptedReply::audio(100'000));
        auto send = [this](const WebRequest &request, bool head) {
            std::optional<WebReply> answer;
            if (head)
                request.head(this, [&answer](const WebReply &reply) { answer = reply; });
            else
                request.get(this, [&answer](const WebReply &reply) { answer = reply; });
            LoopbackServer::runUntil([&answer] { return answer.has_value(); });
            return answer;
        };
        for (const bool head : { false, true }) {
            const std::optional<WebReply> answer
                = send(WebRequest(server.url(QStringLiteral("/file"))).setFirstAnswer(), head);
            QVERIFY(answer);
            const WebReply &first = *answer;
            QVERIFY2(first.ok(), qPrintable(first.failure ? first.failure->description() : QString()));
            QCOMPARE(first.status, 302);
            QCOMPARE(first.header("X-Linked-Size"), QByteArray("100000"));
            QCOMPARE(first.header("Location"), QByteArray("/bytes"));
        }
        QCOMPARE(server.requestCount(QStringLiteral("/bytes")), 0);

        const std::optional<WebReply> answer = send(WebRequest(server.url(QStringLiteral("/bytes"))), true);
        QVERIFY(answer);
        const WebReply &head = *answer;
        QVERIFY2(head.ok(), qPrintable(head.failure ? head.failure->description() : QString()));
        QCOMPARE(head.status, 200);
        QCOMPARE(head.header("Content-Length"), QByteArray("100000"));
        QVERIFY(head.body.isEmpty());
        QCOMPARE(server.requests().last().method, QByteArray("HEAD"));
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
        int answered = 0;
        int answeredLate = 0;
        for (int i = 0; i < 5; ++i) {
            WebRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(closedPort).arg(i)))
                .get(context.get(), [&](const WebReply &) {
                    ++answered;
                    answeredLate += gone;
                });
        }
        // The requests reach the network thread, which meets the refused connections while this one is
        // busy: the context goes with each failure already on its way to its reply. Every request has
        // started once each has a reply or an answer (a reply answered early may be gone already).
        QTRY_VERIFY2(
            Network::shared()->findChildren<QNetworkReply *>().size() + answered >= 5, "every request has started");
        QCoreApplication::processEvents();
        QThread::msleep(200);
        context.reset();
        gone = true;
        QTRY_VERIFY(Network::shared()->findChildren<QNetworkReply *>().isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(answeredLate, 0);
    }

    // A session's thread delivers events until the session ends, so the sessions must end before the
    // application object starts to go, and every exchange still on its way must end before its session,
    // which takes its reply along: a self-owned download would be kept for good, and a request whose
    // owner goes with the application would reach its reply after that had gone. Seen from a child,
    // which ends its application once this returns, with a download and a request waiting on a server
    // that never answers.
    void theSessionsEndWhileTheApplicationIsWhole()
    {
        if (qEnvironmentVariableIsSet("TUVO_TEST_SESSIONS_CHILD")) {
            auto *silent = new QTcpServer(QCoreApplication::instance());
            QVERIFY(silent->listen(QHostAddress::LocalHost));
            const QUrl url(QStringLiteral("http://127.0.0.1:%1/audio.mp3").arg(silent->serverPort()));
            for (QNetworkAccessManager *session : { Network::shared(), Network::uncached() }) {
                QObject::connect(session, &QObject::destroyed, [] {
                    std::printf("session ended, application %s\n", QCoreApplication::instance() ? "whole" : "gone");
                    std::fflush(stdout);
                });
            }
            const auto letGo = [](const char *what) {
                return std::shared_ptr<void>(nullptr, [what](void *) {
                    std::printf("%s let go\n", what);
                    std::fflush(stdout);
                });
            };
            const QString destination = qEnvironmentVariable("TUVO_TEST_SESSIONS_FOLDER") + QStringLiteral("/a.mp3");
            FileTransfer::start(WebRequest(url).setDeadline(FileTransfer::kDefaultDeadlineMs), destination, {},
                [held = letGo("download")](const WebReply &) { std::printf("download answered\n"); });
            WebRequest(url).get(new QObject(QCoreApplication::instance()),
                [held = letGo("request")](const WebReply &) { std::printf("request answered\n"); });
            return;
        }
        QTemporaryDir folder;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TUVO_TEST_SESSIONS_CHILD"), QStringLiteral("1"));
        env.insert(QStringLiteral("TUVO_TEST_SESSIONS_FOLDER"), folder.path());
        child.setProcessEnvironment(env);
        child.start(
            QCoreApplication::applicationFilePath(), { QStringLiteral("theSessionsEndWhileTheApplicationIsWhole") });
        QVERIFY(child.waitForFinished(20'000));
        const QString log = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
            qPrintable(log + QString::fromUtf8(child.readAllStandardError())));
        QCOMPARE(log.count(QStringLiteral("session ended, application whole")), 2);
        QVERIFY2(!log.contains(QStringLiteral("application gone")), qPrintable(log));
        const qsizetype sessionEnds = log.indexOf(QStringLiteral("session ended"));
        for (const QString what : { QStringLiteral("download"), QStringLiteral("request") }) {
            const qsizetype gone = log.indexOf(what + QStringLiteral(" let go"));
            QVERIFY2(gone >= 0 && gone < sessionEnds, qPrintable(log));
            QVERIFY2(!log.contains(what + QStringLiteral(" answered")), qPrintable(log));
        }
        // The download's partial file went with it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

TUVO_TEST_MAIN(TestReplyBody)
#include "tst_replybody.moc"
