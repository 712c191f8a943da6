#include "TempDataDirs.h"
#include "Drawing/DepthlessSurface.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// A window whose glass panels lie over a backdrop of two flat halves, dark on the left and light on the
// right: flat, so blurred it stays the same, and two-toned, so a panel that samples the wrong place shows
// the other half.
const char *const kScene = R"(
import QtQuick
import Tuvo
Window {
    id: root
    width: 400; height: 300; visible: true; color: "black"
    readonly property Item glassBackdrop: behind
    property bool overBackdrop: false
    property bool still: false
    property real panelHeight: 100
    Row {
        id: ground
        anchors.fill: parent
        Rectangle { width: 200; height: 300; color: "#402010" }
        Rectangle { width: 200; height: 300; color: "#a08060" }
    }
    ShaderEffectSource { id: behind; anchors.fill: parent; sourceItem: ground; visible: false }
    Item {
        objectName: "holder"
        x: 220; y: 40; width: 160; height: root.panelHeight
        GlassBackground { anchors.fill: parent; variant: "panel"; overBackdrop: root.overBackdrop; still: root.still }
    }
    Item {
        x: 220; y: 180; width: 160; height: 100
        GlassBackground { anchors.fill: parent; variant: "tile" }
    }
})";

// Opaque items stacked over each other and glass over them, in a window shown only once its surface is
// chosen.
const char *const kStack = R"(
import QtQuick
import Tuvo
Window {
    width: 300; height: 200; color: "black"
    readonly property Item glassBackdrop: behind
    Item {
        id: ground
        anchors.fill: parent
        Rectangle { width: 300; height: 200; color: "#402010" }
        Rectangle { x: 40; y: 30; width: 160; height: 120; color: "#1060a0" }
        Rectangle { x: 100; y: 60; width: 160; height: 100; color: "#a08060"; radius: 12 }
        Rectangle { x: 20; y: 100; width: 80; height: 80; color: "#20a040" }
    }
    ShaderEffectSource { id: behind; anchors.fill: parent; sourceItem: ground; visible: false }
    Item {
        x: 60; y: 20; width: 140; height: 90
        GlassBackground { anchors.fill: parent; variant: "panel" }
    }
})";

// Rounded rectangles drawn by the scene graph (left) and as pictures (right, 100 further).
const char *const kShapes = R"(
import QtQuick
import Tuvo
Window {
    id: root
    width: 200; height: 80; visible: true; color: "#a08060"
    property real radius
    property color fill
    property real borderWidth
    property color borderColor
    Rectangle {
        x: 10; y: 10; width: 70; height: 40
        radius: root.radius; color: root.fill; border.width: root.borderWidth; border.color: root.borderColor
        antialiasing: true
    }
    RoundedBox {
        x: 110; y: 10; width: 70; height: 40
        radius: root.radius; color: root.fill; borderWidth: root.borderWidth; borderColor: root.borderColor
    }
})";

// A glyph centred by a Text over a rounded rectangle (left, drawn as the program draws text), and drawn
// into a rounded box's picture (right, 100 further).
const char *const kGlyphs = R"(
import QtQuick
import Tuvo
Window {
    id: root
    width: 200; height: 80; visible: true; color: "white"
    property string glyph
    property string family
    property int pixelSize
    Rectangle {
        x: 10; y: 10; width: 34; height: 34; radius: 17; color: "#1a1714"; antialiasing: true
        Text {
            anchors.fill: parent
            text: root.glyph; font.family: root.family; font.pixelSize: root.pixelSize; color: "white"
            horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
            renderType: Text.NativeRendering
        }
    }
    RoundedBox {
        x: 110; y: 10; width: 34; height: 34; radius: 17; color: "#1a1714"
        glyph: root.glyph; glyphFont.family: root.family; glyphFont.pixelSize: root.pixelSize; glyphColor: "white"
    }
})";

// A glow whose rim is clear for some pixels, drawn cut to what shows.
const char *const kGlow = R"(
import QtQuick
import Tuvo
Window {
    width: 160; height: 120; visible: true; color: "white"
    Glow { x: 21; y: 17; width: 101; height: 71; ramp: 30; color: Qt.rgba(0, 0, 0, 0.5) }
})";

// One layer of white at `alpha` over `below`, per channel in [0, 255].
QColor whiteOver(const QColor &below, double alpha)
{
    const auto mix = [alpha](int c) { return qRound(255 * alpha + c * (1 - alpha)); };
    return QColor(mix(below.red()), mix(below.green()), mix(below.blue()));
}

int distance(const QColor &a, const QColor &b)
{
    return qMax(qAbs(a.red() - b.red()), qMax(qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue())));
}

// The pixel where two pictures differ the most, within `area`.
struct Worst
{
    int apart = 0;
    QPoint where;
    QString describe() const { return QStringLiteral("%1 apart at %2,%3").arg(apart).arg(where.x()).arg(where.y()); }
};

Worst worstApart(const QImage &a, const QImage &b, const QRect &area)
{
    Worst worst;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int d = distance(a.pixelColor(x, y), b.pixelColor(x, y));
            if (d > worst.apart)
                worst = { d, QPoint(x, y) };
        }
    }
    return worst;
}

} // namespace

// The glass as an ordinary 24-bit display shows it: a real X window under Xvfb, since the offscreen
// platform draws without shaders.
class TestGlass : public QObject
{
    Q_OBJECT

    // `scene`, its window given `properties`, shown; null (the test skipped or failed) where it cannot be.
    QQuickWindow *show(QQmlApplicationEngine &engine, const char *scene = kScene, const QVariantMap &properties = {})
    {
        if (QGuiApplication::platformName() != u"xcb") {
            QTest::qSkip("needs an X display: run through scripts/test", __FILE__, __LINE__);
            return nullptr;
        }
        engine.addImportPath(QStringLiteral(TUVO_QML_IMPORT_DIR));
        engine.loadData(scene);
        if (engine.rootObjects().isEmpty()) {
            QTest::qFail("the scene did not load", __FILE__, __LINE__);
            return nullptr;
        }
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        for (auto property = properties.cbegin(); property != properties.cend(); ++property)
            window->setProperty(qPrintable(property.key()), property.value());
        if (!QTest::qWaitForWindowExposed(window)) {
            QTest::qFail("the window was not shown", __FILE__, __LINE__);
            return nullptr;
        }
        return window;
    }

    // The window's first picture; null where none came.
    static QImage drawn(QQuickWindow *window)
    {
        QImage picture;
        return QTest::qWaitFor([&] { return !(picture = window->grabWindow()).isNull(); }, 2000) ? picture : QImage();
    }

private slots:
    void panelsShowTheirPartOfTheBackdropUnderVeilAndTint()
    {
        QQmlApplicationEngine engine;
        QQuickWindow *window = show(engine);
        if (!window)
            return;

        const QColor dark(0x40, 0x20, 0x10), light(0xa0, 0x80, 0x60);
        // The material's veil (0.32) and the panel's white tint (0.18); a tile has no backdrop, only its
        // white (0.42) and tint (0.05) over what lies below.
        const QColor panelOnLight = whiteOver(whiteOver(light, 0.32), 0.18);
        const QColor panelOnDark = whiteOver(whiteOver(dark, 0.32), 0.18);
        const QColor tileOnLight = whiteOver(whiteOver(light, 0.42), 0.05);

        QImage image = window->grabWindow();
        QVERIFY2(distance(image.pixelColor(300, 90), panelOnLight) <= 2, qPrintable(image.pixelColor(300, 90).name()));
        QVERIFY2(distance(image.pixelColor(300, 230), tileOnLight) <= 2, qPrintable(image.pixelColor(300, 230).name()));
        // The rounded corner leaves the backdrop as it is; the outline lightens the edge; the shadow
        // darkens the ground below the panel, and a tile casts none.
        QVERIFY(distance(image.pixelColor(221, 41), light) <= 1);
        QVERIFY(image.pixelColor(300, 40).red() > panelOnLight.red());
        QVERIFY(image.pixelColor(300, 146).red() < light.red());
        QCOMPARE(image.pixelColor(300, 290), light);

        // Moved over the dark half, the panel shows that half.
        auto *holder = window->findChild<QQuickItem *>(QStringLiteral("holder"));
        QVERIFY(holder);
        holder->setX(20);
        QTRY_VERIFY_WITH_TIMEOUT(distance((image = window->grabWindow()).pixelColor(100, 90), panelOnDark) <= 2, 2000);
        QCOMPARE(image.pixelColor(300, 90), light);
    }

    // A panel that lies right on the backdrop is drawn from pictures and bands of colour without the
    // shader, in nine parts or, too small for its corners, whole; a still panel is drawn by the shader
    // into a texture, drawn again once the panel has moved over another part of the backdrop. Each is
    // the picture the shader draws every frame, shadow, corners and outline included, give or take a
    // step of rounding.
    void aPanelLooksAsTheShaderDrawsIt_data()
    {
        QTest::addColumn<bool>("overBackdrop");
        QTest::addColumn<bool>("still");
        QTest::addColumn<int>("height");
        QTest::newRow("over the backdrop, in nine parts") << true << false << 100;
        QTest::newRow("over the backdrop, too small for its corners") << true << false << 60;
        QTest::newRow("kept in a texture") << false << true << 100;
    }

    void aPanelLooksAsTheShaderDrawsIt()
    {
        QFETCH(bool, overBackdrop);
        QFETCH(bool, still);
        QFETCH(int, height);
        QQmlApplicationEngine engine;
        QQuickWindow *window = show(engine);
        if (!window)
            return;
        window->setProperty("panelHeight", height);
        auto *holder = window->findChild<QQuickItem *>(QStringLiteral("holder"));
        QVERIFY(holder);
        // The shader's whole picture over the light half, then over the dark one.
        const QColor dark(0x40, 0x20, 0x10), light(0xa0, 0x80, 0x60);
        const std::pair<int, QColor> places[] { { 220, light }, { 20, dark } };
        QImage shaded[2];
        for (int i = 0; i < 2; ++i) {
            const auto &[x, ground] = places[i];
            holder->setX(x);
            const QColor inside = whiteOver(whiteOver(ground, 0.32), 0.18);
            QTRY_VERIFY_WITH_TIMEOUT(
                distance((shaded[i] = window->grabWindow()).pixelColor(x + 80, 90), inside) <= 2, 2000);
        }

        window->setProperty("overBackdrop", overBackdrop);
        window->setProperty("still", still);
        for (int i = 1; i >= 0; --i) {
            holder->setX(places[i].first);
            // The panel's place (x, 40, 160 by its height) and its shadow around it.
            const QRect around(places[i].first - 20, 20, 200, height + 50);
            QImage plain;
            QTRY_VERIFY_WITH_TIMEOUT((plain = window->grabWindow()) != shaded[i], 2000);
            QTRY_VERIFY2_WITH_TIMEOUT(worstApart(plain = window->grabWindow(), shaded[i], around).apart <= 2,
                qPrintable(worstApart(plain, shaded[i], around).describe()), 2000);
        }
    }

    // The round buttons and badges of rows are pictures of rounded rectangles: they look as the scene
    // graph draws a Rectangle, colour for colour away from the edges, and along them within a quarter of
    // a step across a full-contrast edge (the scene graph smooths its edges over a pixel either side).
    void aRoundedBoxLooksAsARectangle_data()
    {
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<qreal>("borderWidth");
        QTest::addColumn<QColor>("borderColor");
        QTest::newRow("a circle's ends") << 20.0 << QColor(0x1a, 0x17, 0x14) << 0.0 << QColor(Qt::black);
        QTest::newRow("translucent with a hairline border")
            << 20.0 << QColor(255, 255, 255, 26) << 0.5 << QColor(255, 255, 255, 26);
        QTest::newRow("small corners, a wide border")
            << 6.0 << QColor(0xd0, 0x6a, 0x3a, 128) << 3.0 << QColor(Qt::white);
        QTest::newRow("a radius past the shorter side") << 60.0 << QColor(Qt::white) << 1.0 << QColor(Qt::black);
    }

    void aRoundedBoxLooksAsARectangle()
    {
        QFETCH(qreal, radius);
        QFETCH(QColor, fill);
        QFETCH(qreal, borderWidth);
        QFETCH(QColor, borderColor);
        QQmlApplicationEngine engine;
        QQuickWindow *window = show(engine, kShapes,
            { { "radius", radius }, { "fill", fill }, { "borderWidth", borderWidth }, { "borderColor", borderColor } });
        if (!window)
            return;
        const QImage picture = drawn(window);
        QVERIFY(!picture.isNull());
        const QImage rectangle = picture.copy(5, 5, 80, 50), box = picture.copy(105, 5, 80, 50);
        const Worst worst = worstApart(rectangle, box, rectangle.rect());
        QVERIFY2(worst.apart <= 64, qPrintable(worst.describe()));
        // Away from the edges: where the rectangle's pixel is the same as all its neighbours.
        const auto flat = [&rectangle](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (rectangle.pixel(x + dx, y + dy) != rectangle.pixel(x, y))
                        return false;
            return true;
        };
        for (int y = 1; y < rectangle.height() - 1; ++y) {
            for (int x = 1; x < rectangle.width() - 1; ++x) {
                if (flat(x, y))
                    QVERIFY2(distance(rectangle.pixelColor(x, y), box.pixelColor(x, y)) <= 2,
                        qPrintable(QStringLiteral("apart at %1,%2").arg(x).arg(y)));
            }
        }
    }

    // The symbol of a round button is drawn with its picture where a centred Text would set it: its ink
    // covers the same pixels, give or take one along its smoothed edge.
    void aRoundedBoxsGlyphLiesWhereACentredTextSetsIt_data()
    {
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("the icon font's play symbol")
            << QStringLiteral("\ue037") << QStringLiteral("Material Icons") << 16;
        QTest::newRow("a letter with a descender") << QStringLiteral("g") << QStringLiteral("Noto Sans") << 20;
    }

    void aRoundedBoxsGlyphLiesWhereACentredTextSetsIt()
    {
        QFETCH(QString, glyph);
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QQmlApplicationEngine engine;
        QQuickWindow *window
            = show(engine, kGlyphs, { { "glyph", glyph }, { "family", family }, { "pixelSize", pixelSize } });
        if (!window)
            return;
        const QImage picture = drawn(window);
        QVERIFY(!picture.isNull());
        // The light pixels inside the dark circle's rim: the glyph's ink.
        const auto ink = [](const QImage &part) {
            QRect box;
            int count = 0;
            for (int y = 0; y < part.height(); ++y) {
                for (int x = 0; x < part.width(); ++x) {
                    if (part.pixelColor(x, y).lightness() > 128) {
                        box |= QRect(x, y, 1, 1);
                        ++count;
                    }
                }
            }
            return std::pair(box, count);
        };
        const auto [textBox, textInk] = ink(picture.copy(15, 15, 24, 24));
        const auto [glyphBox, glyphInk] = ink(picture.copy(115, 15, 24, 24));
        QVERIFY2(textInk > 10, "the Text drew no glyph");
        const auto describe = [](const QRect &r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        QVERIFY2(qAbs(textBox.left() - glyphBox.left()) <= 1 && qAbs(textBox.right() - glyphBox.right()) <= 1
                && qAbs(textBox.top() - glyphBox.top()) <= 1 && qAbs(textBox.bottom() - glyphBox.bottom()) <= 1,
            qPrintable(describe(textBox) + QStringLiteral(" against ") + describe(glyphBox)));
        QVERIFY2(qAbs(textInk - glyphInk) <= textInk / 4,
            qPrintable(QStringLiteral("%1 against %2 pixels of ink").arg(textInk).arg(glyphInk)));
    }

    // A glow is drawn from the part of its picture that shows, in its place: it darkens evenly from each
    // edge to the middle, the same on either side, and leaves the window as it was past its edges.
    void aGlowIsDrawnWhereItLies()
    {
        QQmlApplicationEngine engine;
        QQuickWindow *window = show(engine, kGlow);
        if (!window)
            return;
        const QImage picture = drawn(window);
        QVERIFY(!picture.isNull());
        // The middle pixel is 71, 52; the glow spans 21–121 and 17–87.
        const auto level = [&picture](int x, int y) { return picture.pixelColor(x, y).red(); };
        for (int d = 0; d <= 50; ++d) {
            QVERIFY2(qAbs(level(71 - d, 52) - level(71 + d, 52)) <= 1, qPrintable(QString::number(d)));
            if (d <= 35)
                QVERIFY2(qAbs(level(71, 52 - d) - level(71, 52 + d)) <= 1, qPrintable(QString::number(d)));
        }
        QVERIFY(level(71, 52) < 140);
        QVERIFY(level(30, 52) > level(40, 52));
        QCOMPARE(level(20, 52), 255);
        QCOMPARE(level(71, 16), 255);
        QCOMPARE(level(122, 88), 255);
    }

    // The program's window has no depth buffer: what it draws is what a window with one draws, the
    // nearer of two opaque items on top.
    void aWindowWithoutDepthDrawsAsOneWithIt()
    {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X display: run through scripts/test");
        QImage pictures[2];
        for (bool depthless : { false, true }) {
            QQmlApplicationEngine engine;
            engine.addImportPath(QStringLiteral(TUVO_QML_IMPORT_DIR));
            engine.loadData(kStack);
            QVERIFY(!engine.rootObjects().isEmpty());
            auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
            if (depthless)
                drawWithoutDepth(window);
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QCOMPARE(window->format().depthBufferSize() <= 0, depthless);
            QVERIFY(!(pictures[depthless] = drawn(window)).isNull());
        }
        const Worst worst = worstApart(pictures[0], pictures[1], pictures[0].rect());
        QVERIFY2(worst.apart <= 2, qPrintable(worst.describe()));
    }
};

TUVO_TEST_MAIN(TestGlass)
#include "tst_glass.moc"
