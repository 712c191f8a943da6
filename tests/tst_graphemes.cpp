/*
 * Checks how text is divided into user-perceived characters: `split` and `count` against the same
 * expected lists, `prefix` against expected cuts, then `split` against ICU on random text. The
 * table-driven tests get their rows from the `_data` slot of the same name, and Qt Test runs the
 * test once for each row. The random test has no table and compares positions in UTF-16 units
 * instead of strings.
 */
#include "TempDataDirs.h"
#include "Text/Graphemes.h"

#include <QRandomGenerator>
#include <QTest>
#include <memory>
#include <unicode/brkiter.h>

class TestGraphemes : public QObject
{
    Q_OBJECT

private slots:
    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("characters");
        QTest::newRow("empty") << "" << QStringList {};
        QTest::newRow("ASCII") << "ab c" << QStringList { "a", "b", " ", "c" };
        QTest::newRow("CR LF is one") << "a\r\nb" << QStringList { "a", "\r\n", "b" };
        QTest::newRow("combining accent after ASCII")
            << QString::fromUtf8("ae\u0301b") << QStringList { "a", QString::fromUtf8("e\u0301"), "b" };
        // Each regional indicator is a surrogate pair, so this one character is four UTF-16 units
        // long; a cut at a code point would leave half a flag.
        QTest::newRow("flag") << QString::fromUtf8("x\U0001F1EF\U0001F1F5y")
                              << QStringList { "x", QString::fromUtf8("\U0001F1EF\U0001F1F5"), "y" };
        QTest::newRow("skin tone") << QString::fromUtf8("\U0001F44D\U0001F3FD!")
                                   << QStringList { QString::fromUtf8("\U0001F44D\U0001F3FD"), "!" };
        QTest::newRow("Chinese") << "播客。" << QStringList { "播", "客", "。" };
        QTest::newRow("Hangul jamo") << QString::fromUtf8("\u1100\u1161a")
                                     << QStringList { QString::fromUtf8("\u1100\u1161"), "a" };
    }

    void split()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, characters);
        QStringList actual;
        // The pieces come as views, so each is copied into a string to compare with the expected
        // list.
        for (QStringView c : Graphemes::split(text))
            actual << c.toString();
        QCOMPARE(actual, characters);
        QCOMPARE(Graphemes::count(text), characters.size());
    }

    void prefix_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("none") << "abc" << 0 << "";
        QTest::newRow("ASCII") << "abcdef" << 3 << "abc";
        QTest::newRow("all of a shorter text") << "ab" << 5 << "ab";
        QTest::newRow("exactly all") << "ab" << 2 << "ab";
        // `n` counts characters, not UTF-16 units: 2 here gives three units, "a", "e" and the
        // accent.
        QTest::newRow("keeps a cluster whole") << QString::fromUtf8("ae\u0301b") << 2 << QString::fromUtf8("ae\u0301");
        QTest::newRow("keeps CR LF whole") << "a\r\nb" << 2 << "a\r\n";
        QTest::newRow("flag") << QString::fromUtf8("\U0001F1EF\U0001F1F5x") << 1
                              << QString::fromUtf8("\U0001F1EF\U0001F1F5");
    }

    void prefix()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, prefix);
        // The longer text is tried only where `n` falls short of the count: "ab" with 5 would
        // rightly take three of the added letters.
        QCOMPARE(Graphemes::prefix(text, n), prefix);
        // Whatever follows the cut changes nothing.
        if (n < Graphemes::count(text))
            QCOMPARE(Graphemes::prefix(text + QString(100'000, u'x'), n), prefix);
    }

    void agreesWithIcuOnMixedText()
    {
        // ASCII mixed with marks, CR LF, CJK and surrogate pairs, so the ASCII shortcut meets every kind
        // of neighbour. ICU's own walk over the whole text is the reference.
        const QStringList alphabet { "a", "Z", " ", ".", "\r", "\n", QString::fromUtf8("\u0301"),
            QString::fromUtf8("\u200D"), "中", QString::fromUtf8("\U0001F600"), QString::fromUtf8("\U0001F1EF"),
            QString::fromUtf8("\u0915\u094D") };
        // ICU calls do nothing if the status passed in already holds a failure, so it must start
        // as success.
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> reference(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        QVERIFY(U_SUCCESS(status));
        // The fixed seed gives the same texts on every run, so a failure can be repeated.
        QRandomGenerator random(42);
        for (int round = 0; round < 300; ++round) {
            QString text;
            // The upper bound is excluded: 1 to 29 pieces, never an empty text, which the table
            // above covers.
            const int length = int(random.bounded(1, 30));
            for (int i = 0; i < length; ++i)
                text += alphabet.at(int(random.bounded(alphabet.size())));
            QList<qsizetype> expected;
            // The iterator walks this string without owning it, so it must stay alive and
            // unchanged until the loop below ends.
            const icu::UnicodeString copy(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
            reference->setText(copy);
            // Moves to offset 0, which is not recorded; `next` then gives the end of each
            // character, so "a\r\nb" yields 1, 3, 4.
            reference->first();
            for (int32_t at = reference->next(); at != icu::BreakIterator::DONE; at = reference->next())
                expected << at;
            // Summing the lengths turns the pieces into end offsets like ICU's: 1, 2, 1 becomes 1,
            // 3, 4.
            QList<qsizetype> actual;
            qsizetype end = 0;
            for (QStringView c : Graphemes::split(text))
                actual << (end += c.size());
            // Percent-encoding keeps line breaks, joiners and lone marks readable in the failure
            // message.
            QVERIFY2(actual == expected, qPrintable(text.toUtf8().toPercentEncoding()));
        }
    }
};

TUVO_TEST_MAIN(TestGraphemes)
#include "tst_graphemes.moc"
