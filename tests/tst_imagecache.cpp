/*
 * Tests cover images from bytes to pixels: decoding into bounded thumbnails, the memory cache's
 * limits, and CachedImage items that fetch from a local server and are drawn in a real window. The
 * network tests set a source, let the event loop run until the item has an image or a waiting time
 * is over, then check the server's request count and the caches. Server and window are new for
 * each test, while ImageMemoryCache::shared() and Network::shared() live on between them.
 */
#include "Artwork/ArtworkFetch.h"
#include "Artwork/CachedImage.h"
#include "Artwork/ImageMemoryCache.h"
#include "LoopbackServer.h"
#include "Platform/Network.h"
#include "TempDataDirs.h"

#include <QAbstractNetworkCache>
#include <QBuffer>
#include <QImageWriter>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QThread>

namespace {

// The transformation is handed to the writer and not applied to the image here. For JPEG it ends
// up as orientation metadata, so the stored pixels stay unturned and the decoder has to turn them.
QByteArray encoded(const QImage &image, const char *format, QImageIOHandler::Transformations transform = {})
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setTransformation(transform);
    if (!writer.write(image))
        qFatal("cannot write a test image: %s", qPrintable(writer.errorString()));
    return bytes;
}

// A vector image of the given size in points: no pixels to make a thumbnail of.
QByteArray drawing(int width, int height)
{
    // arg() replaces each occurrence of the lowest-numbered marker, so one width serves both the
    // drawing and its rectangle.
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='%1' height='%2'>"
                          "<rect width='%1' height='%2' fill='teal'/></svg>")
        .arg(width)
        .arg(height)
        .toUtf8();
}

QImage filled(int width, int height, QColor colour = Qt::darkCyan)
{
    // RGB32 takes four bytes a pixel, the figure behind the costs expected in decode_data(). A new
    // QImage has undefined contents until it is filled.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Left half red, right half blue.
QImage halves(int width, int height)
{
    QImage image = filled(width, height, Qt::blue);
    // The painter is a temporary that ends with this statement, so painting is finished before the
    // image is returned.
    QPainter(&image).fillRect(0, 0, width / 2, height, Qt::red);
    return image;
}

// Compares channel by channel with a tolerance of 39, because JPEG compression and smooth scaling
// shift colours a little. Pure red and pure blue differ by 255 in two channels and cannot be
// mistaken for each other.
bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

// The 64 x 64 picture stays the same whatever the status, so a test can pair a valid image with an
// error status. A delay leaves time to change or remove the cover before the answer comes.
ScriptedReply png(int status = 200, int delayMs = 0)
{
    ScriptedReply reply = ScriptedReply::text(encoded(filled(64, 64), "png"), "image/png", status);
    reply.delayMs = delayMs;
    return reply;
}

} // namespace

class TestImageCache : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoopbackServer> m_server;
    // Declared after the server, so it is destroyed first and its covers go while the server still
    // exists.
    std::unique_ptr<QQuickWindow> m_window;

    // Makes a 100 x 100 cover inside the window. With a path the load starts here; without one the
    // test can attach a spy or set other properties before it gives the item a source.
    CachedImage *cover(const QString &path = {})
    {
        auto *item = new CachedImage(m_window->contentItem());
        item->setSize(QSizeF(100, 100));
        if (!path.isEmpty())
            item->setSource(m_server->url(path));
        return item;
    }

    // A placeholder cover filling a white window, with blue artwork at /blue.png to load into it.
    CachedImage *placeholderOnWhite()
    {
        m_server->route(
            QStringLiteral("/blue.png"), ScriptedReply::text(encoded(filled(64, 64, Qt::blue), "png"), "image/png"));
        // White is the colour the drawing tests look for where the cover leaves the window bare,
        // so neither the artwork nor the gradient may come near it.
        m_window->setColor(Qt::white);
        m_window->resize(100, 100);
        m_window->show();
        CachedImage *item = cover();
        item->setPlaceholder(true);
        return item;
    }

private slots:
    // The graphics API has to be chosen before the first QQuickWindow is made, and init() makes
    // one for each test. The software renderer draws without a GPU.
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    // Runs before each test and before each row of decode(), so request counts start from zero.
    // Replacing the window also removes the covers the last test left in it.
    void init()
    {
        m_server = std::make_unique<LoopbackServer>();
        m_window = std::make_unique<QQuickWindow>();
    }

    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qint64>("cost");
        // The cost is that of the thumbnail, not of the source: 512 * 512 * 4 = 1,048,576 bytes.
        QTest::newRow("large jpeg becomes a thumbnail")
            << encoded(filled(3000, 3000), "jpeg") << QSize(512, 512) << qint64(1'048'576);
        QTest::newRow("small png keeps its size")
            << encoded(filled(100, 100), "png") << QSize(100, 100) << qint64(40'000);
        // 2000 x 1000 is scaled by 512 / 2000 to 512 x 256, which costs 512 * 256 * 4 = 524,288.
        QTest::newRow("longer side bounded")
            << encoded(filled(2000, 1000), "png") << QSize(512, 256) << qint64(524'288);
        // The quarter turn swaps the sides, so a decoder that ignored the orientation would return
        // 200 x 100 at the same cost. Only the size tells the two apart.
        QTest::newRow("orientation applied")
            << encoded(filled(200, 100), "jpeg", QImageIOHandler::TransformationRotate90) << QSize(100, 200)
            << qint64(80'000);
        QTest::newRow("tiny bitmap costs its pixels") << encoded(filled(10, 10), "png") << QSize(10, 10) << qint64(400);
        // The pixels alone would cost 10 * 10 * 4 = 400, as for the bitmap above; a small drawing
        // is charged 16,384 instead.
        QTest::newRow("drawing of 10 x 10 points is decoded whole")
            << drawing(10, 10) << QSize(10, 10) << qint64(16'384);
        // The bound of 512 does not apply to drawings: 600 * 300 * 4 = 720,000.
        QTest::newRow("large drawing keeps its own size") << drawing(600, 300) << QSize(600, 300) << qint64(720'000);
        QTest::newRow("error page") << QByteArray("<html>Not Found</html>") << QSize() << qint64(0);
        // Forty bytes hold the PNG signature and the header with the size, 33 bytes in all, but no
        // pixels. A readable size must not be enough to count as decoded.
        QTest::newRow("cut-off png") << encoded(filled(100, 100), "png").left(40) << QSize() << qint64(0);
    }

    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QFETCH(qint64, cost);
        const auto decoded = ImageMemoryCache::decode(bytes);
        // A default QSize is invalid, so the rows that give QSize() expect no result.
        QCOMPARE(decoded.has_value(), size.isValid());
        if (decoded) {
            QCOMPARE(decoded->image.size(), size);
            QCOMPARE(decoded->cost, cost);
        }
    }

    void orientationTurnsThePixels()
    {
        // Rotated a quarter turn clockwise, the left (red) half ends on top.
        const auto decoded
            = ImageMemoryCache::decode(encoded(halves(200, 100), "jpeg", QImageIOHandler::TransformationRotate90));
        QVERIFY(decoded);
        // The turned picture is 100 x 200, so y = 20 lies well inside the upper half and y = 180
        // well inside the lower one, away from the blurred boundary at 100.
        QVERIFY(near(decoded->image.pixelColor(50, 20), Qt::red));
        QVERIFY(near(decoded->image.pixelColor(50, 180), Qt::blue));
    }

    void limits()
    {
        // Three entries at most, with a cost limit far too high to matter, so what is dropped here
        // is dropped by count.
        ImageMemoryCache byCount(3, 1'000'000);
        const QImage pixel = filled(1, 1);
        auto url = [](int i) { return QUrl(QStringLiteral("https://a.example/%1.png").arg(i)); };
        for (int i = 1; i <= 3; ++i)
            byCount.insert(url(i), pixel, 4);
        QVERIFY(byCount.image(url(1))); // now the most recently used
        byCount.insert(url(4), pixel, 4);
        QCOMPARE(byCount.count(), 3);
        // Reading 1 moved it ahead of 2, so 2 was the least recently used entry when 4 came in.
        QVERIFY(!byCount.image(url(2)));
        QVERIFY(byCount.image(url(1)) && byCount.image(url(3)) && byCount.image(url(4)));
        byCount.insert(url(4), pixel, 40); // replacing an address replaces its cost
        // Two entries of 4 and the replaced one of 40 make 48; adding the new cost without taking
        // off the old 4 would give 52.
        QCOMPARE(byCount.totalCost(), 48);

        ImageMemoryCache standard;
        for (int i = 0; i < 401; ++i)
            standard.insert(url(i), pixel, 4);
        QCOMPARE(standard.count(), 400);
        // 65 entries of 1 MiB exceed the 64 MiB limit by one while staying far below 400 entries,
        // so this time the cost forces entries out. The newest, 1000 + 64, has to survive.
        for (int i = 0; i < 65; ++i)
            standard.insert(url(1000 + i), pixel, 1024 * 1024);
        QVERIFY(standard.totalCost() <= 64 * 1024 * 1024);
        QVERIFY(standard.image(url(1064)));
    }

    void fetchesDecodesCachesAndShows()
    {
        m_server->route(QStringLiteral("/art.png"), png(404)); // the status is not looked at
        CachedImage *item = cover(QStringLiteral("/art.png"));
        // Attaching the spy after the source was set misses nothing, since the reply cannot arrive
        // until the event loop runs in QTRY_VERIFY.
        QSignalSpy fetched(item, &CachedImage::fetchedImageShown);
        QVERIFY(!item->hasImage());
        QTRY_VERIFY(item->hasImage());
        QCOMPARE(fetched.size(), 1);
        QCOMPARE(item->imageSize(), QSize(64, 64));
        QVERIFY(ImageMemoryCache::shared().image(m_server->url(QStringLiteral("/art.png"))));

        // A second cover of a cached address shows it at once, without a request or the fetched signal.
        CachedImage *again = cover();
        QSignalSpy againFetched(again, &CachedImage::fetchedImageShown);
        again->setSource(m_server->url(QStringLiteral("/art.png")));
        // Checked without a wait: a cached image has to be there when setSource() returns.
        QVERIFY(again->hasImage());
        QCOMPARE(m_server->requestCount(), 1);
        QCOMPARE(againFetched.size(), 0);

        // An address that is not cached brings the placeholder back.
        again->setSource(m_server->url(QStringLiteral("/missing.png")));
        QVERIFY(!again->hasImage());
    }

    void supersededLoadIsNeitherShownNorCached()
    {
        m_server->route(QStringLiteral("/slow.png"), png(200, 300));
        m_server->route(QStringLiteral("/quick.png"), png());
        CachedImage *item = cover(QStringLiteral("/slow.png"));
        // The first load must have reached the server before it is replaced; otherwise no late
        // reply would be under test.
        QTRY_COMPARE(m_server->requestCount(QStringLiteral("/slow.png")), 1);
        item->setSource(m_server->url(QStringLiteral("/quick.png")));
        QTRY_VERIFY(item->hasImage());
        // Longer than the 300 ms delay, so the slow reply has had its chance to arrive and do
        // harm.
        QTest::qWait(500);
        QCOMPARE(item->source(), m_server->url(QStringLiteral("/quick.png")));
        QVERIFY(!ImageMemoryCache::shared().image(m_server->url(QStringLiteral("/slow.png"))));
    }

    void leavingTheWindowCancels()
    {
        m_server->route(QStringLiteral("/away.png"), png(200, 300));
        CachedImage *item = cover(QStringLiteral("/away.png"));
        QTRY_COMPARE(m_server->requestCount(), 1);
        // Taking the item out of the window's item tree cancels the load, although the item itself
        // lives on.
        item->setParentItem(nullptr);
        QTest::qWait(500);
        QVERIFY(!item->hasImage());
        QVERIFY(!ImageMemoryCache::shared().image(m_server->url(QStringLiteral("/away.png"))));
        delete item;
    }

    void leavingTheWindowWhileTheConnectionFailsStaysQuiet()
    {
        // Qt reports a failure that reaches a reply it was told to abort as an internal problem.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Internal problem")));
        const quint16 closedPort = LoopbackServer::closedPort();
        QVERIFY(closedPort != 0);
        QList<CachedImage *> items;
        // Each cover gets an address of its own, because covers of one address would share a
        // single fetch and leave just one failure to test.
        for (int i = 0; i < 5; ++i) {
            CachedImage *item = cover();
            item->setSource(QUrl(QStringLiteral("http://127.0.0.1:%1/%2.png").arg(closedPort).arg(i)));
            items.append(item);
        }
        // The network thread meets the refused connections while this one is busy, so the covers leave
        // the window with each failure already on its way to its reply.
        QThread::msleep(200);
        for (CachedImage *item : items)
            item->setParentItem(nullptr);
        // Replies are children of the manager that made them, so an empty list means the aborted
        // ones have been deleted. The events still queued are handled before the covers go.
        QTRY_VERIFY(Network::shared()->findChildren<QNetworkReply *>().isEmpty());
        QCoreApplication::processEvents();
        qDeleteAll(items);
    }

    void nothingToFetch()
    {
        // A page the cache may keep for an hour: as no picture, it is kept nowhere.
        ScriptedReply page = ScriptedReply::text("<html>oops</html>", "text/html");
        page.headers.append({ QByteArray("Cache-Control"), QByteArray("max-age=3600") });
        m_server->route(QStringLiteral("/page"), page);
        // Four covers, one request: an empty source, a file address and an item outside a window
        // must not send any. The first and third are told apart from a slow load by the wait
        // below.
        CachedImage *empty = cover();
        CachedImage *notImage = cover(QStringLiteral("/page"));
        CachedImage *local = cover();
        local->setSource(QUrl(QStringLiteral("file:///usr/share/pixmaps/debian-logo.png")));
        auto *offWindow = new CachedImage;
        offWindow->setSource(m_server->url(QStringLiteral("/page")));
        QTRY_COMPARE(m_server->requestCount(), 1);
        QTest::qWait(200);
        // The count is checked again after 200 ms, because the first check passes as soon as one
        // request is in and would miss a second that follows.
        QCOMPARE(m_server->requestCount(), 1);
        QVERIFY(!empty->hasImage() && !notImage->hasImage() && !local->hasImage());
        QVERIFY(!ImageMemoryCache::shared().image(m_server->url(QStringLiteral("/page"))));
        QVERIFY(!Network::shared()->cache()->metaData(m_server->url(QStringLiteral("/page"))).isValid());
        delete offWindow;
    }

    void aHugeReplyIsRefusedAsItArrives()
    {
        // 1 GiB for a cover: the fetch stops at its cap, and nothing of it is held or kept.
        LoopbackServer huge(true);
        ScriptedReply reply = ScriptedReply::text(encoded(filled(64, 64), "png"), "image/png");
        reply.streamedLength = 1LL << 30;
        huge.route(QStringLiteral("/huge.png"), reply);
        // cover() would build the address from m_server, and this reply comes from the other
        // server.
        auto *item = new CachedImage(m_window->contentItem());
        item->setSource(huge.url(QStringLiteral("/huge.png")));
        QTRY_COMPARE(huge.requestCount(), 1);
        // The stream counts as stopped when two readings 200 ms apart agree. The test for more
        // than zero keeps the moment before the first byte from passing as a stop.
        QVERIFY(LoopbackServer::runUntil([&huge] {
            const qint64 before = huge.streamedBytes();
            QTest::qWait(200);
            return before > 0 && huge.streamedBytes() == before;
        }));
        // The server may have sent more than the fetch accepted, since bytes wait in the
        // connection's buffers. Their allowance is added to the cap, and the sum is still the
        // limit for a download of 1 GiB.
        QVERIFY2(huge.streamedBytes() < ArtworkFetch::kMaxBytes + LoopbackServer::inFlightBytes(),
            qPrintable(QString::number(huge.streamedBytes())));
        QVERIFY(!item->hasImage());
        QVERIFY(!Network::shared()->cache()->metaData(huge.url(QStringLiteral("/huge.png"))).isValid());
    }

    void coversOfOneAddressShareOneFetch()
    {
        const ScriptedReply slow = png(200, 100);
        m_server->route(QStringLiteral("/shared.png"), slow);
        QList<CachedImage *> covers;
        for (int i = 0; i < 6; ++i)
            covers.append(cover(QStringLiteral("/shared.png")));
        QTRY_VERIFY(std::all_of(covers.begin(), covers.end(), [](CachedImage *c) { return c->hasImage(); }));
        QCOMPARE(m_server->requestCount(), 1);
        // One that goes while the others wait does not take their fetch with it.
        m_server->route(QStringLiteral("/later.png"), slow);
        CachedImage *leaving = cover(QStringLiteral("/later.png"));
        CachedImage *staying = cover(QStringLiteral("/later.png"));
        // The count covers the whole test: one request for /shared.png and one for the two covers
        // of /later.png. It has to stay at 2 after the first of them is deleted, so the other may
        // not start a fetch of its own.
        QTRY_COMPARE(m_server->requestCount(), 2);
        delete leaving;
        QTRY_VERIFY(staying->hasImage());
        QCOMPARE(m_server->requestCount(), 2);
    }

    void drawsCroppedToFill()
    {
        // A wide image in a square item: the middle, blue-red boundary sits at the centre.
        m_server->route(
            QStringLiteral("/wide.png"), ScriptedReply::text(encoded(halves(400, 100), "png"), "image/png"));
        m_window->resize(100, 100);
        m_window->show();
        CachedImage *item = cover(QStringLiteral("/wide.png"));
        QTRY_VERIFY(item->hasImage());
        // Filling 100 x 100 from 400 x 100 shows the source columns 150 to 250. Column 10 of the
        // frame is then source column 160, still red, and column 90 is 240, blue.
        const QImage frame = m_window->grabWindow();
        QVERIFY(near(frame.pixelColor(10, 50), Qt::red));
        QVERIFY(near(frame.pixelColor(90, 50), Qt::blue));
    }
    // The placeholder and the artwork are both drawn with rounded corners: the window shows through at a
    // corner, the picture along the edges' middles.
    void roundsTheCornersOfPlaceholderAndArtwork()
    {
        CachedImage *item = placeholderOnWhite();
        item->setRadius(30);
        item->setPlaceholderTitle(QStringLiteral("Red"));
        // With a radius of 30 the corner's arc is centred at (30, 30), and (2, 2) is about 39 away
        // from it, so it lies outside the cover. The points at 98 sit just inside the middle of
        // the right and bottom edges.
        const auto shows = [&](const auto &picture) {
            const QImage frame = m_window->grabWindow();
            return near(frame.pixelColor(2, 2), Qt::white) && near(frame.pixelColor(97, 97), Qt::white)
                && picture(frame.pixelColor(98, 50)) && picture(frame.pixelColor(50, 98));
        };
        // The title's gradient, whatever its colours: not the window's white.
        QTRY_VERIFY(shows([](QColor c) { return !near(c, Qt::white); }));
        item->setSource(m_server->url(QStringLiteral("/blue.png")));
        QTRY_VERIFY(item->hasImage());
        QTRY_VERIFY(shows([](QColor c) { return near(c, Qt::blue); }));
    }

    // The letter is drawn with the gradient, white in the middle of the cover, and goes with it under
    // artwork; without a font there is none.
    void drawsTheTitlesLetterOnThePlaceholder()
    {
        CachedImage *item = placeholderOnWhite();
        item->setPlaceholderTitle(QStringLiteral("Hello"));
        // Counts nearly white pixels in the central 50 x 50 square, where the letter is drawn. The
        // window is white too, so the count means something only once the cover has been painted.
        const auto whitePixelsInTheMiddle = [&] {
            const QImage frame = m_window->grabWindow();
            int white = 0;
            for (int y = 25; y < 75; ++y) {
                for (int x = 25; x < 75; ++x)
                    white += frame.pixelColor(x, y).lightness() > 230 ? 1 : 0;
            }
            return white;
        };
        // Waits for the gradient to reach the bottom edge first; an unpainted window would fail
        // the next check with 2,500 white pixels.
        QTRY_VERIFY(!near(m_window->grabWindow().pixelColor(50, 98), Qt::white));
        QCOMPARE(whitePixelsInTheMiddle(), 0);
        QFont face(QStringLiteral("Noto Serif"));
        face.setPixelSize(50);
        item->setPlaceholderFont(face);
        QCOMPARE(item->placeholderGlyph(), QStringLiteral("H"));
        // More than 60 of the 2,500 pixels is enough for the strokes of a letter 50 pixels high,
        // without depending on its exact shape.
        QTRY_VERIFY(whitePixelsInTheMiddle() > 60);
        item->setSource(m_server->url(QStringLiteral("/blue.png")));
        // (50, 20) lies above the counted square, so this waits for the artwork and leaves the
        // letter's absence to the next line.
        QTRY_VERIFY(near(m_window->grabWindow().pixelColor(50, 20), Qt::blue));
        QCOMPARE(whitePixelsInTheMiddle(), 0);
    }
};

TUVO_TEST_MAIN(TestImageCache)
#include "tst_imagecache.moc"
