/*
 * Feeds HTML fragments to HTMLStripper::toPlainText() and compares the plain text that comes back.
 * The data function and the test function share their name, which is how Qt Test pairs them, and
 * the test runs once for each row. Read together, the rows fix the order of the conversion as well
 * as its result: tags go before entities are decoded, and runs of line feeds are shortened after
 * the tags have turned into them.
 */
#include "Text/HTMLStripper.h"
#include "TempDataDirs.h"

#include <QTest>

class TestHTMLStripper : public QObject
{
    Q_OBJECT

private slots:
    void toPlainText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        // Without a tag or an ampersand the text keeps its outer spaces; " fish & chips " below
        // has an ampersand and is trimmed.
        QTest::newRow("plain text is untouched") << "  plain  text \n"
                                                 << "  plain  text \n";
        QTest::newRow("self-closing br") << "a<br/>b"
                                         << "a\nb";
        QTest::newRow("br with space and slash") << "a<br  />b"
                                                 << "a\nb";
        QTest::newRow("upper-case BR") << "a<BR>b"
                                       << "a\nb";
        QTest::newRow("paragraphs") << "<p>a</p><p>b</p>"
                                    << "a\n\nb";
        QTest::newRow("block with attributes") << "<div class=\"x\">a</div>b"
                                               << "a\n\nb";
        QTest::newRow("heading") << "<H2>Title</H2>Body"
                                 << "Title\n\nBody";
        QTest::newRow("pre counts as a block") << "<pre>x</pre>"
                                               << "x";
        // The opening tag breaks the text as well as the closing one, so x has an empty line on
        // both sides.
        QTest::newRow("pre between words") << "a<pre>x</pre>b"
                                           << "a\n\nx\n\nb";
        QTest::newRow("inline tags vanish") << "<b>bold</b> and <a href=\"https://x\">link</a>"
                                            << "bold and link";
        // &amp;lt; first becomes &lt; and that is decoded again to <, so &amp; has to be decoded
        // before &lt;.
        QTest::newRow("double-encoded less-than") << "a &amp;lt; b"
                                                  << "a < b";
        QTest::newRow("upper-case NBSP") << "a&NBSP;b"
                                         << "a b";
        QTest::newRow("entities") << "&quot;q&quot; &apos;a&#39; &hellip;&mdash;&ndash;&ldquo;&rdquo;&lsquo;&rsquo;"
                                  << "\"q\" 'a' …—–“”‘’";
        // Decoding before the tags are removed would turn this into a real <b> and lose it.
        QTest::newRow("escaped tags stay as text") << "&lt;b&gt;"
                                                   << "<b>";
        QTest::newRow("other entities are kept") << "&copy; &#169; &euro;"
                                                 << "&copy; &#169; &euro;";
        QTest::newRow("many line feeds collapse") << "a<br><br><br><br>b"
                                                  << "a\n\nb";
        // The spaces keep the line feeds from being neighbours, so there is no run to shorten.
        QTest::newRow("line feeds with spaces between stay") << "a<br> <br> <br>b"
                                                             << "a\n \n \nb";
        QTest::newRow("trimmed at both ends") << "<p>  a  </p>\n"
                                              << "a";
        QTest::newRow("only an ampersand") << " fish & chips "
                                           << "fish & chips";
        QTest::newRow("unclosed tag is left") << "a < b"
                                              << "a < b";
    }

    void toPlainText()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(HTMLStripper::toPlainText(html), text);
    }
};

TUVO_TEST_MAIN(TestHTMLStripper)
#include "tst_htmlstripper.moc"
