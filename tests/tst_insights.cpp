/*
 * Checks which insights are made from a list of concepts, in what order, and how they are worded
 * in each language. Each row describes its concepts as Specs, make() turns them into Concept
 * objects that the fixture owns, and shown() flattens the insights to strings for comparison. The
 * rows together give the rules: a recurring idea by mentions, a connection by episodes, and a gap
 * for the first cluster without a concept.
 */
#include "Models/Concept.h"
#include "Screens/Knowledge/Insights.h"
#include "TempDataDirs.h"

#include <QtTest>
#include <memory>

namespace {

// A concept of `count` mentions by that many distinct episodes.
struct Spec
{
    QString name;
    QString cluster;
    qint64 count;
    int episodes;
};

} // namespace

// The macro must stand at global scope. It lets rows carry Specs through QVariant.
Q_DECLARE_METATYPE(Spec)

class TestInsights : public QObject
{
    Q_OBJECT

    std::vector<std::unique_ptr<Concept>> m_owned;

    // The returned pointers belong to m_owned and stay valid until the next call, which clears it.
    QList<Concept *> make(const QList<Spec> &specs)
    {
        m_owned.clear();
        QList<Concept *> concepts;
        for (const Spec &spec : specs) {
            QStringList ids;
            // Numbering restarts at ep0 for each concept. The number of ids is independent of the
            // mention count, so a row can tell the two apart.
            for (int i = 0; i < spec.episodes; ++i)
                ids.append(QStringLiteral("ep%1").arg(i));
            m_owned.push_back(std::make_unique<Concept>(spec.name, spec.cluster, spec.count, ids, QDateTime()));
            concepts.append(m_owned.back().get());
        }
        return concepts;
    }

    // Joins tag, text and concept name with bars; a gap has no concept, so its row ends in a bar.
    static QStringList shown(const QList<Insight> &insights)
    {
        QStringList rows;
        for (const Insight &insight : insights)
            rows.append(insight.tagLabel + u'|' + insight.text + u'|' + insight.conceptName);
        return rows;
    }

private Q_SLOTS:
    void english_data()
    {
        QTest::addColumn<QList<Spec>>("concepts");
        QTest::addColumn<QStringList>("insights");
        const QString gapEditorial
            = QStringLiteral("GAP|Nothing in your Editorial cluster yet. Try transcribing an episode that fits.|");
        QTest::newRow("no concepts, not even a gap") << QList<Spec> {} << QStringList {};
        // A single mention is not recurring and a single episode connects nothing, which leaves
        // the gap.
        QTest::newRow("one concept heard once: only the gap")
            << QList<Spec> { { "Sleep", "Body", 1, 1 } } << QStringList { gapEditorial };
        // Editorial is covered by Essays, so the search moves on to Mind, though Body and Craft
        // are missing too.
        QTest::newRow("the gap is the first cluster missing")
            << QList<Spec> { { "Essays", "Editorial", 1, 1 }, { "Flow", "Other", 1, 1 } }
            << QStringList { QStringLiteral(
                   "GAP|Nothing in your Mind cluster yet. Try transcribing an episode that fits.|") };
        // All four clusters are covered, so no gap follows. Focus and Sleep tie at 3, and the
        // earlier one wins.
        QTest::newRow("equal counts: the first in the library's order recurs")
            << QList<Spec> { { "Focus", "Mind", 3, 1 }, { "Sleep", "Body", 3, 1 }, { "Editing", "Editorial", 1, 1 },
                   { "Mixing", "Craft", 1, 1 } }
            << QStringList { QStringLiteral(
                   "RECURRING|\"Focus\" appears in 1 episode — your most-discussed idea right now.|Focus") };
        // Sleep wins with 5 mentions, but its sentence gives its 3 episodes. Mixing has one
        // mention and still connects, as it has 2 episodes.
        QTest::newRow("recurring speaks of distinct episodes, connection follows")
            << QList<Spec> { { "Mixing", "Craft", 1, 2 }, { "Sleep", "Body", 5, 3 }, { "Focus", "Mind", 2, 1 },
                   { "Editing", "Editorial", 1, 1 } }
            << QStringList {
                   QStringLiteral(
                       "RECURRING|\"Sleep\" appears in 3 episodes — your most-discussed idea right now.|Sleep"),
                   QStringLiteral("CONNECTION|Mixing surfaces across multiple shows — worth pulling them together "
                                  "for a draft.|Mixing"),
               };
        // The connection looks at the first concept with two episodes, here Sleep, and gives up
        // because Sleep already recurs. Focus would qualify but is not tried.
        QTest::newRow("the first connecting concept recurs: no connection, no later one either")
            << QList<Spec> { { "Sleep", "Body", 4, 2 }, { "Focus", "Mind", 2, 2 }, { "Editing", "Editorial", 1, 1 },
                   { "Mixing", "Craft", 1, 1 } }
            << QStringList { QStringLiteral(
                   "RECURRING|\"Sleep\" appears in 2 episodes — your most-discussed idea right now.|Sleep") };
        // Flow has the most episodes, 9, yet is passed over for Essays.
        QTest::newRow("an Other concept never connects, and Other is never a gap")
            << QList<Spec> { { "Flow", "Other", 1, 9 }, { "Essays", "Editorial", 1, 2 }, { "Focus", "Mind", 1, 1 },
                   { "Sleep", "Body", 1, 1 }, { "Mixing", "Craft", 1, 1 } }
            << QStringList { QStringLiteral("CONNECTION|Essays surfaces across multiple shows — worth pulling them "
                                            "together for a draft.|Essays") };
        QTest::newRow("a concept counted twice in one episode")
            << QList<Spec> { { "Sleep", "Body", 2, 1 } }
            << QStringList {
                   QStringLiteral(
                       "RECURRING|\"Sleep\" appears in 1 episode — your most-discussed idea right now.|Sleep"),
                   gapEditorial,
               };
    }

    void english()
    {
        QFETCH(QList<Spec>, concepts);
        QFETCH(QStringList, insights);
        const QList<Insight> made = Insights::generate(make(concepts), AppLanguage::En);
        QCOMPARE(shown(made), insights);
        // The id is built from tag and concept name, for example "RECURRING:Sleep", and is "GAP:"
        // for a gap.
        for (const Insight &insight : made)
            QCOMPARE(insight.id(), insight.tagLabel + u':' + insight.conceptName);
    }

    void simplifiedChineseWritesChineseSentences()
    {
        // Sleep recurs with 3 mentions, Focus is the first with two episodes, and no concept is in
        // Editorial, so all three kinds appear.
        const QList<Concept *> concepts
            = make({ { "Focus", "Mind", 1, 2 }, { "Sleep", "Body", 3, 2 }, { "Mixing", "Craft", 1, 1 } });
        QCOMPARE(shown(Insights::generate(concepts, AppLanguage::ZhHans)),
            (QStringList {
                QStringLiteral("复现|「Sleep」在 2 集里反复出现 —— 这是你目前最常听到的概念。|Sleep"),
                QStringLiteral("连结|「Focus」横跨多个节目 —— 值得把它们串起来写一篇草稿。|Focus"),
                QStringLiteral("缺口|你的「编辑」分组还是空的。试试转录一集合适的节目。|"),
            }));
        // Automatic on a Chinese system: the tags follow the system, the sentences stay English.
        const QList<Insight> automatic = Insights::generate(concepts, AppLanguage::Auto, QLocale(QLocale::Chinese));
        // The size is checked first because the lines below index the third insight, the gap.
        QCOMPARE(automatic.size(), 3);
        QCOMPARE(automatic[2].tagLabel, QStringLiteral("缺口"));
        QCOMPARE(automatic[2].text,
            QStringLiteral("Nothing in your Editorial cluster yet. Try transcribing an episode that fits."));
    }
};

TUVO_TEST_MAIN(TestInsights)
#include "tst_insights.moc"
