#include "Models/Concept.h"
#include "Models/Episode.h"
#include "Screens/Knowledge/Timeline.h"
#include "TempDataDirs.h"

#include <QtTest>
#include <memory>

class TestTimeline : public QObject
{
    Q_OBJECT

    std::vector<std::unique_ptr<QObject>> m_owned;
    const QDateTime m_day { QDate(2025, 3, 1), QTime(12, 0), Qt::UTC };

    Episode *episode(int daysLater, const QStringList &concepts)
    {
        auto *made = new Episode(QStringLiteral("ep%1").arg(m_owned.size()), {}, {}, m_day.addDays(daysLater), 60, {});
        made->setAiConcepts(concepts);
        m_owned.emplace_back(made);
        return made;
    }
    Concept *concept_(const QString &name, const QString &cluster, qint64 count)
    {
        auto *made = new Concept(name, cluster, count, {}, {});
        m_owned.emplace_back(made);
        return made;
    }

    static QStringList described(const QList<TimelineDot> &dots)
    {
        QStringList rows;
        for (const TimelineDot &dot : dots)
            rows.append(QStringLiteral("%1 %2 %3 %4").arg(dot.name, dot.cluster).arg(dot.fraction).arg(dot.count));
        return rows;
    }

private Q_SLOTS:
    void cleanup() { m_owned.clear(); }

    void dotsFollowEpisodesAndTheirConceptLists()
    {
        const QList<Concept *> concepts { concept_(QStringLiteral("Sleep"), QStringLiteral("Body"), 3),
            concept_(QStringLiteral("Focus"), QStringLiteral("Mind"), 1),
            concept_(QStringLiteral("Sleep"), QStringLiteral("Mind"), 9) }; // a second "Sleep": the first counts
        // Newest first, as the page hands them over; the middle one is not analysed and widens nothing.
        const QList<Episode *> episodes { episode(10, { QStringLiteral("Sleep"), QStringLiteral("Unknown") }),
            episode(40, {}), episode(5, { QStringLiteral("Focus"), QStringLiteral("Sleep") }),
            episode(0, { QStringLiteral("Sleep") }) };
        const TimelineSpan span = Timeline::span(episodes, m_day.addYears(3));
        QCOMPARE(span.start, m_day);
        QCOMPARE(span.end, m_day.addDays(10));
        QCOMPARE(span.seconds, 10 * 86400.0);
        QCOMPARE(described(Timeline::dots(concepts, episodes, span)),
            (QStringList { QStringLiteral("Sleep Body 1 3"), QStringLiteral("Focus Mind 0.5 1"),
                QStringLiteral("Sleep Body 0.5 3"), QStringLiteral("Sleep Body 0 3") }));
    }

    void withoutAnalysedEpisodesBothEndsAreNow()
    {
        const QDateTime now = m_day.addDays(2);
        const TimelineSpan none = Timeline::span({ episode(0, {}) }, now);
        QCOMPARE(none.start, now);
        QCOMPARE(none.end, now);
        QCOMPARE(none.seconds, 1.0);
        const QList<Episode *> one { episode(0, { QStringLiteral("Sleep") }) };
        const TimelineSpan single = Timeline::span(one, now);
        QCOMPARE(single.seconds, 1.0);
        const QList<TimelineDot> dots
            = Timeline::dots({ concept_(QStringLiteral("Sleep"), QStringLiteral("Body"), 1) }, one, single);
        QCOMPARE(dots.size(), 1);
        QCOMPARE(dots[0].fraction, 0.0);
    }

    void dotsAreSizedByTheConceptsCount()
    {
        QCOMPARE(Timeline::dotDiameter(1), 14.0);
        QCOMPARE(Timeline::dotDiameter(4), 20.0);
        QCOMPARE(Timeline::dotDiameter(5), 22.0);
        QCOMPARE(Timeline::dotDiameter(40), 22.0);
    }

    // Six concepts of one episode in one lane lie side by side around its date, in key order, each in
    // sight; a dot of another lane at that date, and dots far enough apart, stay where they are.
    void dotsOfOnePlaceAreSetSideBySide()
    {
        auto dot = [](const char *cluster, double fraction, qint64 count = 1) {
            return TimelineDot { {}, QString::fromLatin1(cluster), {}, count, fraction };
        };
        QList<TimelineDot> dots;
        for (int i = 0; i < 6; ++i)
            dots.append(dot("Mind", 0.5, i == 2 ? 5 : 1));
        dots.append(dot("Body", 0.5));
        dots.append(dot("Mind", 0.5 + 1.0 / 800)); // one point on: with the pile
        dots.append(dot("Mind", 0.1));
        dots.append(dot("Mind", 0.1 + 3.0 / 800)); // three points on: a place of its own
        const QList<double> shift = Timeline::offsets(dots, 800);
        const double step = Timeline::dotDiameter(5) * 0.75;
        for (int i = 0; i < 6; ++i)
            QCOMPARE(shift[i], (i - 3.0) * step);
        QCOMPARE(shift[7], 3 * step);
        QCOMPARE(shift[6], 0.0);
        QCOMPARE(shift[8], 0.0);
        QCOMPARE(shift[9], 0.0);
        // Left to right on screen is the order the keys walk them.
        const QList<int> order = Timeline::keyOrder(dots, { QStringLiteral("Mind"), QStringLiteral("Body") });
        QList<int> mindAtHalf;
        for (int row : order)
            if (dots[row].cluster == u"Mind" && dots[row].fraction >= 0.5)
                mindAtHalf.append(row);
        for (qsizetype k = 1; k < mindAtHalf.size(); ++k)
            QVERIFY(shift[mindAtHalf[k]] > shift[mindAtHalf[k - 1]]);
        // On a narrow plot the two dots three points apart come within the gap and are set apart too.
        const QList<double> narrow = Timeline::offsets(dots, 100);
        QCOMPARE(narrow[8], -Timeline::dotDiameter(1) * 0.75 / 2);
        QCOMPARE(narrow[9], Timeline::dotDiameter(1) * 0.75 / 2);
    }

    // The dots come newest episode first; the keys go left to right, the upper lane first at one date.
    void keysWalkTheDotsLeftToRightAndDownAtOneDate()
    {
        auto dot = [](const char *cluster, double fraction) {
            return TimelineDot { {}, QString::fromLatin1(cluster), {}, 1, fraction };
        };
        const QList<TimelineDot> dots { dot("Mind", 1), dot("Body", 1), dot("Body", 0.5), dot("Mind", 0),
            dot("Mind", 0.5), dot("Body", 0) };
        const QStringList lanes { QStringLiteral("Mind"), QStringLiteral("Body") };
        QCOMPARE(Timeline::keyOrder(dots, lanes), (QList<int> { 3, 5, 4, 2, 0, 1 }));
        QCOMPARE(Timeline::keyOrder({}, lanes), QList<int>());
    }
};

TUVO_TEST_MAIN(TestTimeline)
#include "tst_timeline.moc"
