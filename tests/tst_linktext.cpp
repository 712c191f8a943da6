/*
 * Checks how plain text turns into rich text with links, and which addresses count as web links.
 * The table compares whole HTML strings, so a change in escaping, attribute order or colour fails
 * a row. The description test instead goes through Fmt::segmented and then LinkText::richText, and
 * reads the links back from a QTextDocument, as a reader would meet them.
 */
#include "TempDataDirs.h"
#include "Text/Format.h"
#include "Text/LinkText.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// The expected strings spell this colour as #d06a3a, so the two must change together.
const QColor accent(0xd0, 0x6a, 0x3a);

} // namespace

class TestLinkText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void richText_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("rich");
        QTest::newRow("markup stays text") << "<b>bold</b> & <script>x</script>"
                                           << "&lt;b&gt;bold&lt;/b&gt; &amp; &lt;script&gt;x&lt;/script&gt;";
        // The full stop after c=2 ends the sentence and stays outside the link. The & is escaped
        // both in the href and in the shown text.
        QTest::newRow("a link over exactly the address")
            << "See https://example.org/a?b=1&c=2. Then more."
            << "See <a href=\"https://example.org/a?b=1&amp;c=2\" style=\"color:#d06a3a\">"
               "https://example.org/a?b=1&amp;c=2</a>. Then more.";
        // The address ends at the quote, and the rest follows the link as escaped text.
        QTest::newRow("a quote cannot leave the attribute")
            << "http://x.org/\"onclick=\"evil"
            << "<a href=\"http://x.org/\" style=\"color:#d06a3a\">http://x.org/</a>&quot;onclick=&quot;evil";
        QTest::newRow("other schemes stay text") << "javascript:alert(1) file:///etc/passwd ftp://h/x"
                                                 << "javascript:alert(1) file:///etc/passwd ftp://h/x";
        QTest::newRow("line breaks") << "a\nb"
                                     << "a<br>b";
        QTest::newRow("no host") << "http:// nothing"
                                 << "http:// nothing";
        QTest::newRow("a host name opens over https")
            << "Visit www.example.com/a, or example.org/promo."
            << "Visit <a href=\"https://www.example.com/a\" style=\"color:#d06a3a\">www.example.com/a</a>, or "
               "<a href=\"https://example.org/promo\" style=\"color:#d06a3a\">example.org/promo</a>.";
        // The part after the @ looks like a host name but must not become a link.
        QTest::newRow("mail stays text") << "Write to host@example.com."
                                         << "Write to host@example.com.";
        // A point between letters is not enough to make a host: "Node.js" and "end.Then" both have
        // one.
        QTest::newRow("words with points are no hosts") << "Node.js and end.Then e.g. this"
                                                        << "Node.js and end.Then e.g. this";
        // No spaces set the address apart here, so its start and end must be found from the
        // characters themselves.
        QTest::newRow("after Chinese text") << "访问www.example.com了解"
                                            << "访问<a href=\"https://www.example.com\" style=\"color:#d06a3a\">"
                                               "www.example.com</a>了解";
    }
    void richText()
    {
        QFETCH(QString, plain);
        QFETCH(QString, rich);
        QCOMPARE(LinkText::richText(plain, accent), rich);
    }

    // A description long enough to be cut into paragraphs, with addresses whose points and question
    // marks look like sentence ends: each address stays whole, and each web address is one link over all
    // of it, in the accent colour, as the description tab lays it out.
    void descriptionAddressesStayWhole()
    {
        // Four kinds of address, of which only the first two are web links; the mail and ftp ones
        // must survive the cutting but stay text.
        const QString description = QStringLiteral(
            "Our guest. We talk. See https://example.org/a.b/c?x=1 for more. Notes at www.notes.example.net/ep. "
            "Mail host@example.com. Files at ftp://example.org/file.txt. Bye.");
        const QString paragraphs = Fmt::segmented(description);
        // A paragraph break put inside an address would make its search fail, and the message then
        // prints the whole cut text.
        for (const char *address : { "https://example.org/a.b/c?x=1", "www.notes.example.net/ep", "host@example.com",
                 "ftp://example.org/file.txt" })
            QVERIFY2(paragraphs.contains(QLatin1StringView(address)), qPrintable(paragraphs));
        QTextDocument document;
        document.setHtml(LinkText::richText(paragraphs, accent));
        QList<std::pair<QString, QString>> links;
        // A fragment is a run of text in one character format, so an unbroken link gives one
        // entry. A link split over two blocks would give two and fail the comparison.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.charFormat().isAnchor())
                    continue;
                QCOMPARE(fragment.charFormat().foreground().color(), accent);
                links.append({ fragment.text(), fragment.charFormat().anchorHref() });
            }
        QCOMPARE(links,
            (QList<std::pair<QString, QString>> {
                { QStringLiteral("https://example.org/a.b/c?x=1"), QStringLiteral("https://example.org/a.b/c?x=1") },
                { QStringLiteral("www.notes.example.net/ep"), QStringLiteral("https://www.notes.example.net/ep") } }));
    }

    // The refused schemes go through openWebLink, which must return false. The accepted address
    // goes only through isWebLink, and its capitals show that the scheme is compared without
    // regard to case.
    void onlyWebLinksOpen()
    {
        QVERIFY(!LinkText::openWebLink(QStringLiteral("file:///etc/passwd")));
        QVERIFY(!LinkText::openWebLink(QStringLiteral("javascript:alert(1)")));
        QVERIFY(LinkText::isWebLink(QStringLiteral("HTTPS://Example.org/x")));
    }
};

TUVO_TEST_MAIN(TestLinkText)
#include "tst_linktext.moc"
