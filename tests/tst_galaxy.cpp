/*
 * Pins the arithmetic of the concept map to worked numbers: where clusters, nodes and labels land,
 * which nodes are linked, what a point hits and how far the map is spread. Most layout tests hand
 * concepts with a cluster and a count to computeLayout() and work out the same positions from
 * radii, angles and sizes. Label order and hit testing get hand-made nodes instead, so their
 * limits can be approached to a hundredth of a point. The zoom tests feed the user's factor from
 * press to press and then combine it with the spread that the number of concepts gives. No state
 * passes between tests.
 */
#include "Screens/Knowledge/ConceptClusters.h"
#include "Screens/Knowledge/Galaxy.h"
#include "TempDataDirs.h"

#include <QtTest>
#include <cmath>

namespace {

// A count of 1, the default, gives a node of size 8.4, the number that the label tests below
// reckon with.
GalaxyConcept idea(const QString &name, const QString &cluster, qint64 count = 1)
{
    return { name, cluster, count };
}

// The cluster is the same for all nodes made here, as the expected results for label order and
// hits do not turn on it.
PositionedNode node(const QString &name, double x, double y, double size)
{
    return { name, QStringLiteral("Mind"), x, y, size };
}

// An absolute tolerance, suited to expected values written with three decimals; QCOMPARE on
// doubles allows a relative difference far too small for those.
bool near(double a, double b)
{
    return std::abs(a - b) < 1e-3;
}

} // namespace

class TestGalaxy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneConceptLandsWhereTheWorkedExampleSays()
    {
        const QList<GalaxyConcept> concepts { idea(QStringLiteral("Sleep"), QStringLiteral("Body"), 3) };
        const GalaxyLayout layout = Galaxy::computeLayout(concepts, 800, 460);
        QCOMPARE(layout.clusterCenters.size(), 1);
        QCOMPARE(layout.clusterCenters[0].cluster, QStringLiteral("Body"));
        // A single cluster sits in the middle of the canvas: 800 / 2 and 460 / 2.
        QCOMPARE(layout.clusterCenters[0].point, QPointF(400, 230));
        QCOMPARE(layout.nodes.size(), 1);
        const PositionedNode &sleep = layout.nodes[0];
        // The node lies 70 from the centre at an angle of 2.8: 400 + 70 cos 2.8 = 334.044 and 230
        // + 70 sin 2.8 = 253.449.
        QVERIFY2(near(sleep.x, 334.044) && near(sleep.y, 253.449),
            qPrintable(QStringLiteral("%1, %2").arg(sleep.x).arg(sleep.y)));
        // 7 plus 1.4 for each of the 3 counts.
        QCOMPARE(sleep.size, 11.2);
        // A node alone in its cluster has no neighbour to link to.
        QVERIFY(layout.edges.isEmpty());
        // 12 for the label itself and 7 for each of the five letters.
        QCOMPARE(Galaxy::estimateLabelWidth(QStringLiteral("Sleep")), 47.0);
        const QPointF label = layout.labelPositions.value(QStringLiteral("Sleep"));
        // The right-hand place: 334.044 + 11.2 for the node + 14 for the gap + 23.5 for half the
        // label's width = 382.744, at the node's own height.
        QVERIFY(near(label.x(), 382.744) && near(label.y(), 253.449));
        QCOMPARE(Galaxy::layoutKey(concepts, 800, 460), QStringLiteral("800x460|Sleep|Body|3"));
    }

    void keyRoundsTheSizeAndListsEveryConceptInOrder()
    {
        const QList<GalaxyConcept> concepts { idea(QStringLiteral("A"), QStringLiteral("Mind"), 2),
            idea(QStringLiteral("B"), QStringLiteral("Elsewhere"), 1) };
        // 800.4 rounds down and 459.5 up. B is listed although its cluster is none of the five:
        // the key describes the input, not what gets placed.
        QCOMPARE(Galaxy::layoutKey(concepts, 800.4, 459.5), QStringLiteral("800x460|A|Mind|2\nB|Elsewhere|1"));
        // 799.6 and 460.49 round to the same 800x460, so changes of size below a point leave the
        // key as it is.
        QCOMPARE(Galaxy::layoutKey(concepts, 799.6, 460.49), Galaxy::layoutKey(concepts, 800.4, 459.5));
        // The bar after the size stays even with no concepts behind it.
        QCOMPARE(Galaxy::layoutKey({}, 10, 10), QStringLiteral("10x10|"));
        const QList<GalaxyConcept> reordered { concepts[1], concepts[0] };
        // The same concepts in another order make another key.
        QVERIFY(Galaxy::layoutKey(reordered, 800, 460) != Galaxy::layoutKey(concepts, 800, 460));
    }

    void clustersOutsideTheFiveAreNeverPlaced()
    {
        QVERIFY(Galaxy::computeLayout({}, 800, 460).nodes.isEmpty());
        const GalaxyLayout stray
            = Galaxy::computeLayout({ idea(QStringLiteral("X"), QStringLiteral("Misc")) }, 800, 460);
        QVERIFY(stray.nodes.isEmpty() && stray.clusterCenters.isEmpty() && stray.edges.isEmpty()
            && stray.labelPositions.isEmpty());
        // Two concepts of unknown clusters, one of them in lower case, stand before and between
        // two of Craft. They must take up no index, label or edge.
        const GalaxyLayout mixed = Galaxy::computeLayout(
            { idea(QStringLiteral("X"), QStringLiteral("Misc")), idea(QStringLiteral("Y"), QStringLiteral("Craft")),
                idea(QStringLiteral("Z"), QStringLiteral("misc")), idea(QStringLiteral("W"), QStringLiteral("Craft")) },
            800, 460);
        QCOMPARE(mixed.nodes.size(), 2);
        // Labels are filed under the concept's name, so a skipped concept must have no entry at
        // all.
        QCOMPARE(mixed.labelPositions.keys().size(), 2);
        QVERIFY(!mixed.labelPositions.contains(QStringLiteral("X")));
        for (const GalaxyEdge &edge : mixed.edges)
            QCOMPARE(edge.cluster, QStringLiteral("Craft"));
    }

    void clusterCentresFollowTheGrid_data()
    {
        QTest::addColumn<QStringList>("clusters");
        QTest::addColumn<QList<QPointF>>("centres");
        // The canvas the expected centres are worked out for; it has to match the 800 and 600
        // passed to computeLayout() in the test.
        const double w = 800, h = 600;
        QTest::newRow("one: the middle") << QStringList { QStringLiteral("Craft") }
                                         << QList<QPointF> { { w / 2, h / 2 } };
        // Two columns with centres at a quarter and three quarters of the width: 200 and 600, both
        // at height 300.
        QTest::newRow("two: side by side") << QStringList { QStringLiteral("Other"), QStringLiteral("Mind") }
                                           << QList<QPointF> { { w / 4, h / 2 }, { 3 * w / 4, h / 2 } };
        // Five clusters need three rows, at heights 100, 300 and 500. The fifth stays in the left
        // column at 200 and is not moved to the middle.
        QTest::newRow("five: three rows, the fifth alone")
            << QStringList { QStringLiteral("Other"), QStringLiteral("Craft"), QStringLiteral("Body"),
                   QStringLiteral("Mind"), QStringLiteral("Editorial") }
            << QList<QPointF> { { w / 4, h / 6 }, { 3 * w / 4, h / 6 }, { w / 4, h / 2 }, { 3 * w / 4, h / 2 },
                   { w / 4, 5 * h / 6 } };
    }

    void clusterCentresFollowTheGrid()
    {
        QFETCH(QStringList, clusters);
        QFETCH(QList<QPointF>, centres);
        QList<GalaxyConcept> concepts;
        // One concept per cluster, so the first node belongs to the first cluster placed.
        for (const QString &cluster : clusters)
            concepts.append(idea(cluster + QStringLiteral(" idea"), cluster));
        const GalaxyLayout layout = Galaxy::computeLayout(concepts, 800, 600);
        // The sizes are compared first because the loop below uses the same index for both lists.
        QCOMPARE(layout.clusterCenters.size(), centres.size());
        for (qsizetype i = 0; i < centres.size(); ++i) {
            QVERIFY(near(layout.clusterCenters[i].point.x(), centres[i].x()));
            QVERIFY(near(layout.clusterCenters[i].point.y(), centres[i].y()));
        }
        // Centres and nodes come in the fixed cluster order, whatever the input order.
        const QString first = ConceptClusters::present(clusters).first();
        QCOMPARE(layout.clusterCenters[0].cluster, first);
        QCOMPARE(layout.nodes[0].cluster, first);
    }

    void ringsGrowWithATallCanvasAndNodesWithTheCount()
    {
        QList<GalaxyConcept> concepts;
        // Counts 1 to 7 in one cluster, one more than the six after which the size stops growing.
        for (int j = 0; j < 7; ++j)
            concepts.append(idea(QString::number(j), QStringLiteral("Mind"), j + 1));
        // A height below, at and above 460: the first two give a scale of 1, so a low canvas does
        // not shrink the rings, and 920 gives 2.
        for (const double height : { 400.0, 460.0, 920.0 }) {
            const GalaxyLayout layout = Galaxy::computeLayout(concepts, 800, height);
            const double scale = std::max(height / 460, 1.0);
            // The values fit 70 + 22 * (j % 3) + 8 * (j % 2): for j = 5 that is 70 + 44 + 8 = 122.
            // After six nodes the pattern starts over, so the seventh is back at 70.
            const QList<double> radii { 70, 100, 114, 78, 92, 122, 70 };
            // 7 + 1.4 per count, held at a count of 6: counts 6 and 7 both give 15.4.
            const QList<double> sizes { 8.4, 9.8, 11.2, 12.6, 14, 15.4, 15.4 };
            for (int j = 0; j < 7; ++j) {
                const PositionedNode &n = layout.nodes[j];
                const QPointF centre = layout.clusterCenters[0].point;
                QVERIFY(near(std::hypot(n.x - centre.x(), n.y - centre.y()), radii[j] * scale));
                // Seven nodes share the full circle evenly. The starting angle fits 0.7 times the
                // letters in the cluster's name: 4 for Mind, and 9 for Editorial, which gives the
                // 6.3 used in the label test below.
                const double angle = 2 * M_PI * j / 7 + 0.7 * 4;
                QVERIFY(near(n.x, centre.x() + radii[j] * scale * std::cos(angle)));
                // Compared without the scale: a tall canvas moves nodes further out but does not
                // enlarge them.
                QCOMPARE(n.size, sizes[j]);
            }
        }
    }

    void eachNodeLinksToItsNearestNeighbour()
    {
        // Two members lie on opposite sides of their centre: each is the other's nearest. Mind comes
        // before Body, so C is the first node.
        const GalaxyLayout pair = Galaxy::computeLayout(
            { idea(QStringLiteral("A"), QStringLiteral("Body")), idea(QStringLiteral("B"), QStringLiteral("Body")),
                idea(QStringLiteral("C"), QStringLiteral("Mind")) },
            800, 460);
        // One edge from A and one from B; C is alone in its cluster and has none.
        QCOMPARE(pair.edges.size(), 2);
        QCOMPARE(pair.nodes[0].name, QStringLiteral("C"));
        // Edges hold indices into the node list, not into the input: with C at 0, A is 1 and B is
        // 2. A mutual pair appears twice, once in each direction.
        QCOMPARE(pair.edges[0].from, 1);
        QCOMPARE(pair.edges[0].to, 2);
        QCOMPARE(pair.edges[1].from, 2);
        QCOMPARE(pair.edges[1].to, 1);

        QList<GalaxyConcept> many;
        for (int j = 0; j < 9; ++j)
            many.append(idea(QString::number(j), QStringLiteral("Editorial")));
        const GalaxyLayout ring = Galaxy::computeLayout(many, 800, 460);
        // As many edges as members.
        QCOMPARE(ring.edges.size(), 9);
        for (const GalaxyEdge &edge : ring.edges) {
            const PositionedNode &a = ring.nodes[edge.from];
            const double chosen = std::hypot(ring.nodes[edge.to].x - a.x, ring.nodes[edge.to].y - a.y);
            for (int other = 0; other < 9; ++other)
                if (other != edge.from)
                    QVERIFY(chosen <= std::hypot(ring.nodes[other].x - a.x, ring.nodes[other].y - a.y));
        }
    }

    void labelsStayOffNodesAndOtherLabelsWhereTheyCan()
    {
        QList<GalaxyConcept> concepts;
        // Even numbers go to Mind with counts 1, 3 and 5, odd ones to Body with 2, 4 and 6, which
        // mixes node sizes in both clusters.
        for (int j = 0; j < 12; ++j)
            concepts.append(idea(QStringLiteral("Concept %1").arg(j),
                j % 2 ? QStringLiteral("Body") : QStringLiteral("Mind"), j % 6 + 1));
        const GalaxyLayout layout = Galaxy::computeLayout(concepts, 1200, 600);
        // The names all differ, so each concept keeps a label of its own in the map.
        QCOMPARE(layout.labelPositions.size(), 12);
        for (const PositionedNode &n : layout.nodes) {
            const QPointF label = layout.labelPositions.value(n.name);
            const double hw = Galaxy::estimateLabelWidth(n.name) / 2;
            // The label is one of the eight places around its own node.
            QVERIFY(std::abs(label.x() - n.x) <= n.size + 14 + hw + 1e-9);
            QVERIFY(std::abs(label.y() - n.y) <= n.size + 14 + 9 + 1e-9);
            QVERIFY(label != QPointF(n.x, n.y));
        }
    }

    void aLabelMayStickOutFourPointsPastTheEdge()
    {
        // One Editorial concept sits just right of the centre; its right-hand label reaches
        // x + 8.4 + 14 + 19 + 3. Past the 4-point band the left-hand place is taken instead.
        const QList<GalaxyConcept> concepts { idea(QStringLiteral("a"), QStringLiteral("Editorial")) };
        // 69.99 for the node's distance from the centre plus 8.4 + 14 + 19 + 3 = 44.4, about
        // 114.39 in all. The 19 is the full width of the label "a", 12 + 7.
        const double reach = 70 * std::cos(6.3) + 44.4;
        const auto labelSide = [&](double beyondEdge) {
            // The centre is at half the width, so this makes the label's reach end exactly
            // beyondEdge past the right edge: for 5 the canvas is about 218.78 wide and its half
            // 109.39.
            const double width = 2 * (reach - beyondEdge);
            const GalaxyLayout layout = Galaxy::computeLayout(concepts, width, 460);
            return layout.labelPositions.value(QStringLiteral("a")).x() > layout.nodes[0].x ? 1 : -1;
        };
        // Just under 4 rather than 4 itself, so that rounding cannot decide the outcome.
        QCOMPARE(labelSide(3.999), 1);
        QCOMPARE(labelSide(5), -1);
    }

    void labelOrderIsBySizeThenCodePoint()
    {
        // The letter e followed by a combining accent: two code points that are canonically equal
        // to the single "é".
        const QString decomposed = QStringLiteral("e\u0301");
        const QList<PositionedNode> nodes {
            node(QString::fromUcs4(U"\U0001D400"), 0, 0, 8.4), // above U+FFFF: after U+FF21 by code point
            node(QStringLiteral("\uFF21"), 0, 0, 8.4),
            node(QStringLiteral("Small"), 0, 0, 7),
            node(QStringLiteral("\u00E9"), 0, 0, 8.4),
            node(decomposed, 0, 0, 8.4), // the same name canonically: keeps its place after "é"
            node(QStringLiteral("Big"), 0, 0, 15.4),
        };
        // Big leads with 15.4 and Small ends with 7. The four of size 8.4 go by code point, from
        // U+00E9 over U+FF21 to U+1D400. Compared by UTF-16 units, the last would come before
        // U+FF21, as it starts with a surrogate.
        QCOMPARE(Galaxy::labelOrder(nodes), (QList<int> { 5, 3, 4, 1, 0, 2 }));
    }

    void labelWidthsCountUnicodeScalars_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        // The 12 that any label has before its first character.
        QTest::newRow("empty") << QString() << 12.0;
        QTest::newRow("ascii") << QStringLiteral("Sleep") << 47.0;
        // 13.5 for each wide character: 12 + 40.5.
        QTest::newRow("three ideographs") << QStringLiteral("注意力") << 52.5;
        QTest::newRow("kana, hangul and full-width") << QStringLiteral("カ한Ａ") << 12 + 3 * 13.5;
        // The three plain letters count 7 each and "é" counts 9, which makes 42.
        QTest::newRow("latin with accents") << QStringLiteral("Café") << 12 + 3 * 7 + 9.0;
        QTest::newRow("a combining accent is a scalar of its own") << QStringLiteral("e\u0301") << 12 + 7 + 9.0;
        // 12 + 9; counted as two code units it would be 30.
        QTest::newRow("an emoji is one scalar, not two code units") << QString::fromUcs4(U"\U0001F600") << 21.0;
    }

    void labelWidthsCountUnicodeScalars()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QCOMPARE(Galaxy::estimateLabelWidth(text), width);
    }

    void hitTesting_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QString>("hit");
        // "One" (size 8.4) at (100, 100), its label far off at (300, 100); "Two" (size 5) at (200, 300) with
        // its label at (100, 113), over One's circle; "Three" and "Four" (size 8.4) at (400, 400) and (420, 400).
        QTest::newRow("label first, even over another node") << QPointF(100, 110) << "Two";
        // "Two" is 12 + 21 = 33 wide, so its label answers up to 16.5 + 3 = 19.5 to the side, the
        // limit included.
        QTest::newRow("a label's half-width plus 3") << QPointF(100 + (12 + 21) / 2.0 + 3, 113) << "Two";
        // At 19.51 the label no longer answers, and One is more than 23 away, so nothing is hit.
        QTest::newRow("just past it") << QPointF(100 + (12 + 21) / 2.0 + 3.01, 113) << "";
        QTest::newRow("12 points above a label's centre") << QPointF(300, 88) << "One";
        // One answers within 8.4 + 8 = 16.4; this point is 16.39 away and the next one 16.5.
        QTest::newRow("a node within its size plus 8") << QPointF(83.61, 100) << "One";
        QTest::newRow("16.5 points from a node of size 8.4") << QPointF(83.5, 100) << "";
        // Size 5 plus 8 would give just 13; the reach is raised to 16, so 15.9 away still hits.
        QTest::newRow("a small node answers within 16") << QPointF(200, 315.9) << "Two";
        QTest::newRow("but not past 16") << QPointF(200, 316.1) << "";
        // 10 from both Three and Four.
        QTest::newRow("equal distance: the earlier node") << QPointF(410, 400) << "Three";
        // Within reach of both, 15 from Three and 5 from Four: distance decides before order does.
        QTest::newRow("the nearer node") << QPointF(415, 400) << "Four";
        QTest::newRow("empty space") << QPointF(600, 50) << "";
    }

    void hitTesting()
    {
        QFETCH(QPointF, point);
        QFETCH(QString, hit);
        GalaxyLayout layout;
        layout.nodes = { node(QStringLiteral("One"), 100, 100, 8.4), node(QStringLiteral("Two"), 200, 300, 5),
            node(QStringLiteral("Three"), 400, 400, 8.4), node(QStringLiteral("Four"), 420, 400, 8.4) };
        // Three and Four get no label, so they can be hit only through their circles.
        layout.labelPositions
            = { { QStringLiteral("One"), QPointF(300, 100) }, { QStringLiteral("Two"), QPointF(100, 113) } };
        QCOMPARE(Galaxy::hitTest(point, layout), hit);
        QCOMPARE(Galaxy::hitTest(point, GalaxyLayout()), QString());
    }

    void spreadAndZoom_data()
    {
        QTest::addColumn<int>("concepts");
        QTest::addColumn<QString>("presses"); // + zoom in, - zoom out, 0 reset
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("canZoomIn");
        QTest::addColumn<bool>("canZoomOut");
        // The number of concepts sets the starting spread: 100 percent at 20, 130 from 21, 170 at
        // 41 and 220 at 81.
        QTest::newRow("20 concepts") << 20 << "" << 100 << true << true;
        QTest::newRow("21 concepts") << 21 << "" << 130 << true << true;
        QTest::newRow("30 concepts") << 30 << "" << 130 << true << true;
        QTest::newRow("41 concepts") << 41 << "" << 170 << true << true;
        QTest::newRow("81 concepts") << 81 << "" << 220 << true << true;
        // 2.2 times a user factor of 1.4 is 3.08, which is held at 3.
        QTest::newRow("85, plus twice: clamped") << 85 << "++" << 300 << false << true;
        // The rows fit steps of 0.2: two presses lead from 1 to 0.6, and a third would give 0.4
        // but stops at 0.5.
        QTest::newRow("10, minus twice") << 10 << "--" << 60 << true << true;
        QTest::newRow("10, minus three times: the floor") << 10 << "---" << 50 << true << false;
        // Five presses bring the user factor to its floor of 0.5, and 2.2 * 0.5 is 110 percent.
        // Zooming out still counts as possible, as that is judged by the combined spread.
        QTest::newRow("100 at the floor of the user factor") << 100 << "-----" << 110 << true << true;
        QTest::newRow("pressing minus there changes nothing") << 100 << "------" << 110 << true << true;
        QTest::newRow("reset returns to the user factor 1") << 30 << "+++0" << 130 << true << true;
        // Twelve steps would lead to 3.4, so the factor stops at 3.
        QTest::newRow("plus never passes 3 for the user factor") << 1 << "++++++++++++" << 300 << false << true;
    }

    void spreadAndZoom()
    {
        QFETCH(int, concepts);
        QFETCH(QString, presses);
        QFETCH(int, percent);
        QFETCH(bool, canZoomIn);
        QFETCH(bool, canZoomOut);
        double user = 1.0;
        // Any press other than plus or minus, in the table the 0, sets the factor back to 1.
        for (const QChar press : presses)
            user = press == u'+' ? Galaxy::spreadZoomedIn(user) : press == u'-' ? Galaxy::spreadZoomedOut(user) : 1.0;
        // The user's factor has limits of its own, apart from those on the combined spread checked
        // below.
        QVERIFY(user >= 0.5 && user <= 3.0);
        // The last argument is the pinch in progress; 1 means there is none.
        const double effective = Galaxy::effectiveSpread(concepts, user, 1.0);
        QCOMPARE(Galaxy::spreadPercent(effective), percent);
        QCOMPARE(Galaxy::canZoomIn(effective), canZoomIn);
        QCOMPARE(Galaxy::canZoomOut(effective), canZoomOut);
    }

    void aPinchSpreadsLiveAndIsKeptWithinTheLimits()
    {
        // 1 for five concepts, times the user's 1, times the live pinch of 2.
        QCOMPARE(Galaxy::spreadPercent(Galaxy::effectiveSpread(5, 1.0, 2.0)), 200);
        // When the pinch ends it is multiplied into the user's factor, and the product is held
        // between 0.5 and 3: a pinch of 10 ends at 3 and one of 0.1 at 0.5.
        QCOMPARE(Galaxy::spreadAfterPinch(1.0, 2.0), 2.0);
        QCOMPARE(Galaxy::spreadAfterPinch(1.0, 10.0), 3.0);
        QCOMPARE(Galaxy::spreadAfterPinch(1.0, 0.1), 0.5);
        QCOMPARE(Galaxy::spreadAfterPinch(2.0, 1.2), 2.4);
    }
};

TUVO_TEST_MAIN(TestGalaxy)
#include "tst_galaxy.moc"
