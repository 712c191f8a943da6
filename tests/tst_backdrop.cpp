#include "Drawing/BloomPainter.h"
#include "TempDataDirs.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <QtConcurrent>
#include <thread>

namespace {

// Sums of the green channel over every rectangle that starts at the origin, so the mean of any square
// costs four reads.
class GreenSums
{
public:
    explicit GreenSums(const QImage &image) : m_width(image.width() + 1), m_sums(m_width * (image.height() + 1))
    {
        for (int y = 0; y < image.height(); ++y) {
            qint64 row = 0;
            for (int x = 0; x < image.width(); ++x) {
                row += qGreen(image.pixel(x, y));
                at(x + 1, y + 1) = at(x + 1, y) + row;
            }
        }
    }

    // The mean of the square of side 2 * radius around (x, y).
    double mean(int x, int y, int radius) const
    {
        const int x0 = x - radius, y0 = y - radius, x1 = x + radius, y1 = y + radius;
        const qint64 sum = at(x1, y1) - at(x1, y0) - at(x0, y1) + at(x0, y0);
        return double(sum) / (4.0 * radius * radius);
    }

private:
    qint64 &at(int x, int y) { return m_sums[y * m_width + x]; }
    qint64 at(int x, int y) const { return m_sums[y * m_width + x]; }

    int m_width;
    QList<qint64> m_sums;
};

// How far a 6 × 6 block strays from the mean of the 30 × 30 around it, at most, in steps of a channel.
// A banded gradient holds a value over many pixels and then steps, so a small block sits on one band,
// off by up to a step; dithered, the noise averages out within the block.
double banding(const GreenSums &sums, const QRect &area)
{
    double largest = 0;
    for (int y = area.top(); y <= area.bottom(); y += 4)
        for (int x = area.left(); x <= area.right(); x += 4)
            largest = qMax(largest, qAbs(sums.mean(x, y, 3) - sums.mean(x, y, 15)));
    return largest;
}

// How far a pixel strays from the mean of the 8 × 8 around it, at most: the grain that dithering adds.
double grain(const QImage &image, const GreenSums &sums, const QRect &area)
{
    double largest = 0;
    for (int y = area.top(); y <= area.bottom(); y += 3)
        for (int x = area.left(); x <= area.right(); x += 3)
            largest = qMax(largest, qAbs(qGreen(image.pixel(x, y)) - sums.mean(x, y, 4)));
    return largest;
}

// The window that `qml` makes, loaded with the program's QML module; null if it did not load.
QQuickWindow *loadWindow(QQmlApplicationEngine &engine, const QByteArray &qml)
{
    engine.addImportPath(QStringLiteral(TUVO_QML_IMPORT_DIR));
    engine.loadData(qml);
    const QList<QObject *> roots = engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.constFirst());
}

// A window of the backdrop picture alone, with the look of `kLook`.
const char *const kPicture = R"(
import QtQuick
import Tuvo
Window {
    width: 400; height: 300; visible: true; color: "black"
    BloomPicture {
        anchors.fill: parent
        paper: "#f6f3ee"
        washFrom: Qt.rgba(0.961, 0.902, 0.847, 0.6)
        washTo: Qt.rgba(0.937, 0.906, 0.875, 0.5)
        accentShape: Qt.vector4d(60, 240, 420, 230)
        accentLevels: Qt.vector4d(0.55, 0.2, 0.55, 0)
        accentColor: "#d06a3a"
        sandShape: Qt.vector4d(-40, 80, 380, 210)
        sandLevels: Qt.vector4d(0.55, 0.18, 0.42, 0)
        sandColor: "#e8c79e"
    }
})";

const BloomLook kLook { QColor(0xf6, 0xf3, 0xee), QColor::fromRgbF(0.961f, 0.902f, 0.847f, 0.6f),
    QColor::fromRgbF(0.937f, 0.906f, 0.875f, 0.5f), QVector4D(60, 240, 420, 230), QVector4D(0.55f, 0.2f, 0.55f, 0),
    QColor(0xd0, 0x6a, 0x3a), QVector4D(-40, 80, 380, 210), QVector4D(0.55f, 0.18f, 0.42f, 0),
    QColor(0xe8, 0xc7, 0x9e) };

// The largest difference of a channel between the window's picture and the painter's at its size, at
// `opacity` over the window's black.
int differenceFromThePainter(QQuickWindow *window, double opacity = 1)
{
    const QImage shown = window->grabWindow().convertToFormat(QImage::Format_RGB32);
    const QImage painted = BloomPainter::paint(kLook, window->size(), shown.size());
    if (shown.size() != painted.size())
        return 255;
    const auto faded = [opacity](int channel) { return qRound(channel * opacity); };
    int worst = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y), b = painted.pixel(x, y);
            worst = qMax(worst,
                qMax(qAbs(qRed(a) - faded(qRed(b))),
                    qMax(qAbs(qGreen(a) - faded(qGreen(b))), qAbs(qBlue(a) - faded(qBlue(b))))));
        }
    return worst;
}

} // namespace

// The bloom backdrop as an ordinary 24-bit display shows it: a real X window under Xvfb, since the
// offscreen platform draws without shaders.
class TestBackdrop : public QObject
{
    Q_OBJECT

private slots:
    void gradientsAreSmoothAtEightBitsPerChannel()
    {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X display: run through scripts/test");
        QQmlApplicationEngine engine;
        QQuickWindow *window = loadWindow(engine,
            "import QtQuick\nimport Tuvo\n"
            "Window { width: 1440; height: 920; visible: true; color: \"black\"\n"
            "  BloomBackdrop { anchors.fill: parent } }");
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QImage image = window->grabWindow().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.size(), QSize(1440, 920));

        // The lower left, where the washes and the sand glow overlap, and the open middle.
        const GreenSums sums(image);
        for (const QRect &area : { QRect(40, 560, 480, 320), QRect(500, 150, 500, 300) }) {
            const double bands = banding(sums, area);
            QVERIFY2(bands < 0.6, qPrintable(QStringLiteral("bands of %1 steps").arg(bands)));
            const double noise = grain(image, sums, area);
            QVERIFY2(noise < 2.5, qPrintable(QStringLiteral("grain of %1 steps").arg(noise)));
        }
    }

    // The window shows the picture worked out for its size, pixel for pixel, from its first frame on and
    // again once it is resized (the picture before is only stretched meanwhile). It covers what lies
    // under it; faded with its item, it is blended over that.
    void thePictureFollowsTheWindowsSizeAndOpacity()
    {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X display: run through scripts/test");
        QQmlApplicationEngine engine;
        QQuickWindow *window = loadWindow(engine, kPicture);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(differenceFromThePainter(window), 0);
        window->resize(700, 500);
        QTRY_COMPARE_WITH_TIMEOUT(differenceFromThePainter(window), 0, 5000);

        auto *picture = window->contentItem()->childItems().constFirst();
        picture->setOpacity(0.5);
        QTRY_VERIFY_WITH_TIMEOUT(differenceFromThePainter(window, 0.5) <= 1, 5000);
        picture->setOpacity(1);
        QTRY_COMPARE_WITH_TIMEOUT(differenceFromThePainter(window), 0, 5000);
    }

    // The first frame waits for the first picture, which the thread pool works out; with every thread of
    // the pool taken by other work, the main thread works it out itself rather than wait for the pool.
    void aBusyThreadPoolDoesNotHoldTheFirstFrame()
    {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X display: run through scripts/test");
        QSemaphore done, exposedOrLate;
        QList<QFuture<void>> busy;
        for (int i = 0; i < QThreadPool::globalInstance()->maxThreadCount(); ++i)
            busy.append(QtConcurrent::run([&done] { done.acquire(); }));
        // Lets the pool go once the window is shown, or after 20 s in any case: a first frame that waits
        // for the pool shows as slow, not as a hang.
        std::thread valve([&done, &exposedOrLate, n = int(busy.size())] {
            exposedOrLate.tryAcquire(1, 20'000);
            done.release(n);
        });
        QElapsedTimer shown;
        shown.start();
        QQmlApplicationEngine engine;
        QQuickWindow *window = loadWindow(engine, kPicture);
        const bool exposed = window && QTest::qWaitForWindowExposed(window);
        const qint64 took = shown.elapsed();
        // The pool and the valve are let go before any check can leave this function.
        exposedOrLate.release();
        valve.join();
        for (QFuture<void> &task : busy)
            task.waitForFinished();
        QVERIFY(window);
        QVERIFY(exposed);
        QVERIFY2(took < 10'000, qPrintable(QStringLiteral("the first frame came after %1 ms").arg(took)));
        QCOMPARE(differenceFromThePainter(window), 0);
    }
};

TUVO_TEST_MAIN(TestBackdrop)
#include "tst_backdrop.moc"
