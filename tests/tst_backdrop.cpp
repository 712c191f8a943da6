#include "TempDataDirs.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>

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
        engine.addImportPath(QStringLiteral(TUVO_QML_IMPORT_DIR));
        engine.loadData("import QtQuick\nimport Tuvo\n"
                        "Window { width: 1440; height: 920; visible: true; color: \"black\"\n"
                        "  BloomBackdrop { anchors.fill: parent } }");
        QVERIFY(!engine.rootObjects().isEmpty());
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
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
};

TUVO_TEST_MAIN(TestBackdrop)
#include "tst_backdrop.moc"
