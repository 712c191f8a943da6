/*
 * Pins down how time stamps in a description become chapters, and how the results are cached.
 * Tables of rows drive computeChapters() and cleanTitle() directly, so the rules for stamps and
 * titles are checked apart from the cache. The cache tests go through chapters(), whose entries
 * outlive a single test; those that rely on exact contents call resetCache() first. The last tests
 * let many threads race for that cache and read the same results from QML.
 */
#include "Text/ChapterParser.h"
#include "TempDataDirs.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QtConcurrent>
#include <cmath>
#include <limits>

using Chapters = QList<Chapter>;

namespace {

// The cache empties itself when full; filling it with fresh keys until that happens leaves a known
// state of one entry.
void resetCache()
{
    // The counter outlives the call, so no reset key comes twice in a run; a key still held would
    // be a hit and add nothing.
    static int fresh = 0;
    // The body runs before the size is checked, so a cache that already holds one entry is filled
    // and emptied too. The entry left is then the newest reset key, not one from an earlier test.
    do {
        ChapterParser::chapters(QStringLiteral("reset %1").arg(++fresh), 0);
    } while (ChapterParser::cacheSize() != 1);
}

// The default x is neither a separator nor a mark that cuts, so only the length rules can change
// such a title.
QString titleOf(int length, QChar c = u'x')
{
    return QString(length, c);
}

} // namespace

// Qt Test runs each slot ending in _data first and then calls the slot it is named after once per
// row.
class TestChapterParser : public QObject
{
    Q_OBJECT

private slots:
    void computeChapters_data()
    {
        QTest::addColumn<QString>("description");
        // Values streamed into a row must have exactly the column's type, hence 600.0 and not 600.
        QTest::addColumn<double>("duration");
        QTest::addColumn<Chapters>("chapters");
        // 05:30 is 5 * 60 + 30 = 330 s. A title runs from its stamp to the next one, or to the end
        // of the text.
        QTest::newRow("two stamps") << "00:00 Intro 05:30 Main part" << 600.0
                                    << Chapters { { 0, "Intro" }, { 330, "Main part" } };
        QTest::newRow("one stamp is no list") << "00:00 Intro only" << 600.0 << Chapters {};
        QTest::newRow("no stamps") << "Just words." << 600.0 << Chapters {};
        // 1:02:03 is 3600 + 2 * 60 + 3 = 3723 s.
        QTest::newRow("hours") << "0:00 Start\n1:02:03 Later" << 0.0 << Chapters { { 0, "Start" }, { 3723, "Later" } };
        QTest::newRow("fullwidth colon") << "00：00 开场 05：30 正题" << 600.0
                                         << Chapters { { 0, "开场" }, { 330, "正题" } };
        // A stamp must be later than the last one taken: 05:00 (300 s) comes after 10:00 (600 s),
        // so it stays plain text, and 20:00 is then compared with 600.
        QTest::newRow("going back in time stays in the title")
            << "00:00 A one 10:00 B two 05:00 C three 20:00 D four" << 0.0
            << Chapters { { 0, "A one" }, { 600, "B two 05:00 C three" }, { 1200, "D four" } };
        // Later means strictly later; an equal time starts no chapter either.
        QTest::newRow("repeated stamp is dropped")
            << "00:00 A one 00:00 again 01:00 B two" << 0.0 << Chapters { { 0, "A one 00:00 again" }, { 60, "B two" } };
        // Text in front of the first stamp taken belongs to no chapter, so "part1:30 no" is lost.
        QTest::newRow("glued to a word") << "part1:30 no 00:00 A one 02:00 B two" << 0.0
                                         << Chapters { { 0, "A one" }, { 120, "B two" } };
        QTest::newRow("followed by a letter") << "00:00 A one 02:00x B two 03:00 C three" << 0.0
                                              << Chapters { { 0, "A one 02:00x B two" }, { 180, "C three" } };
        QTest::newRow("fullwidth digits do not read") << "00:00 A one １２:３０ wide 20:00 B two" << 0.0
                                                      << Chapters { { 0, "A one １２:３０ wide" }, { 1200, "B two" } };
        // The limit is the duration plus 60 s and includes its end: 11:00 is 660 s, exactly 600 +
        // 60.
        QTest::newRow("within a minute past the end")
            << "00:00 A one 11:00 B two" << 600.0 << Chapters { { 0, "A one" }, { 660, "B two" } };
        // 661 s is over the limit of 660. That leaves one stamp, and one stamp is no list, so the
        // first chapter goes as well.
        QTest::newRow("past the end plus a minute") << "00:00 A one 11:01 B two" << 600.0 << Chapters {};
        QTest::newRow("no duration filters nothing")
            << "00:00 A one 11:01 B two" << 0.0 << Chapters { { 0, "A one" }, { 661, "B two" } };
        // Brackets count as delimiters in front of a stamp, but titles keep them.
        QTest::newRow("delimiters around stamps")
            << "(00:00) Intro, [05:00] Talk; 【10:00】 Outro" << 0.0
            << Chapters { { 0, ") Intro, [" }, { 300, "] Talk; 【" }, { 600, "】 Outro" } };
        // The two ends are cleaned differently: a dash goes in front of a title but stays behind
        // it, while closing exclamation marks go.
        QTest::newRow("separators are cleaned")
            << "00:00 - Intro — 05:00 · | Talk!!" << 0.0 << Chapters { { 0, "Intro —" }, { 300, "Talk" } };
        // The minimum of two counts stamps, not finished chapters, so a list of one chapter can
        // come out here.
        QTest::newRow("one-character title gives no chapter")
            << "00:00 A 05:00 Real title" << 0.0 << Chapters { { 300, "Real title" } };
        QTest::newRow("empty span gives no chapter")
            << "00:00 05:00 Talk 06:00 End" << 0.0 << Chapters { { 300, "Talk" }, { 360, "End" } };
        // The stripped tags must leave a gap between "Intro" and 01:00, or the stamp would be
        // glued to a word and not be read.
        QTest::newRow("HTML is stripped")
            << "<p>00:00 Intro</p><p>01:00 Q&amp;A</p>" << 0.0 << Chapters { { 0, "Intro" }, { 60, "Q&A" } };
        // Neither part is held below 60: 75 * 60 + 90 = 4590 s.
        QTest::newRow("minutes above 59 are taken")
            << "0:00 A one 75:90 B two" << 0.0 << Chapters { { 0, "A one" }, { 4590, "B two" } };
        // The raw title has 79 + 4 = 83 characters. Cut to 80 it ends in the space, which is then
        // trimmed, leaving 79.
        QTest::newRow("long title without a mark")
            << "00:00 " + titleOf(79) + " ,yy 01:00 Next" << 0.0 << Chapters { { 0, titleOf(79) }, { 60, "Next" } };
        QTest::newRow("exactly 80 characters pass")
            << "00:00 " + titleOf(80) + " 01:00 Next" << 0.0 << Chapters { { 0, titleOf(80) }, { 60, "Next" } };
        // 80 is the length that triggers a cut, not the longest result: the cut falls at the
        // exclamation mark, and the 90 characters before it stay.
        QTest::newRow("long title cut after the 80th")
            << "00:00 " + titleOf(90) + "! more 01:00 Next" << 0.0 << Chapters { { 0, titleOf(90) }, { 60, "Next" } };
        // The cut at the mark leaves only "x", and a title of one character gives no chapter.
        QTest::newRow("long title cut near the start")
            << "00:00 x! " + titleOf(90) + " 01:00 Next" << 0.0 << Chapters { { 60, "Next" } };
        // Each letter is two UTF-16 units, so QString::size() is 160 here; the limit has to count
        // whole characters as a reader sees them.
        QTest::newRow("80 accented letters pass") << "00:00 " + QString::fromUtf8("e\u0301").repeated(80)
                + " 01:00 Next" << 0.0 << Chapters { { 0, QString::fromUtf8("e\u0301").repeated(80) }, { 60, "Next" } };
    }

    void computeChapters()
    {
        QFETCH(QString, description);
        QFETCH(double, duration);
        QFETCH(Chapters, chapters);
        QCOMPARE(ChapterParser::computeChapters(description, duration), chapters);
    }

    void cleanTitle_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("title"); // null: none
        QTest::newRow("plain") << " Intro "
                               << "Intro";
        QTest::newRow("leading separators and spaces") << " - · Intro"
                                                       << "Intro";
        QTest::newRow("trailing marks") << "Intro.!? ，"
                                        << "Intro";
        QTest::newRow("one character left") << " - x" << QString();
        QTest::newRow("only separators") << " -|- " << QString();
        QTest::newRow("two characters") << "ab"
                                        << "ab";
        // The first 80 of the 86 characters end in a space and a full stop. Trimming runs again
        // after the cut, which leaves 78.
        QTest::newRow("over 80, no mark, trailing separators") << titleOf(78) + " ..,,yyy" << titleOf(78);
        // The fullwidth question mark cuts like the plain exclamation mark, here after 85
        // characters.
        QTest::newRow("over 80, fullwidth mark") << titleOf(85) + "？rest" << titleOf(85);
        // With no cutting mark the title ends at the 80th character: 50 + 1 + 29.
        QTest::newRow("over 80, full stop does not cut")
            << titleOf(50) + "." + titleOf(40) << titleOf(50) + "." + titleOf(29);
    }

    void cleanTitle()
    {
        QFETCH(QString, raw);
        QFETCH(QString, title);
        const std::optional<QString> cleaned = ChapterParser::cleanTitle(raw);
        // A null string in the table stands for no title, which differs from an empty one;
        // isNull() tells them apart where isEmpty() would not.
        QCOMPARE(cleaned.has_value(), !title.isNull());
        if (cleaned)
            QCOMPARE(*cleaned, title);
    }

    void cacheKeepsResults()
    {
        resetCache();
        // A default QString is null, the one on the next line is empty but not null; both must
        // take the early way out.
        QCOMPARE(ChapterParser::chapters(QString(), 100), Chapters {});
        QCOMPARE(ChapterParser::chapters(QLatin1String(""), 100), Chapters {});
        QCOMPARE(ChapterParser::cacheSize(), 1); // absent and empty descriptions store nothing

        const QString single = QStringLiteral("00:00 Only one stamp");
        QCOMPARE(ChapterParser::chapters(single, 100), Chapters {});
        QVERIFY(ChapterParser::isCached(single, 100)); // empty results are cached too

        const QString two = QStringLiteral("00:00 Intro 05:30 Main part");
        const Chapters expected { { 0, "Intro" }, { 330, "Main part" } };
        QCOMPARE(ChapterParser::chapters(two, 600.2), expected);
        QVERIFY(ChapterParser::isCached(two, 600.9)); // both truncate to 600
        QCOMPARE(ChapterParser::chapters(two, 600.9), expected);
        // One entry left by the reset, one for the single stamp and one for both durations of the
        // other text.
        QCOMPARE(ChapterParser::cacheSize(), 3);
        QVERIFY(!ChapterParser::isCached(two, 601));
    }

    void cacheKeyOfOddDurations_data()
    {
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("sameKeyAs");
        // Rounding down would give -1 here and -13 in the next row, and so a different key.
        QTest::newRow("negative truncates toward zero") << -0.5 << 0.0;
        QTest::newRow("negative whole seconds") << -12.7 << -12.0;
        // Converting NaN or a value outside the integer's range is undefined in C++, so the key
        // needs a defined result for these: NaN shares the key of 0, an infinity that of a huge
        // finite value.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 1e300;
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << -1e300;
    }

    void cacheKeyOfOddDurations()
    {
        QFETCH(double, duration);
        QFETCH(double, sameKeyAs);
        resetCache();
        // The stamp at 99:00 (5940 s) is there to show a filter: were -12.7 taken as a real
        // length, the limit would be about 47 s and the stamp would go.
        const QString description = QStringLiteral("00:00 Intro 99:00 Late part");
        const Chapters chapters = ChapterParser::chapters(description, duration);
        QCOMPARE(chapters.size(), 2); // none of these durations filters a stamp
        QVERIFY(ChapterParser::isCached(description, sameKeyAs));
        QCOMPARE(ChapterParser::chapters(description, sameKeyAs), chapters);
    }

    void fullCacheEmpties()
    {
        resetCache();
        // The reset left one entry, so counting from 1 adds cacheLimit - 1 more and fills the
        // cache exactly, without emptying it.
        for (int i = 1; i < ChapterParser::cacheLimit; ++i)
            ChapterParser::chapters(QStringLiteral("fill %1").arg(i), 0);
        QCOMPARE(ChapterParser::cacheSize(), ChapterParser::cacheLimit);

        // A hit never empties it.
        ChapterParser::chapters(QStringLiteral("fill 1"), 0);
        QCOMPARE(ChapterParser::cacheSize(), ChapterParser::cacheLimit);

        const QString fresh = QStringLiteral("00:00 Intro 05:30 Main part");
        // The first new key beyond the limit drops all the old entries and is then stored itself,
        // hence a size of 1.
        QCOMPARE(ChapterParser::chapters(fresh, 600).size(), 2);
        QCOMPARE(ChapterParser::cacheSize(), 1);
        QVERIFY(ChapterParser::isCached(fresh, 600));
        QVERIFY(!ChapterParser::isCached(QStringLiteral("fill 1"), 0));
    }

    void concurrentCallers()
    {
        // More distinct keys than the cache holds, asked for over and over from a pool of threads, so
        // that hits, misses on one key by two threads and the emptying all race each other.
        QList<std::pair<QString, double>> requests;
        for (int round = 0; round < 40; ++round) {
            for (int i = 0; i < 100; ++i) {
                // arg(i) replaces both %1, then the second arg() fills %2. For i = 37 the text is
                // "00:00 Intro 37 07:30 Part 37 1:00:00 End" with 3637 s, so the chapters start at
                // 0, 450 and 3600.
                requests.append(
                    { QStringLiteral("00:00 Intro %1 0%2:30 Part %1 1:00:00 End").arg(i).arg(i % 10), 3600.0 + i });
            }
        }
        // blockingMapped() returns once all calls are done and keeps the order of its input, so
        // result i belongs to request i.
        const QList<Chapters> results = QtConcurrent::blockingMapped(
            requests, [](const std::pair<QString, double> &r) { return ChapterParser::chapters(r.first, r.second); });
        QCOMPARE(results.size(), requests.size());
        for (qsizetype i = 0; i < requests.size(); ++i) {
            const Chapters expected = ChapterParser::computeChapters(requests.at(i).first, requests.at(i).second);
            // Without this check, two equally empty lists would pass the comparison below.
            QCOMPARE(expected.size(), 3);
            QCOMPARE(results.at(i), expected);
        }
        // The final size depends on how the threads interleave, so only its bounds can be checked.
        QVERIFY(ChapterParser::cacheSize() <= ChapterParser::cacheLimit);
        QVERIFY(ChapterParser::cacheSize() >= 1);
    }

    void fromQml()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(TUVO_QML_IMPORT_DIR));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import Tuvo
            QtObject {
                property var found: ChapterParser.chapters("00:00 Intro 05:30 Main part", 600)
                property int count: found.length
                property string secondTitle: found[1].title
                property real secondTime: found[1].t
            })",
            QUrl());
        // create() hands the object to its caller. Being declared after the engine, the pointer
        // deletes it before the engine goes.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("count").toInt(), 2);
        QCOMPARE(object->property("secondTitle").toString(), QStringLiteral("Main part"));
        QCOMPARE(object->property("secondTime").toDouble(), 330.0);
    }
};

TUVO_TEST_MAIN(TestChapterParser)
#include "tst_chapterparser.moc"
