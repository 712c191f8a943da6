/*
 * Drives the concept map, the knowledge summary and the timeline from a real AppStore fixture and
 * checks that they follow what is saved. Data goes into the ModelContext, a save publishes it,
 * ConceptsModel and EpisodesModel pick it up, and the screen models recompute from those. Updates
 * after a save are awaited with QTRY macros, while zooming is checked at once.
 */
#include "AppStoreFixture.h"
#include "ListModels/ConceptsModel.h"
#include "ListModels/EpisodesModel.h"
#include "Models/Concept.h"
#include "Models/Episode.h"
#include "Screens/Knowledge/GalaxyModel.h"
#include "Screens/Knowledge/KnowledgeSummary.h"
#include "Screens/Knowledge/TimelineModel.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

class TestKnowledgeModels : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppStoreFixture> m_app;
    ModelContext *ctx() { return m_app->context.get(); }

    void addConcepts(int n, const QString &cluster = QStringLiteral("Mind"))
    {
        // The number grows with i, so the names within one call differ; the map looks rows up by
        // name.
        for (int i = 0; i < n; ++i)
            ctx()->insert(new Concept(QStringLiteral("%1 %2").arg(cluster).arg(ctx()->count<Concept>() + i), cluster, 1,
                { QStringLiteral("e1") }, {}));
        ctx()->save();
    }

private Q_SLOTS:
    void init() { m_app = std::make_unique<AppStoreFixture>(); }
    // Runs after the test function has returned, so the models on its stack are gone before the
    // context they were given.
    void cleanup() { m_app.reset(); }

    void theMapFollowsTheLibraryAndTheSpread()
    {
        addConcepts(20);
        ConceptsModel concepts;
        concepts.setContext(ctx());
        GalaxyModel map;
        // Checks the model's signals and indexes against Qt's rules on each change, so a wrong
        // insert or move fails here too.
        QAbstractItemModelTester tester(&map);
        map.setViewWidth(800);
        map.setConcepts(&concepts);
        QCOMPARE(map.rowCount(), 20);
        QCOMPARE(map.percent(), 100);
        QCOMPARE(map.canvasWidth(), 800.0);
        QCOMPARE(map.canvasHeight(), 460.0);

        // A spread below 1 never makes the canvas smaller than the view; above, nodes move in place.
        QSignalSpy resets(&map, &QAbstractItemModel::modelReset);
        QSignalSpy moved(&map, &QAbstractItemModel::dataChanged);
        // From 100% one step out gives 80%, which would be 640 wide; the view's 800 is the floor.
        map.zoomOut();
        QCOMPARE(map.percent(), 80);
        QCOMPARE(map.canvasWidth(), 800.0);
        QCOMPARE(moved.size(), 0); // the same canvas: the cached layout stands
        map.zoomIn();
        map.zoomIn();
        // Two steps in go from 80% through 100% to 120%: 800 × 1.2 = 960 and 460 × 1.2 = 552. The
        // step back to 100% leaves the canvas at 800, so a single dataChanged is counted.
        QCOMPARE(map.canvasWidth(), 960.0);
        QCOMPARE(map.canvasHeight(), 552.0);
        QCOMPARE(moved.size(), 1);
        map.pinch(2);
        QCOMPARE(map.percent(), 240);
        // Ending the pinch folds its factor into the user's spread, 1.2 × 2 = 2.4, and must not
        // apply it twice: the percentage stays at 240.
        map.endPinch(2);
        QCOMPARE(map.userSpread(), 2.4);
        QCOMPARE(map.percent(), 240);
        map.resetSpread();
        QCOMPARE(map.percent(), 100);
        QCOMPARE(resets.size(), 0);

        // The 21st concept opens the map wider; a changed count moves only what it changes.
        addConcepts(1, QStringLiteral("Body"));
        QTRY_COMPARE(map.rowCount(), 21);
        QCOMPARE(map.percent(), 130);
        // One halo for each cluster, Mind and Body.
        QCOMPARE(map.halos().size(), 2);
        Concept *first = static_cast<Concept *>(concepts.get(0));
        const double sizeBefore = map.data(map.index(map.rowOf(first->name())), GalaxyModel::SizeRole).toDouble();
        first->setCount(6);
        ctx()->save();
        // The row is looked up by name on every try, since the update arrives after the save and
        // may reorder rows.
        QTRY_VERIFY(
            qFuzzyCompare(map.data(map.index(map.rowOf(first->name())), GalaxyModel::SizeRole).toDouble(), 15.4));
        QVERIFY(sizeBefore < 15.4);

        const QModelIndex row = map.index(0);
        const QString hit
            = map.hitTest(row.data(GalaxyModel::NodeXRole).toDouble(), row.data(GalaxyModel::NodeYRole).toDouble());
        QCOMPARE(hit, map.nameAt(0));
        QCOMPARE(map.hitTest(-100, -100), QString());
    }

    void summaryAndTimelineFollowSaves()
    {
        Show *show = m_app->addShow(QStringLiteral("show_s"));
        const QDateTime day(QDate(2025, 1, 10), QTime(9, 0), Qt::UTC);
        Episode *a
            = m_app->addEpisode(show, QStringLiteral("a"), 600, QStringLiteral("https://audio.example/a.mp3"), day);
        Episode *b = m_app->addEpisode(
            show, QStringLiteral("b"), 600, QStringLiteral("https://audio.example/b.mp3"), day.addDays(4));
        a->setAiConcepts({ QStringLiteral("Sleep"), QStringLiteral("Perception") });
        b->setAiConcepts({ QStringLiteral("Sleep") });
        b->setTranscribed(true);
        ctx()->save();
        m_app->store->rebuildConcepts();

        ConceptsModel concepts;
        concepts.setContext(ctx());
        EpisodesModel episodes;
        episodes.setContext(ctx());
        KnowledgeSummary summary;
        summary.setLanguage(QStringLiteral("en"));
        summary.setConcepts(&concepts);
        TimelineModel timeline;
        QAbstractItemModelTester tester(&timeline);
        timeline.setConcepts(&concepts);
        timeline.setEpisodes(&episodes);
        timeline.setClusters({ QStringLiteral("Body") });
        // Sleep lands in Body and Perception in Mind, though the timeline is given Body alone.
        QTRY_COMPARE(summary.visibleClusters(), (QStringList { QStringLiteral("Mind"), QStringLiteral("Body") }));
        QCOMPARE(summary.transcribedCount(), 1);
        QCOMPARE(summary.insights().size(), 2); // Sleep recurs and is the first to connect; Editorial is a gap
        QCOMPARE(summary.insights().at(0).toMap().value(QStringLiteral("concept")).toString(), QStringLiteral("Sleep"));
        // Only the lanes given are shown: two Sleep dots in Body, none for Perception (Mind).
        QTRY_COMPARE(timeline.rowCount(), 2);
        QCOMPARE(timeline.start(), day);
        QCOMPARE(timeline.end(), day.addDays(4));
        // Row 0 sits at the far end of the four-day span, so the later episode comes first.
        QCOMPARE(timeline.data(timeline.index(0), TimelineModel::FractionRole).toDouble(), 1.0);
        QCOMPARE(timeline.data(timeline.index(1), TimelineModel::LaneRole).toInt(), 0);
        QCOMPARE(timeline.data(timeline.index(1), TimelineModel::DiameterRole).toDouble(), 16.0);

        a->setTranscribed(true);
        a->setAiConcepts({ QStringLiteral("Perception") });
        ctx()->save();
        m_app->store->rebuildConcepts();
        QTRY_COMPARE(summary.transcribedCount(), 2);
        QCOMPARE(summary.highlightCount(), 0);
        m_app->store->saveHighlight(a, 12, QStringLiteral("A line worth keeping."));
        QTRY_COMPARE(summary.highlightCount(), 1);
        // Sleep is now left in b alone, so one of the two Body dots goes.
        QTRY_COMPARE(timeline.rowCount(), 1);
        summary.setLanguage(QStringLiteral("zh-Hans"));
        // With Sleep in a single episode nothing recurs any more, so the gap moves to the front,
        // labelled in Chinese.
        QTRY_COMPARE(
            summary.insights().at(0).toMap().value(QStringLiteral("tagLabel")).toString(), QStringLiteral("缺口"));
    }
};

TUVO_TEST_MAIN(TestKnowledgeModels)
#include "tst_knowledgemodels.moc"
