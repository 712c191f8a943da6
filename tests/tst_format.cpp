#include "FakeClock.h"
#include "TempDataDirs.h"
#include "Text/Format.h"

#include <QTest>
#include <cmath>
#include <limits>

class TestFormat : public QObject
{
    Q_OBJECT

private slots:
    void dur_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("label");
        QTest::newRow("zero") << 0.0 << "—";
        QTest::newRow("negative") << -5.0 << "—";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "—";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "—";
        QTest::newRow("half a second") << 0.5 << "0m";
        QTest::newRow("29 s") << 29.0 << "0m";
        QTest::newRow("30 s rounds up") << 30.0 << "1m";
        QTest::newRow("3569 s") << 3569.0 << "59m";
        QTest::newRow("3570 s stays in minutes") << 3570.0 << "60m";
        QTest::newRow("one hour") << 3600.0 << "1h 0m";
        QTest::newRow("3725 s") << 3725.0 << "1h 2m";
        QTest::newRow("5400 s") << 5400.0 << "1h 30m";
        QTest::newRow("7170 s carries into the hour") << 7170.0 << "2h 0m";
        QTest::newRow("2^63 s") << 0x1p63 << "2562047788015215h 30m";
        QTest::newRow("huge") << 1e300 << "2562047788015215h 30m";
    }

    void dur()
    {
        QFETCH(double, seconds);
        QFETCH(QString, label);
        QCOMPARE(Fmt::dur(seconds), label);
    }

    void time_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("label");
        QTest::newRow("negative") << -1.0 << "0:00";
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << "0:00";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "0:00";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "0:00";
        QTest::newRow("zero") << 0.0 << "0:00";
        QTest::newRow("5 s") << 5.0 << "0:05";
        QTest::newRow("59.9 s truncates") << 59.9 << "0:59";
        QTest::newRow("600 s") << 600.0 << "10:00";
        QTest::newRow("3599 s") << 3599.0 << "59:59";
        QTest::newRow("3600 s") << 3600.0 << "1:00:00";
        QTest::newRow("3725 s") << 3725.0 << "1:02:05";
        QTest::newRow("100 hours") << 360000.0 << "100:00:00";
        QTest::newRow("huge") << 1e300 << "2562047788015215:30:07";
    }

    void time()
    {
        QFETCH(double, seconds);
        QFETCH(QString, label);
        QCOMPARE(Fmt::time(seconds), label);
    }

    void clock_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QString>("label");
        QTest::newRow("wide") << 3725.9 << true << "01:02:05";
        QTest::newRow("wide start") << 0.0 << true << "00:00:00";
        QTest::newRow("wide negative") << -3.0 << true << "00:00:00";
        QTest::newRow("wide negative zero") << -0.0 << true << "00:00:00";
        QTest::newRow("wide not a number") << std::numeric_limits<double>::quiet_NaN() << true << "00:00:00";
        QTest::newRow("wide past 99 hours") << 360000.0 << true << "100:00:00";
        QTest::newRow("short") << 125.0 << false << "2:05";
        QTest::newRow("short under a second") << 0.9 << false << "0:00";
        QTest::newRow("short negative") << -1.0 << false << "0:00";
        QTest::newRow("short infinity") << std::numeric_limits<double>::infinity() << false << "0:00";
        // Past the end of an episode that is shorter than an hour, the hours still show.
        QTest::newRow("short keeps its hours") << 3725.0 << false << "1:02:05";
    }

    void clock()
    {
        QFETCH(double, seconds);
        QFETCH(bool, wide);
        QFETCH(QString, label);
        QCOMPARE(Fmt::clock(seconds, wide), label);
    }

    void rate_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("label");
        const QList<std::pair<double, const char *>> presets { { 0.75, "0.75×" }, { 1, "1×" }, { 1.25, "1.25×" },
            { 1.5, "1.5×" }, { 1.75, "1.75×" }, { 2, "2×" }, { 2.5, "2.5×" }, { 3, "3×" } };
        for (const auto &[rate, label] : presets)
            QTest::newRow(label) << rate << QString::fromUtf8(label);
        QTest::newRow("stored odd rate") << 1.1 << "1.1×";
        QTest::newRow("past 64 bits") << 1e20 << "1e+20×";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "—";
    }

    void rate()
    {
        QFETCH(double, rate);
        QFETCH(QString, label);
        QCOMPARE(Fmt::rate(rate), label);
    }

    void date_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("label");
        const auto local = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(12, 0)); };
        QTest::newRow("this year") << local(2026, 3, 5) << "Mar 5";
        QTest::newRow("first day of this year") << QDateTime(QDate(2026, 1, 1), QTime(0, 0)) << "Jan 1";
        QTest::newRow("last day of last year") << QDateTime(QDate(2025, 12, 31), QTime(23, 59)) << "Dec 31, 2025";
        QTest::newRow("next year") << local(2027, 11, 20) << "Nov 20, 2027";
        QTest::newRow("long ago") << local(1999, 9, 9) << "Sep 9, 1999";
    }

    void date()
    {
        QFETCH(QDateTime, date);
        QFETCH(QString, label);
        FakeClock clock(QDateTime(QDate(2026, 5, 9), QTime(12, 0)));
        QCOMPARE(Fmt::date(date, &clock), label);
        // The interface language never changes the month names.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        QCOMPARE(Fmt::date(date, &clock), label);
        QLocale::setDefault(QLocale::c());
    }

    void glyph_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("glyph");
        QTest::newRow("leading spaces") << "  abc"
                                        << "A";
        QTest::newRow("leading tab") << "\tzeta"
                                     << "Z";
        QTest::newRow("empty") << ""
                               << "·";
        QTest::newRow("only spaces and tabs") << " \t "
                                              << "·";
        QTest::newRow("sharp s upper-cases to two letters") << "ßeta"
                                                            << "SS";
        QTest::newRow("combining accent stays with its letter")
            << QString::fromUtf8("e\u0301cole") << QString::fromUtf8("E\u0301");
        QTest::newRow("flag is one character")
            << QString::fromUtf8("\U0001F1EF\U0001F1F5 news") << QString::fromUtf8("\U0001F1EF\U0001F1F5");
        QTest::newRow("Chinese") << "  播客"
                                 << "播";
        QTest::newRow("line breaks are not trimmed") << "\nabc"
                                                     << "\n";
    }

    void glyph()
    {
        QFETCH(QString, title);
        QFETCH(QString, glyph);
        QCOMPARE(Fmt::glyph(title), glyph);
    }

    void cut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cut");
        const QString twentyEight = QStringLiteral("abcdefghijklmnopqrstuvwxyz01");
        QTest::newRow("28 characters stay whole") << twentyEight << twentyEight;
        QTest::newRow("29 characters") << twentyEight + u'2' << twentyEight + QChar(u'\u2026');
        // 27 letters and an accented e written with a combining mark: still 28 characters.
        QTest::newRow("a combining mark is part of its letter") << twentyEight.left(27) + QString::fromUtf8("e\u0301")
                                                                << twentyEight.left(27) + QString::fromUtf8("e\u0301");
        QTest::newRow("a flag is one character")
            << twentyEight.left(27) + QString::fromUtf8("\U0001F1EF\U0001F1F5!")
            << twentyEight.left(27) + QString::fromUtf8("\U0001F1EF\U0001F1F5\u2026");
        QTest::newRow("empty") << ""
                               << "";
    }
    void cut()
    {
        QFETCH(QString, text);
        QFETCH(QString, cut);
        QCOMPARE(Fmt::cut(text, 28), cut);
    }

    void bounded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bounded");
        const qsizetype n = Fmt::boundedLength;
        const QString ellipsis(QChar(u'\u2026'));
        const QString full(n, u'a');
        QTest::newRow("at the length it stays whole") << full << full;
        QTest::newRow("one more is cut") << full + u'b' << full + ellipsis;
        QTest::newRow("a megabyte without a break") << QString(1 << 20, u'a') << full + ellipsis;
        // A character that straddles the cut goes whole: no half of a pair, no accent without its letter.
        QTest::newRow("a pair across the cut")
            << full.left(n - 1) + QString::fromUtf8("\U0001F600") + u'z' << full.left(n - 1) + ellipsis;
        QTest::newRow("an accent across the cut")
            << full.left(n - 1) + QString::fromUtf8("e\u0301") + u'z' << full.left(n - 1) + ellipsis;
        QTest::newRow("short") << "Slow Craft"
                               << "Slow Craft";
        // Written by a feed or a provider, these would reorder the text around them.
        QTest::newRow("override") << QStringLiteral("Sleep\u202Eevil\u202C") << "Sleepevil";
        QTest::newRow("embeddings and isolates")
            << QStringLiteral("\u202Aa\u202Bb\u202Dc\u2066d\u2067e\u2068f\u2069") << "abcdef";
        QTest::newRow("marks and lines stay") << QStringLiteral("\u200Fa\nb\tc") << QStringLiteral("\u200Fa\nb\tc");
        QTest::newRow("override past the cut") << full + QStringLiteral("\u202E") << full + ellipsis;
    }
    void bounded()
    {
        QFETCH(QString, text);
        QTEST(Fmt::bounded(text), "bounded");
    }

    void label_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::newRow("plain") << "Slow Craft"
                               << "Slow Craft";
        QTest::newRow("blanks of its own stay") << "  Two  spaces "
                                                << "  Two  spaces ";
        QTest::newRow("line break") << "Part one\nPart two"
                                    << "Part one Part two";
        QTest::newRow("tab with blanks around it") << "a \t b"
                                                   << "a b";
        QTest::newRow("run of breaks") << "a\r\n\r\n\tb"
                                       << "a b";
        QTest::newRow("at the ends") << "\n Title \t"
                                     << "Title";
        QTest::newRow("other controls") << QStringLiteral("a\u0000b\u001Bc\u007Fd\u0085e\u2028f\u2029g")
                                        << "a b c d e f g";
        QTest::newRow("override too") << QStringLiteral("Sleep\u202Eevil\u202C\nnow") << "Sleepevil now";
        QTest::newRow("only breaks") << "\n\t"
                                     << "";
    }
    void label()
    {
        QFETCH(QString, text);
        QTEST(Fmt::label(text), "label");
    }

    void colorsFor_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("empty title is row 0") << ""
                                              << "#1f2530"
                                              << "#3a4759";
        // ((97 * 31 + 98) * 31 + 99) mod 11 = 5
        QTest::newRow("abc is row 5") << "abc"
                                      << "#141413"
                                      << "#2e2e2c";
        // 'a' = 97, 97 mod 11 = 9
        QTest::newRow("a is row 9") << "a"
                                    << "#1d3a2e"
                                    << "#2e7a5a";
    }

    void colorsFor()
    {
        QFETCH(QString, title);
        QFETCH(QString, first);
        QFETCH(QString, second);
        const QList<QColor> pair = Fmt::colorsFor(title);
        QCOMPARE(pair.size(), 2);
        QCOMPARE(pair.at(0).name(), first);
        QCOMPARE(pair.at(1).name(), second);
        QCOMPARE(Fmt::colorsFor(title), pair);
    }

    void colorsForLongTitlesWrap()
    {
        // The hash wraps at 64 bits; a long title must still land on a row of the palette.
        const QList<QColor> pair = Fmt::colorsFor(QString(5000, u'\u4E2D'));
        QCOMPARE(pair.size(), 2);
        QVERIFY(pair.at(0).isValid());
    }

    void color_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("rgb");
        QTest::newRow("lower case with #") << "#d06a3a"
                                           << "#d06a3a";
        QTest::newRow("upper case without #") << "D06A3A"
                                              << "#d06a3a";
        QTest::newRow("mixed case") << "#D06a3A"
                                    << "#d06a3a";
        QTest::newRow("three digits double") << "#abc"
                                             << "#aabbcc";
        QTest::newRow("three digits without #") << "fff"
                                                << "#ffffff";
        QTest::newRow("eight digits keep the last six") << "#1a2b3c4d"
                                                        << "#2b3c4d";
        QTest::newRow("lone #") << "#"
                                << "#000000";
        QTest::newRow("not hexadecimal") << "xyz"
                                         << "#000000";
        QTest::newRow("empty") << ""
                               << "#000000";
        QTest::newRow("0x prefix") << "0x00ff00"
                                   << "#00ff00";
        QTest::newRow("leading white space") << "  \n12ab34"
                                             << "#12ab34";
        QTest::newRow("stops at the first non-digit") << "#12g456"
                                                      << "#000012";
        QTest::newRow("# after spaces is not dropped") << " #123456"
                                                       << "#000000";
        QTest::newRow("too long saturates") << QString(40, u'7') << "#ffffff";
    }

    void color()
    {
        QFETCH(QString, hex);
        QFETCH(QString, rgb);
        const QColor c = Fmt::color(hex);
        QCOMPARE(c.name(), rgb);
        QCOMPARE(c.alphaF(), 1.0);
        QCOMPARE(c.spec(), QColor::Rgb);
    }

    void segmented_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("paragraphs");
        QTest::newRow("blank line: unchanged") << "One. Two.\n\nThree. Four. Five."
                                               << "One. Two.\n\nThree. Four. Five.";
        QTest::newRow("three sentences: unchanged") << "  One. Two. Three.  "
                                                    << "  One. Two. Three.  ";
        QTest::newRow("seven sentences: 3, 3, 1") << "A a. B b. C c. D d. E e. F f. G g."
                                                  << "A a. B b. C c.\n\nD d. E e. F f.\n\nG g.";
        QTest::newRow("point after a number") << "Episode 12. Guests join. We talk. Then bye. Fin."
                                              << "Episode 12. Guests join. We talk. Then bye.\n\nFin.";
        QTest::newRow("decimal number") << "It costs 10.5 dollars. A. B. C."
                                        << "It costs 10.5 dollars. A. B.\n\nC.";
        QTest::newRow("a lone digit before the point") << "Pi is 3.14 today. A. B."
                                                       << "Pi is 3. 14 today. A.\n\nB.";
        QTest::newRow("runs of marks") << "What?! Yes. No. Maybe."
                                       << "What? ! Yes.\n\nNo. Maybe.";
        QTest::newRow("ellipsis") << "Wait... One. Two. Three."
                                  << "Wait. . .\n\nOne. Two. Three.";
        QTest::newRow("Chinese marks") << "你好。今天很好！是吗？对。"
                                       << "你好。 今天很好！ 是吗？\n\n对。";
        QTest::newRow("addresses are never split")
            << "Mail host@example.com. See www.example.com or ftp://example.org/file. A. B."
            << "Mail host@example.com. See www.example.com or ftp://example.org/file. A.\n\nB.";
        QTest::newRow("HTML paragraphs are kept") << "<p>a</p><p>b</p>"
                                                  << "a\n\nb";
        QTest::newRow("HTML sentences") << "<b>One.</b> Two. Three. Four."
                                        << "One. Two. Three.\n\nFour.";
        const QString longSentence = QString(200, u'x') + u'.';
        QTest::newRow("long sentence stands alone")
            << longSentence + QStringLiteral(" A. B. C.") << longSentence + QStringLiteral("\n\nA. B. C.");
        QString accented;
        for (int i = 0; i < 100; ++i)
            accented += QString::fromUtf8("e\u0301");
        accented += u'.';
        const QString seventy = QString(70, u'y') + u'.';
        // 101 + 71 characters stay under 180 although they take 272 UTF-16 units.
        QTest::newRow("length counts characters") << accented + u' ' + seventy + QStringLiteral(" A. B.")
                                                  << accented + u' ' + seventy + QStringLiteral(" A.\n\nB.");
        QTest::newRow("an address ends no sentence")
            << "See https://example.org/a.b?c=1 for more. A. B. The end: http://x.org/ep."
            << "See https://example.org/a.b?c=1 for more. A. B.\n\nThe end: http://x.org/ep.";
        QTest::newRow("empty") << ""
                               << "";
    }

    void segmented()
    {
        QFETCH(QString, description);
        QFETCH(QString, paragraphs);
        QCOMPARE(Fmt::segmented(description), paragraphs);
    }
};

TUVO_TEST_MAIN(TestFormat)
#include "tst_format.moc"
