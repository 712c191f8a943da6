/*
 * Tests UrlCache, an HTTP cache with a memory level over a disk level, mostly through real
 * requests to a loopback server. Three counts tell where an answer came from: requests that
 * reached the server, reads of the disk level, and the mark on a reply that it came from the
 * cache. A Run stands for one program run, so two of them over one folder show what survives a
 * restart. Other tests hand responses straight to the cache to check its size limits, and the last
 * one looks at the session that the program shares.
 */
#include "CountingDiskCache.h"
#include "LoopbackServer.h"
#include "Platform/Network.h"
#include "Platform/UrlCache.h"
#include "TempDataDirs.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

using Headers = QList<QPair<QByteArray, QByteArray>>;

// The given headers are added to those the text reply already has, so the content type stays.
ScriptedReply page(const QByteArray &body, const Headers &headers)
{
    ScriptedReply reply = ScriptedReply::text(body, "application/rss+xml");
    reply.headers += headers;
    return reply;
}

// Fresh for an hour, so a repeated request within a test needs no question to the server.
const Headers kFresh { { "Cache-Control", "max-age=3600" } };

// One run of the program as far as the cache is concerned: a session with both levels over `folder`.
struct Run
{
    explicit Run(const QString &folder, qint64 memoryBytes = UrlCache::kMemoryBytes)
        : disk(new CountingDiskCache(folder)), cache(new UrlCache(disk, memoryBytes))
    {
        cache->install(&manager);
    }

    struct Answer
    {
        QByteArray body;
        bool fromCache = false;
    };

    Answer get(QNetworkRequest request)
    {
        // The request is a copy, so a test can send the same one again. The reply belongs to this
        // method, which deletes it once body and origin have been read.
        QNetworkReply *reply = manager.get(request);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished() && !finished.wait(5000))
            qFatal("no answer for %s", qPrintable(request.url().toString()));
        Answer answer { reply->readAll(), reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool() };
        delete reply;
        return answer;
    }
    Answer get(const QUrl &url) { return get(QNetworkRequest(url)); }

    // Names the base class to get past any override in CountingDiskCache, so the question goes
    // straight to the files on disk.
    bool onDisk(const QUrl &url) { return disk->QNetworkDiskCache::metaData(url).isValid(); }

    QNetworkAccessManager manager;
    // Must stay declared before the cache: members are set up in order of declaration, and the
    // cache is built from this pointer. Run deletes neither of the two itself.
    CountingDiskCache *disk;
    UrlCache *cache;
};

// Hands the cache a response the way the network layer does.
void put(UrlCache &cache, const QUrl &url, qsizetype bytes)
{
    // The order is fixed by Qt's cache interface: prepare() returns a device for the body, and
    // insert() finishes the entry and takes the device back. It must not be used afterwards.
    QNetworkCacheMetaData metaData;
    metaData.setUrl(url);
    metaData.setSaveToDisk(true);
    QIODevice *device = cache.prepare(metaData);
    QVERIFY(device);
    device->write(QByteArray(bytes, 'x'));
    cache.insert(device);
}

} // namespace

class TestUrlCache : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoopbackServer> m_server;
    std::unique_ptr<QTemporaryDir> m_folder;

private slots:
    // A new folder and server for each test keep entries from leaking across and start the request
    // count at 0.
    void init()
    {
        m_server = std::make_unique<LoopbackServer>();
        m_folder = std::make_unique<QTemporaryDir>();
    }

    void repeatedRequestIsAnsweredFromMemoryAndANewRunFromDisk()
    {
        const QByteArray feed = "<rss><channel><title>Kept</title></channel></rss>";
        m_server->route(QStringLiteral("/feed.xml"), page(feed, kFresh));
        const QUrl url = m_server->url(QStringLiteral("/feed.xml"));
        {
            // The block ends the first run, and its memory level with it, before the second opens
            // the folder. What the second finds can then come only from disk.
            Run first(m_folder->path());
            QCOMPARE(first.get(url).body, feed);
            // Taken after the first request, since storing the response may read the disk too.
            // Only an unchanged count afterwards shows that memory answered.
            const int reads = first.disk->reads;
            const Run::Answer again = first.get(url);
            QCOMPARE(again.body, feed);
            QVERIFY(again.fromCache);
            QCOMPARE(m_server->requestCount(), 1);
            QCOMPARE(first.disk->reads, reads);
        }
        Run second(m_folder->path());
        const Run::Answer fromDisk = second.get(url);
        QCOMPARE(fromDisk.body, feed);
        QVERIFY(fromDisk.fromCache);
        QCOMPARE(m_server->requestCount(), 1);
        QVERIFY(second.disk->reads > 0);
        // Read from disk once, it is in memory for the rest of the run.
        const int reads = second.disk->reads;
        QCOMPARE(second.get(url).body, feed);
        QCOMPARE(second.disk->reads, reads);
    }

    void revalidationIsAnsweredFromMemory()
    {
        // "no-cache" keeps the response but asks the server again each time.
        const QByteArray feed = "<rss>revalidated</rss>";
        // Answers 304 without a body when the client sends back the tag, so a full body on the
        // second request can come only from the kept copy.
        m_server->route(QStringLiteral("/feed.xml"), [feed](const RecordedRequest &request) {
            if (request.header("if-none-match") == "\"v1\"") {
                ScriptedReply unchanged;
                unchanged.status = 304;
                unchanged.headers = { { "ETag", "\"v1\"" } };
                return unchanged;
            }
            return page(feed, { { "Cache-Control", "no-cache" }, { "ETag", "\"v1\"" } });
        });
        const QUrl url = m_server->url(QStringLiteral("/feed.xml"));
        Run run(m_folder->path());
        run.get(url);
        const int reads = run.disk->reads;
        const Run::Answer again = run.get(url);
        QCOMPARE(again.body, feed);
        QVERIFY(again.fromCache);
        // Two requests, yet the reply counts as coming from the cache: the server only confirmed
        // the copy.
        QCOMPARE(m_server->requestCount(), 2);
        QCOMPARE(run.disk->reads, reads);
        QVERIFY(run.onDisk(url));
    }

    void serverErrorIsPassedOnInsteadOfTheKeptCopy()
    {
        // Without caching headers the kept copy is asked for again each time.
        m_server->route(QStringLiteral("/feed.xml"), [answered = std::make_shared<int>(0)](const RecordedRequest &) {
            return (*answered)++ == 0 ? ScriptedReply::text("<rss/>") : ScriptedReply::text("down", "text/plain", 503);
        });
        const QUrl url = m_server->url(QStringLiteral("/feed.xml"));
        Run run(m_folder->path());
        QCOMPARE(run.get(url).body, "<rss/>");
        // Sent by hand rather than through get(), whose answer does not include the status code.
        QNetworkReply *reply = run.manager.get(QNetworkRequest(url));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(5000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 503);
        QCOMPARE(reply->readAll(), "down");
        QVERIFY(!reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool());
        delete reply;
    }

    void forbiddenResponsesAreNotKept_data()
    {
        QTest::addColumn<Headers>("first");
        QTest::addColumn<Headers>("second");
        QTest::addColumn<bool>("requestKeeps");
        QTest::newRow("no-store") << Headers { { "Cache-Control", "no-store" } }
                                  << Headers { { "Cache-Control", "no-store" } } << true;
        // Audio and model downloads ask for this.
        QTest::newRow("request asks not to keep it") << kFresh << kFresh << false;
        // The first answer may be kept, so here the second has to remove an entry and not merely
        // avoid making one.
        QTest::newRow("no-store answer to a revalidation drops the kept copy")
            << Headers { { "Cache-Control", "no-cache" } } << Headers { { "Cache-Control", "no-store" } } << true;
    }

    void forbiddenResponsesAreNotKept()
    {
        QFETCH(Headers, first);
        QFETCH(Headers, second);
        QFETCH(bool, requestKeeps);
        m_server->route(
            QStringLiteral("/page"), [first, second, answered = std::make_shared<int>(0)](const RecordedRequest &) {
                return page("body", (*answered)++ == 0 ? first : second);
            });
        QNetworkRequest request(m_server->url(QStringLiteral("/page")));
        // Setting this attribute to false forbids saving for the one request, whatever the
        // response headers permit.
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, requestKeeps);
        Run run(m_folder->path());
        QCOMPARE(run.get(request).body, "body");
        QCOMPARE(run.get(request).fromCache, false);
        QCOMPARE(m_server->requestCount(), 2);
        QVERIFY(!run.cache->inMemory(request.url()));
        QVERIFY(!run.onDisk(request.url()));
    }

    void transferCutOffAfterItsHeadersLeavesNothing()
    {
        ScriptedReply slow = page(QByteArray(64 * 1024, 'a'), kFresh);
        // 64 KiB in pieces of 4 KiB are 16 pieces, 20 ms apart, so the first data arrives long
        // before the end and the abort hits an unfinished body.
        slow.chunkSize = 4096;
        slow.chunkDelayMs = 20;
        m_server->route(QStringLiteral("/cover.jpg"), slow);
        const QUrl url = m_server->url(QStringLiteral("/cover.jpg"));
        Run run(m_folder->path());
        QNetworkReply *cut = run.manager.get(QNetworkRequest(url));
        QSignalSpy arriving(cut, &QNetworkReply::readyRead);
        QVERIFY(arriving.wait(5000));
        cut->abort();
        delete cut;
        QVERIFY(!run.cache->inMemory(url));
        QCOMPARE(run.get(url).body.size(), 64 * 1024);
        // The second request proves that the cut piece was not served as a whole response. The
        // third get() adds none, so the complete body was kept.
        QCOMPARE(m_server->requestCount(), 2);
        QCOMPARE(run.get(url).body.size(), 64 * 1024);
        QCOMPARE(m_server->requestCount(), 2);
    }

    void longBodyOnItsWayInIsHeldInAFile_data()
    {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<qint64>("cutAfter");
        // A cut of -1 means none. The rows are 3 MiB let through to the end, and 64 MiB aborted
        // once 2 MiB have arrived.
        QTest::newRow("arrives whole") << qint64(3 << 20) << qint64(-1);
        QTest::newRow("cut off midway") << qint64(64 << 20) << qint64(2 << 20);
    }

    // While it comes, no more than kHeldBytes of a body stays in memory; a whole one is kept as any other,
    // and a cut one leaves no file behind.
    void longBodyOnItsWayInIsHeldInAFile()
    {
        QFETCH(qint64, length);
        QFETCH(qint64, cutAfter);
        // The short text is only the material; streamedLength sets how many bytes arrive,
        // 3,145,728 in the first row.
        ScriptedReply streamed = page("0123456789abcdef", kFresh);
        streamed.streamedLength = length;
        // Paced, so that the cut comes while the body is still on its way: unpaced, a fast machine takes
        // in all 64 MiB over loopback before the first progress report reaches the test.
        streamed.chunkDelayMs = cutAfter >= 0 ? 1 : 0;
        m_server->route(QStringLiteral("/long.xml"), streamed);
        const QUrl url = m_server->url(QStringLiteral("/long.xml"));
        Run run(m_folder->path());
        QNetworkReply *reply = run.manager.get(QNetworkRequest(url));
        qint64 mostHeld = 0;
        connect(reply, &QNetworkReply::downloadProgress, this, [&](qint64 received) {
            // Sampled at each progress report, as the held amount drops back to 0 by the end and
            // could not be judged then.
            mostHeld = qMax(mostHeld, run.cache->heldBytes());
            if (cutAfter >= 0 && received >= cutAfter)
                reply->abort();
        });
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(reply->isFinished() || finished.wait(30'000));
        // An aborted reply may already be closed, and reading from a closed device only gives a
        // warning.
        const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
        delete reply;
        QVERIFY2(mostHeld <= UrlCache::kHeldBytes, qPrintable(QString::number(mostHeld)));
        // Checked after the reply is gone, for the whole and the cut transfer alike: nothing may
        // remain held in memory or in an incoming file.
        QCOMPARE(run.cache->heldBytes(), 0);
        QCOMPARE(QDir(m_folder->path()).entryList({ QStringLiteral("incoming-*") }, QDir::Files), QStringList());
        if (cutAfter >= 0) {
            QVERIFY(!run.cache->inMemory(url) && !run.onDisk(url));
            return;
        }
        QCOMPARE(body.size(), length);
        const Run::Answer again = run.get(url);
        QVERIFY(again.fromCache);
        QVERIFY(again.body == body);
        QCOMPARE(m_server->requestCount(), 1);
    }

    void memoryLevelDropsTheLeastRecentlyUsedBeyondItsLimit()
    {
        auto url = [](int i) { return QUrl(QStringLiteral("https://cdn.example/%1.jpg").arg(i)); };
        // Eight pieces of 8 MiB make 64 MiB, which has to equal kMemoryBytes exactly. If that
        // limit changes, the piece size or the count must change with it.
        constexpr qsizetype kPiece = 8 * 1024 * 1024;
        auto *disk = new CountingDiskCache(m_folder->path());
        UrlCache cache(disk);
        for (int i = 0; i < 8; ++i)
            put(cache, url(i), kPiece);
        QCOMPARE(cache.memorySize(), UrlCache::kMemoryBytes);
        // Looking up the metadata already counts as use. That leaves entry 1 as the oldest, so
        // storing entry 8 pushes out 1 and not 0.
        cache.metaData(url(0)); // now the most recently used
        put(cache, url(8), kPiece);
        QCOMPARE(cache.memorySize(), UrlCache::kMemoryBytes);
        QVERIFY(!cache.inMemory(url(1)));
        QVERIFY(cache.inMemory(url(0)) && cache.inMemory(url(8)));

        // What memory dropped is still on disk, and comes back into memory when read.
        const int reads = disk->reads;
        // The caller owns the device that data() returns, hence the unique_ptr.
        const std::unique_ptr<QIODevice> body(cache.data(url(1)));
        QVERIFY(body);
        QCOMPARE(body->size(), kPiece);
        QVERIFY(disk->reads > reads);
        // Bringing entry 1 back needs room again, and entry 2 is now the one unused for longest.
        QVERIFY(cache.inMemory(url(1)) && !cache.inMemory(url(2)));
    }

    void responseLargerThanMemoryIsKeptOnDiskOnly()
    {
        auto *disk = new CountingDiskCache(m_folder->path());
        // A limit of 1000 bytes against a body of 2000: it cannot fit even into empty memory, so
        // it must go to disk without being counted.
        UrlCache cache(disk, 1000);
        const QUrl url(QStringLiteral("https://cdn.example/large.jpg"));
        put(cache, url, 2000);
        QVERIFY(!cache.inMemory(url));
        QCOMPARE(cache.memorySize(), 0);
        QVERIFY(disk->QNetworkDiskCache::metaData(url).isValid());
    }

    void sharedSessionKeepsResponsesInBothLevels()
    {
        m_server->route(QStringLiteral("/chart.json"), page("{}", kFresh));
        QNetworkAccessManager *shared = Network::shared();
        auto *cache = qobject_cast<UrlCache *>(shared->cache());
        QVERIFY(cache);
        const QUrl url = m_server->url(QStringLiteral("/chart.json"));
        // The first round fills the cache and the second is answered from it, so the server sees
        // one request.
        for (int i = 0; i < 2; ++i) {
            QNetworkReply *reply = shared->get(QNetworkRequest(url));
            QSignalSpy finished(reply, &QNetworkReply::finished);
            QVERIFY(finished.wait(5000));
            QCOMPARE(reply->readAll(), "{}");
            delete reply;
        }
        QCOMPARE(m_server->requestCount(), 1);
        QVERIFY(cache->inMemory(url));
        const QDir folder(QDir(qEnvironmentVariable("XDG_CACHE_HOME")).filePath(QStringLiteral("tuvo-url-cache")));
        // QNetworkDiskCache sorts its files into subfolders, so finding one shows that the disk
        // level uses this place.
        QVERIFY(!folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    }
};

TUVO_TEST_MAIN(TestUrlCache)
#include "tst_urlcache.moc"
