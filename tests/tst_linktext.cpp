#include "TempDataDirs.h"
#include "Text/LinkText.h"

#include <QTest>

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
        QTest::newRow("a link over exactly the address")
            << "See https://example.org/a?b=1&c=2. Then more."
            << "See <a href=\"https://example.org/a?b=1&amp;c=2\">https://example.org/a?b=1&amp;c=2</a>. Then more.";
        QTest::newRow("a quote cannot leave the attribute")
            << "http://x.org/\"onclick=\"evil"
            << "<a href=\"http://x.org/\">http://x.org/</a>&quot;onclick=&quot;evil";
        QTest::newRow("other schemes stay text") << "javascript:alert(1) file:///etc/passwd ftp://h/x"
                                                 << "javascript:alert(1) file:///etc/passwd ftp://h/x";
        QTest::newRow("line breaks") << "a\nb"
                                     << "a<br>b";
        QTest::newRow("no host") << "http:// nothing"
                                 << "http:// nothing";
    }
    void richText()
    {
        QFETCH(QString, plain);
        QFETCH(QString, rich);
        QCOMPARE(LinkText::richText(plain), rich);
    }

    void onlyWebLinksOpen()
    {
        QVERIFY(!LinkText::openWebLink(QStringLiteral("file:///etc/passwd")));
        QVERIFY(!LinkText::openWebLink(QStringLiteral("javascript:alert(1)")));
        QVERIFY(LinkText::isWebLink(QStringLiteral("HTTPS://Example.org/x")));
    }
};

TUVO_TEST_MAIN(TestLinkText)
#include "tst_linktext.moc"
