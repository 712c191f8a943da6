/*
 * Checks how feed bytes turn into a show with episodes, or into an error whose words a user can
 * read. Parsing tests hand bytes straight to RSSService::parse, and the text, date and duration
 * tests call FeedText and FeedDates directly. Network tests go through fetch(), which turns the
 * callback of fetchAndParse into a return value while the event loop runs. A LoopbackServer inside
 * the test process gives the scripted replies, and a FakeClock lets a limit of minutes pass at
 * once. A slot ending in _data fills the table from which Qt Test runs its partner once per row.
 */
#include "FakeClock.h"
#include "Feeds/FeedDates.h"
#include "Feeds/FeedText.h"
#include "Feeds/RSSService.h"
#include "LoopbackServer.h"
#include "Platform/Network.h"
#include "TempDataDirs.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QStringEncoder>

// Lets a whole scripted reply be a column of a test table: addColumn and QFETCH in fetchLimits
// pass it through the meta-type system.
Q_DECLARE_METATYPE(ScriptedReply)

namespace {

QString fixturePath(const QString &name)
{
    // With TUVO_FIXTURES unset the path becomes relative to the working directory, and readFixture
    // then stops the run if nothing is there.
    return QDir(qEnvironmentVariable("TUVO_FIXTURES")).filePath(QStringLiteral("feeds/") + name);
}

QByteArray readFixture(const QString &name)
{
    QFile file(fixturePath(name));
    // qFatal ends the whole process, so a missing fixture cannot pass for an empty document, which
    // the parser would answer with an error of its own.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Runs one fetch to its end and returns what it reported; `whileRunning` is called until it ends.
FeedResult fetch(
    const QString &address, Clock &clock = *Clock::system(), const std::function<void()> &whileRunning = {})
{
    // The callback writes to a local by reference, so this function must not return before it has
    // run. Each way out keeps to that: either the result is there or qFatal ends the process.
    QObject context;
    std::optional<FeedResult> result;
    RSSService::fetchAndParse(
        address, &context, [&](const FeedResult &r) { result = r; }, clock);
    // The hook runs inside the predicate, before the result is looked at, so it is called at least
    // once and again at each poll. The outcome of this wait is dropped because the wait below
    // decides whether the fetch finished.
    if (whileRunning)
        (void)QTest::qWaitFor([&] {
            whileRunning();
            return result.has_value();
        });
    // 70 seconds outlast the 60-second transfer time-out that fetchSendsFeedHeaders checks, so a
    // stalled transfer can still end with its own error before the run is aborted.
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 70'000))
        qFatal("fetch of %s never finished", qPrintable(address));
    return *result;
}

// Wraps raw bytes as the inside of the only item of a feed titled "Show". Nothing is escaped or
// decoded, so a caller can pass markup and bytes that are invalid in the feed's encoding, and can
// put an XML declaration in front.
QByteArray oneItemFeed(const QByteArray &item)
{
    return "<rss><channel><title>Show</title><item><enclosure url=\"https://x.example/1.mp3\"/>" + item
        + "</item></channel></rss>";
}

// Has no XML declaration, so that tests can prepend one with the encoding they need. Repeated
// copies are not well-formed XML, since a document has one root; the tests that repeat it only
// want a longer body and expect the download to fail first.
const QByteArray kSmallFeed = "<rss><channel><title>Small</title><item><title>One</title><guid>1</guid>"
                              "<enclosure url=\"https://x.example/1.mp3\"/></item></channel></rss>";

} // namespace

class TestRSSService : public QObject
{
    Q_OBJECT

private slots:
    void wholeFeedPerFixture_data()
    {
        QTest::addColumn<QString>("name");
        // Each name stands for a pair of fixtures, the feed as .xml and the expected result as
        // .json. A new case needs both files and its name here.
        for (const char *name : { "cdata-html", "enclosures-guids", "dates-durations", "windows-1252" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void wholeFeedPerFixture()
    {
        QFETCH(QString, name);
        // The fixed clock keeps whatever the parser takes from the current time the same on each
        // run, so the stored JSON stays comparable.
        const FakeClock clock;
        const auto feed = RSSService::parse(readFixture(name + QStringLiteral(".xml")), clock).feed;
        QVERIFY(feed);
        const QJsonObject actual = toJson(*feed);
        const QJsonObject expected = QJsonDocument::fromJson(readFixture(name + QStringLiteral(".json"))).object();
        // JSON objects compare by content, so the order of keys in the fixture does not matter. On
        // a difference the whole parsed feed is printed, ready to be held against the .json file.
        if (actual != expected)
            QFAIL(qPrintable(QStringLiteral("parsed feed differs; it reads:\n")
                + QString::fromUtf8(QJsonDocument(actual).toJson())));
    }

    // What a body that gives no feed says: words for what the address gave, "no channel" only for XML.
    void documentsWithoutFeed_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("message");
        // Expected texts come from RSSError itself, so this table checks which error is chosen and
        // which line it names. The literal wording of some messages is checked in the fetch tests.
        const QString noChannel = RSSError::noChannel().description();
        QTest::newRow("empty") << QByteArray() << RSSError::empty().description();
        // A byte-order mark followed only by white space counts as an empty body, not as broken
        // XML.
        QTest::newRow("blanks only") << QByteArray("\xEF\xBB\xBF \r\n\t") << RSSError::empty().description();
        // XML predefines only five entities and nbsp is not among them, so this is a syntax error.
        // The argument of notXml is the line of the error, counted from 1.
        QTest::newRow("html entity unescaped")
            << QByteArray("<rss><channel><title>A&nbsp;B</title></channel></rss>") << RSSError::notXml(1).description();
        QTest::newRow("error line counts the skipped blank lines")
            << QByteArray("\n\n<rss><channel>\n<title>A&nbsp;B</title></channel></rss>")
            << RSSError::notXml(4).description();
        // A channel that was read to its end does not save the document: a second root element
        // makes it ill-formed, and no feed is returned.
        QTest::newRow("garbage after a complete channel")
            << QByteArray("<rss><channel><title>T</title></channel></rss><extra/>")
            << RSSError::notXml(1).description();
        QTest::newRow("unclosed channel")
            << QByteArray("<rss><channel><title>T</title>") << RSSError::notXml(1).description();
        QTest::newRow("plain text") << QByteArray("Service unavailable") << RSSError::notXml(1).description();
        // Atom is well-formed XML with entries, but without an rss channel it gets the "no
        // channel" error rather than a syntax error.
        QTest::newRow("atom") << QByteArray("<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>A</title>"
                                            "<entry><title>E</title></entry></feed>")
                              << noChannel;
        QTest::newRow("xml without rss") << QByteArray("<?xml version=\"1.0\"?><rss><title>T</title></rss>")
                                         << noChannel;
        QTest::newRow("html page") << QByteArray("\n<!DOCTYPE html><html><body><p>Not a feed</p></body></html>")
                                   << RSSError::webPage().description();
        // This page would parse as XML and has no channel either. The web page error must win over
        // "no channel", and the root's name must be matched whatever its case.
        QTest::newRow("well-formed html") << QByteArray("<HTML><body/></HTML>") << RSSError::webPage().description();
        // Entity l0 is two letters and each further one is ten references to the one before, up to
        // l11. Expanding &l11; would give 10^11 copies of "ha" from less than a kilobyte of input,
        // so the parser has to stop the expansion and say why.
        QByteArray laughs = "<!DOCTYPE rss [<!ENTITY l0 \"ha\">";
        for (int i = 1; i < 12; ++i)
            laughs += "<!ENTITY l" + QByteArray::number(i) + " \""
                + QByteArray("&l" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
        QTest::newRow("entity amplification") << laughs + "]><rss><channel><title>&l11;</title></channel></rss>"
                                              << RSSError::entityExpansion().description();
    }

    void documentsWithoutFeed()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, message);
        const FeedResult result = RSSService::parse(document);
        // A failed parse leaves the feed empty and sets the error. The second check must come
        // before the error is dereferenced below.
        QVERIFY(!result.feed);
        QVERIFY(result.error);
        QCOMPARE(result.error->description(), message);
    }

    // White space and byte-order marks before the document, as real feeds have them: each reads whole.
    void blanksBeforeTheDocument_data()
    {
        QTest::addColumn<QByteArray>("document");
        // The declaration is what makes these rows hard: XML allows it only at the very start of a
        // document, so a single blank before it is an error unless the blanks are removed first.
        const QByteArray feed = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + kSmallFeed;
        QTest::newRow("blank line") << "\n" + feed;
        QTest::newRow("spaces, tabs and CRLF") << " \t\r\n  " + feed;
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + feed;
        QTest::newRow("byte-order mark, then a blank line") << "\xEF\xBB\xBF\r\n" + feed;
        // Here the mark is not at the start, so skipping one mark and then the blanks would not be
        // enough.
        QTest::newRow("blank line, then a byte-order mark") << "\n\xEF\xBB\xBF" + feed;
        // The explicit return type matters: the encoder's call operator gives a lazy object that
        // refers to the local encoder, and it has to become a QByteArray before the encoder goes
        // out of scope. Without WriteBom no byte-order mark is written.
        auto utf16 = [](const QByteArray &utf8, QStringConverter::Encoding order, bool mark) -> QByteArray {
            QStringEncoder encode(order, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
            return encode(QString::fromUtf8(utf8));
        };
        // The declaration says UTF-16 without a byte order, so the order has to come from the mark
        // or from the bytes themselves.
        const QByteArray declared16 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + kSmallFeed;
        QTest::newRow("utf-16le, mark and a blank line") << utf16("\n" + declared16, QStringConverter::Utf16LE, true);
        QTest::newRow("utf-16be, mark and spaces") << utf16("  " + declared16, QStringConverter::Utf16BE, true);
        // Nothing but the content tells the byte order here: the body starts with the line break
        // as 0A 00, low byte first.
        QTest::newRow("utf-16le without a mark") << utf16("\n" + declared16, QStringConverter::Utf16LE, false);
    }

    void blanksBeforeTheDocument()
    {
        QFETCH(QByteArray, document);
        const FeedResult result = RSSService::parse(document);
        // On failure the parser's own reason is printed, which tells a blank that was not skipped
        // from a wrongly guessed encoding.
        QVERIFY2(result.feed, result.error ? qPrintable(result.error->description()) : "no error either");
        QCOMPARE(result.feed->show.title, QStringLiteral("Small"));
        QCOMPARE(result.feed->episodes.size(), 1);
        QCOMPARE(result.feed->episodes.first().title, QStringLiteral("One"));
    }

    void entitiesAreDecodedButExternalOnesNeverLoaded()
    {
        // The internal entity and both numeric references are decoded: &#169; gives © and &#x4E2D;
        // gives 中. The external entity names a local file; its reference must add nothing, so the
        // host stays empty while the rest of the feed is still read.
        const auto feed = RSSService::parse("<!DOCTYPE rss [<!ENTITY me \"Tuvo\">"
                                            "<!ENTITY secret SYSTEM \"file:///etc/hostname\">]><rss><channel>"
                                            "<title>&me; &#169; &#x4E2D; &lt;&gt;</title><itunes:author>&secret;"
                                            "</itunes:author></channel></rss>")
                              .feed;
        QVERIFY(feed);
        QCOMPARE(feed->show.title, QStringLiteral("Tuvo © 中 <>"));
        QCOMPARE(feed->show.host, QString());
    }

    void strip_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("paragraphs") << "<p>One</p><p>Two</p>"
                                    << "One\n\nTwo";
        // Closing tags are matched with blanks inside and in either case. h6 ends a block and
        // leaves an empty line; h7 is no heading, so it is merely removed and c and d touch.
        QTest::newRow("spaced closing tags") << "a</ P >b</h6>c</h7>d"
                                             << "a\n\nb\n\ncd";
        QTest::newRow("line breaks") << "a<br>b< BR / >c<br/>d"
                                     << "a\nb\nc\nd";
        // Decoding is a fixed sequence, not a loop until nothing changes. &amp;lt; becomes &lt;
        // and then <, but &amp;nbsp; stops at &nbsp; because no step after the one for &amp;
        // decodes it.
        QTest::newRow("twice-escaped entity") << "&amp;lt;3 &amp;nbsp;"
                                              << "<3 &nbsp;";
        // Fixes the order of two steps. The br becomes a line break first, which leaves "</", a
        // line break and "p>"; as blanks are allowed inside a closing tag, that now ends a
        // paragraph.
        QTest::newRow("block end formed by a line break") << "a</<br>p>b"
                                                          << "a\n\nb";
        // Tags are removed after breaks are converted. The br turns into a line break inside "<a
        // ... >", and the whole is then dropped as one tag. Removing tags first would end the
        // match at the first > and leave "x>y".
        QTest::newRow("tag removal after breaks") << "x<a<br>>y"
                                                  << "xy";
        // A tag needs at least one character between the angle brackets.
        QTest::newRow("empty angle pair stays") << "a <> b"
                                                << "a <> b";
        QTest::newRow("unclosed tag stays") << "a < b"
                                            << "a < b";
        // Runs of blanks shrink to one space, several line breaks to one empty line, and the text
        // is trimmed at both ends.
        QTest::newRow("blank runs and empty lines") << "\n\n  a \t b  \n\n\n\n c\u00a0d \n"
                                                    << "a b\n\nc d";
        // Carriage return and line feed each count as a line break, so a single CRLF gives an
        // empty line.
        QTest::newRow("crlf makes an empty line") << "a\r\nb"
                                                  << "a\n\nb";
        QTest::newRow("only tags") << "<img src='x'>"
                                   << "";
        // A tag runs from < to the next >, so "< b <i>" goes as a whole and takes the b with it.
        // The last < has no > after it and stays.
        QTest::newRow("unclosed before a tag") << "a < b <i>c</i> d < e"
                                               << "a c d < e";
    }

    void strip()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(FeedText::strip(html), text);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("date");
        // Expected instants are written in UTC. An offset in the text is therefore subtracted:
        // 10:00 at -0800 is 18:00, and 10:00 at +01:00 is 09:00.
        const auto utc = [](int y, int mo, int d, int h, int mi, int s, int ms = 0) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
        };
        QTest::newRow("rfc822 GMT") << "Tue, 05 Mar 2024 10:00:00 GMT" << utc(2024, 3, 5, 10, 0, 0);
        QTest::newRow("rfc822 one-digit day") << "Tue, 5 Mar 2024 10:00:00 GMT" << utc(2024, 3, 5, 10, 0, 0);
        QTest::newRow("rfc822 offset") << "Tue, 05 Mar 2024 10:00:00 -0800" << utc(2024, 3, 5, 18, 0, 0);
        QTest::newRow("rfc822 zone name") << "Tue, 05 Mar 2024 10:00:00 EST" << utc(2024, 3, 5, 15, 0, 0);
        QTest::newRow("rfc822 UTC") << "Tue, 05 Mar 2024 10:00:00 UTC" << utc(2024, 3, 5, 10, 0, 0);
        QTest::newRow("iso fraction") << "2024-03-05T10:00:00.123+0000" << utc(2024, 3, 5, 10, 0, 0, 123);
        QTest::newRow("iso colon offset") << "2024-03-05T10:00:00+01:00" << utc(2024, 3, 5, 9, 0, 0);
        QTest::newRow("iso zulu") << "2024-03-05T10:00:00Z" << utc(2024, 3, 5, 10, 0, 0);
        // Nine fraction digits are still read, but cut to the milliseconds that QDateTime holds:
        // .123456789 gives 123.
        QTest::newRow("nine fraction digits") << "2024-03-05T10:00:00.123456789+0000" << utc(2024, 3, 5, 10, 0, 0, 123);
        // ICU divides by a power of ten that wraps to zero past 35 digits: such numbers never reach it.
        QTest::newRow("35 fraction digits") << "2024-03-05T10:00:00." + QString(34, u'0') + "1+0000" << QDateTime();
        // The first length that is refused; an invalid QDateTime in this table means that
        // parseDate returns nothing. A date is refused as a whole rather than read in part, as the
        // rows below show.
        QTest::newRow("ten fraction digits") << "2024-03-05T10:00:00.1234567890+0000" << QDateTime();
        QTest::newRow("five-digit year") << "Tue, 05 Mar 20245 10:00:00 EST" << QDateTime();
        QTest::newRow("bare date") << "2024-03-05" << QDateTime();
        QTest::newRow("trailing text") << "Tue, 05 Mar 2024 10:00:00 GMT and more" << QDateTime();
        QTest::newRow("no zone") << "Tue, 05 Mar 2024 10:00:00" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
    }

    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, date);
        const auto parsed = FeedDates::parseDate(text);
        // The validity of the expected date doubles as the expected "was it read". QDateTime
        // compares instants, so the zone in which the parsed value is kept does not matter.
        QCOMPARE(parsed.has_value(), date.isValid());
        if (parsed)
            QCOMPARE(*parsed, date);
    }

    void durations_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("seconds");
        // Pieces count from the right in powers of 60: 1 * 3600 + 2 * 60 + 3 = 3723.
        QTest::newRow("hms") << "1:02:03" << 3723.0;
        QTest::newRow("ms") << "45:10" << 2710.0;
        QTest::newRow("seconds") << "3600" << 3600.0;
        QTest::newRow("blanks") << " \t90 " << 90.0;
        // Empty pieces are dropped before places are counted, so this reads as 1:30 = 90 seconds.
        // Were the gap a zero, it would be 3630.
        QTest::newRow("empty piece") << "1::30" << 90.0;
        QTest::newRow("fraction") << "12.5" << 12.5;
        QTest::newRow("exponent") << "1e2" << 100.0;
        QTest::newRow("word") << "abc" << 0.0;
        QTest::newRow("four pieces") << "1:2:3:4" << 0.0;
        // A piece that is no number adds nothing, but the other pieces still count.
        QTest::newRow("unreadable piece") << "x:30" << 30.0;
        QTest::newRow("not a number") << "nan" << 0.0;
        QTest::newRow("infinite") << "inf" << 0.0;
        // Each piece is finite here, but 1e308 * 3600 overflows a double to infinity. The check
        // has to look at the sum, not only at the pieces.
        QTest::newRow("infinite once multiplied") << "1e308:0:0" << 0.0;
        // About 6e21 seconds is finite, so testing for infinity is not enough: there is an upper
        // bound too, and beyond it the duration is 0.
        QTest::newRow("absurdly long") << "99999999999999999999:00" << 0.0;
        QTest::newRow("absurd seconds") << "1e20" << 0.0;
        QTest::newRow("negative pieces") << "-1:-1" << 0.0;
        QTest::newRow("negative seconds") << "-5" << 0.0;
    }

    void durations()
    {
        QFETCH(QString, text);
        QFETCH(double, seconds);
        // QCOMPARE allows doubles a small relative difference, which is none at all beside zero: a
        // rejected duration must be exactly 0.
        QCOMPARE(FeedDates::parseDuration(text), seconds);
    }

    void itemTextDespiteMarkupAndBadBytes_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::newRow("inline markup") << oneItemFeed("<title>Ep <i>one</i> end</title>"
                                                      "<description>Hello <b>world</b> again</description>")
                                       << "Ep one end"
                                       << "Hello world again";
        // The inner title belongs to the description's text. It must not replace the episode's
        // title, which was read before it.
        QTest::newRow("nested markup and a known name inside")
            << oneItemFeed("<title>A <b>b <i>c</i></b> d</title><description>x <title>y</title> z</description>")
            << "A b c d"
            << "x y z";
        // FF never occurs in UTF-8, and C3 opens a two-byte character that the following < does
        // not complete. Each gives one replacement character and the closing tag survives. The
        // literal is split after \xFF because the hex escape would otherwise take in the B.
        QTest::newRow("invalid UTF-8") << oneItemFeed("<title>A\xFF"
                                                      "B</title><description>\xC3</description>")
                                       << "A\uFFFDB"
                                       << "\uFFFD";
        // D6 D0 is 中 in GBK. 81 opens a two-byte character, but neither ! nor a space can end one,
        // so only the 81 is replaced and the character after it is kept.
        QTest::newRow("invalid GBK") << "<?xml version=\"1.0\" encoding=\"GBK\"?>"
                + oneItemFeed("<title>\xD6\xD0 \x81!</title><description>\x81 \xFF\xFF</description>")
                                     << "中 \uFFFD!"
                                     << "\uFFFD \uFFFD\uFFFD";
        // GB2312 marks a byte it cannot read with U+001A, which XML does not allow anywhere.
        QTest::newRow("invalid GB2312") << "<?xml version=\"1.0\" encoding=\"gb2312\"?>"
                + oneItemFeed("<title>\xD6\xD0\xFF</title>")
                                        << "中\uFFFD"
                                        << "";
    }

    void itemTextDespiteMarkupAndBadBytes()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, title);
        QFETCH(QString, description);
        const auto feed = RSSService::parse(document).feed;
        QVERIFY(feed);
        QCOMPARE(feed->show.title, QStringLiteral("Show"));
        QCOMPARE(feed->episodes.size(), 1);
        QCOMPARE(feed->episodes.first().title, title);
        // Description is optional. A missing one is compared as an empty string, which the GB2312
        // row relies on because its item has none.
        QCOMPARE(feed->episodes.first().description.value_or(QString()), description);
    }

    void fetchLimits_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("slow"); // time passes while it runs
        QTest::addColumn<QString>("message");
        const QString tooLarge = QStringLiteral("Feed is too large (over 64 MB once unpacked).");
        // One byte over the limit, the smallest body that has to be refused.
        ScriptedReply announced = ScriptedReply::text(QByteArray(RSSService::kMaxBodyBytes + 1, ' '), "text/xml");
        QTest::newRow("announced length") << announced << false << tooLarge;
        ScriptedReply unannounced = announced;
        // Same body without a Content-Length, sent in pieces of 1 MiB, so only counting what
        // arrives can show that it is too large.
        unannounced.contentLength = false;
        unannounced.chunkSize = 1 << 20;
        QTest::newRow("no announced length") << unannounced << false << tooLarge;
        // 80 MiB of blanks in about 80 kB: refused by the same limit, with its reason.
        ScriptedReply bomb = ScriptedReply::text(qCompress(QByteArray(80 << 20, ' ')).mid(4), "text/xml");
        // HTTP's "deflate" names a zlib stream. qCompress puts its own four-byte length before
        // that stream, which is why mid(4) drops it above.
        bomb.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("deflate")));
        QTest::newRow("compression bomb") << bomb << false << tooLarge;
        // 13,700 bytes at 10 bytes every 50 ms take over a minute. Data keeps coming, so an
        // inactivity time-out has no reason to fire, and only the limit on the whole fetch can end
        // it.
        ScriptedReply drip = ScriptedReply::text(kSmallFeed.repeated(100), "text/xml");
        drip.chunkSize = 10;
        drip.chunkDelayMs = 50;
        QTest::newRow("slow drip") << drip << true
                                   << QStringLiteral("Feed took too long to download (over 5 minutes).");
    }

    void fetchLimits()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(bool, slow);
        QFETCH(QString, message);
        LoopbackServer server(true);
        server.route(QStringLiteral("/feed"), reply);
        FakeClock clock;
        // Time moves only once the server has seen the request, when the fetch is surely under
        // way. One step of kMaxFetchMs is then enough, without minutes of waiting.
        const FeedResult result = fetch(server.url(QStringLiteral("/feed")).toString(), clock, [&] {
            if (slow && server.requestCount() > 0)
                clock.advance(RSSService::kMaxFetchMs);
        });
        QVERIFY(!result.feed);
        QCOMPARE(result.error->description(), message);
    }

    void fetchSendsFeedHeaders()
    {
        LoopbackServer server;
        server.route(QStringLiteral("/feed.xml"), ScriptedReply::text(kSmallFeed, "application/rss+xml"));
        // The route is registered without the query, and the query still has to reach the server
        // unchanged.
        const FeedResult result = fetch(server.url(QStringLiteral("/feed.xml?id=7")).toString());
        QVERIFY(result.feed);
        QCOMPARE(result.feed->show.title, QStringLiteral("Small"));
        QCOMPARE(result.feed->episodes.size(), 1);
        QCOMPARE(server.requestCount(), 1);
        const RecordedRequest request = server.requests().constFirst();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.query.queryItemValue(QStringLiteral("id")), QStringLiteral("7"));
        QCOMPARE(request.header("accept"), QByteArray("application/rss+xml, application/xml, text/xml, */*"));
        QCOMPARE(request.header("user-agent"), QByteArray("Tuvo/0.1 (Linux)"));
        // The time-out is read from the request object, since observing it would hold the test for
        // a minute.
        QCOMPARE(RSSService::feedRequest(server.url()).networkRequest().transferTimeout(), 60'000);
    }

    void fetchFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // The body would parse, but the HTTP status decides first.
        QTest::newRow("404 with a feed body") << 404 << kSmallFeed << "Feed fetch failed (HTTP 404).";
        QTest::newRow("500") << 500 << QByteArray("oops") << "Feed fetch failed (HTTP 500).";
        // The page is labelled text/xml and breaks off in the middle, so it must be known by its
        // content and named a web page rather than bad XML.
        QTest::newRow("html page") << 200 << QByteArray("<html><body>Hi") << "The address gave a web page, not a feed.";
    }

    void fetchFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        LoopbackServer server;
        server.route(QStringLiteral("/feed"), ScriptedReply::text(body, "text/xml", status));
        const FeedResult result = fetch(server.url(QStringLiteral("/feed")).toString());
        QVERIFY(!result.feed);
        QCOMPARE(result.error->description(), message);
        // For HTTP errors the whole error value is compared, so the status is kept in it and not
        // just mentioned in the text.
        if (status != 200)
            QCOMPARE(*result.error, RSSError::fetchFailed(status));
    }

    void unusableAddressesAreNeverFetched_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        const QString noAddress = QStringLiteral("Couldn't parse the feed.");
        const QString notWeb = QStringLiteral("Only web addresses (http or https) can be used.");
        QTest::newRow("empty") << "" << noAddress;
        QTest::newRow("words") << "not an address" << noAddress;
        // The address is taken as given: trimming what a user typed is up to the caller.
        QTest::newRow("surrounding blanks") << " https://example.org/feed " << noAddress;
        QTest::newRow("file") << "file:///etc/passwd" << notWeb;
        QTest::newRow("ftp") << "ftp://127.0.0.1/feed.xml" << notWeb;
        QTest::newRow("data") << "data:text/xml,<rss/>" << notWeb;
        // The scheme alone is not enough; an http address also needs a host.
        QTest::newRow("no host") << "http://" << notWeb;
    }

    void unusableAddressesAreNeverFetched()
    {
        QFETCH(QString, address);
        QFETCH(QString, message);
        // Even an address refused up front must be reported through the callback, otherwise
        // fetch() would wait and then abort the run.
        const FeedResult result = fetch(address);
        QVERIFY(!result.feed);
        QCOMPARE(result.error->description(), message);
    }

    void transportErrorsPassThrough()
    {
        const quint16 closedPort = LoopbackServer::closedPort();
        // Zero would mean that no port was found, and the refusal expected below would then prove
        // nothing.
        QVERIFY(closedPort != 0);
        const FeedResult result = fetch(QStringLiteral("http://127.0.0.1:%1/feed").arg(closedPort));
        QVERIFY(!result.feed);
        QCOMPARE(result.error->kind(), RSSError::Kind::Transport);
        // The transport error keeps the underlying web failure, so a refused connection can still
        // be told from other network trouble.
        QCOMPARE(result.error->webFailure()->kind(), WebFailure::Kind::Refused);
        QVERIFY(!result.error->description().isEmpty());
    }

    void cutConnectionIsATransportError()
    {
        LoopbackServer server;
        ScriptedReply reply = ScriptedReply::text(kSmallFeed.repeated(50), "text/xml");
        // The connection is cut after 100 bytes, enough for the start of a feed. The partial body
        // must not reach the parser, whose complaint about broken XML would hide the real cause.
        reply.dropAfter = 100;
        server.route(QStringLiteral("/feed"), reply);
        const FeedResult result = fetch(server.url(QStringLiteral("/feed")).toString());
        QVERIFY(!result.feed);
        QCOMPARE(result.error->kind(), RSSError::Kind::Transport);
    }

    void destroyedContextGetsNoCallback()
    {
        LoopbackServer server;
        ScriptedReply slow = ScriptedReply::text(kSmallFeed, "text/xml");
        slow.delayMs = 200;
        server.route(QStringLiteral("/feed"), slow);
        // Declared outside the inner block so that it outlives the context: a callback that came
        // too late would still write to a living variable and be seen.
        bool called = false;
        {
            QObject context;
            RSSService::fetchAndParse(
                server.url(QStringLiteral("/feed")).toString(), &context, [&](const FeedResult &) { called = true; });
            // Waits until the request has arrived, so the context dies in the middle of the fetch
            // and not before it began. The reply is held back for 200 ms.
            QTRY_COMPARE(server.requestCount(), 1);
        }
        // Twice the server's delay, which gives a callback that wrongly survived time to run.
        QTest::qWait(400);
        QVERIFY(!called);
    }
};

TUVO_TEST_MAIN(TestRSSService)
#include "tst_rssservice.moc"
