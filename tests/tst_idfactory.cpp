#include "Text/IDFactory.h"
#include "TempDataDirs.h"

#include <QTest>

class TestIDFactory : public QObject
{
    Q_OBJECT

private slots:
    void djb2_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << ""
                               << "45h";
        QTest::newRow("abc") << "abc"
                             << "3772q3";
        // ((5381 * 33) + 0x1F600) written in base 36: a scalar outside the BMP counts once, not as two
        // UTF-16 halves.
        QTest::newRow("astral scalar") << QString::fromUcs4(U"\U0001F600", 1)
                                       << QString::number(5381ull * 33 + 0x1F600, 36);
        // A long feed address wraps around 64 bits instead of overflowing.
        QTest::newRow("wraps") << QString(200, u'z') << [] {
            quint64 h = 5381;
            for (int i = 0; i < 200; ++i)
                h = h * 33 + 'z';
            return QString::number(h, 36);
        }();
    }

    void djb2()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(IDFactory::djb2(text), expected);
    }
};

TUVO_TEST_MAIN(TestIDFactory)
#include "tst_idfactory.moc"
