/*
 * Checks the texts and numbers shown for a transfer: time left, loaded and total size, speed,
 * fraction and percentage. The functions under test are static and get their times as arguments,
 * so no clock or network is needed. The tables mainly cover the edges, where values are cut off
 * rather than rounded and where missing or impossible input gets a dash or a fixed limit.
 */
#include "TempDataDirs.h"
#include "Text/TransferText.h"

#include <QTest>
#include <limits>

class TestTransferText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eta_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        // Fractions of a second are cut off; rounding would give 60 s here.
        QTest::newRow("just under a minute") << 59.9 << "59s";
        QTest::newRow("a minute") << 60.0 << "1m 0s";
        QTest::newRow("just under an hour") << 3599.0 << "59m 59s";
        QTest::newRow("an hour") << 3600.0 << "1h 0m";
        // 7325 s is 2 h, 2 min and 5 s; from one hour up the seconds are dropped.
        QTest::newRow("hours") << 7325.0 << "2h 2m";
        QTest::newRow("negative zero") << -0.0 << "0s";
        QTest::newRow("negative") << -1.0 << "—";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "—";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "—";
        // Huge values stop at a ceiling: this text is that of 1,000,000,000 s, with the last 40 s
        // dropped.
        QTest::newRow("beyond any integer") << 1e300 << "277777h 46m";
    }
    void eta()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(TransferText::eta(seconds), text);
    }

    void downloadTexts_data()
    {
        QTest::addColumn<qint64>("loaded");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("elapsedMs");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        // 5 MiB in 2 s makes 2.5 MB/s, and the 10 MiB still to come take 4 s at that speed.
        QTest::newRow("known size") << qint64(5242880) << qint64(15728640) << 2000 << "5.0 / 15.0 MB · 33%"
                                    << "2.5 MB/s · 4s left";
        QTest::newRow("unknown size") << qint64(5242880) << qint64(-1) << 2000 << "5.0 MB"
                                      << "2.5 MB/s";
        QTest::newRow("first half second") << qint64(5242880) << qint64(15728640) << 500 << "5.0 / 15.0 MB · 33%"
                                           << "starting…";
        QTest::newRow("no byte yet") << qint64(0) << qint64(100) << 4000 << "0.0 / 0.0 MB · 0%"
                                     << "starting…";
        // The percentage stops at 100, and a remainder below zero has no time left, hence the
        // dash.
        QTest::newRow("more than announced") << qint64(2097152) << qint64(1048576) << 1000 << "2.0 / 1.0 MB · 100%"
                                             << "2.0 MB/s · — left";
    }
    void downloadTexts()
    {
        QFETCH(qint64, loaded);
        QFETCH(qint64, total);
        QFETCH(int, elapsedMs);
        QFETCH(QString, left);
        QFETCH(QString, right);
        const QDateTime start(QDate(2026, 5, 9), QTime(12, 0), Qt::UTC);
        QCOMPARE(TransferText::downloadLeft(loaded, total), left);
        QCOMPARE(TransferText::downloadRight(loaded, total, start, start.addMSecs(elapsedMs)), right);
    }

    void fractionsAndPercentages()
    {
        QCOMPARE(TransferText::fraction(10, 0), 0.0);
        QCOMPARE(TransferText::fraction(30, 20), 1.0);
        QCOMPARE(TransferText::fraction(-5, 20), 0.0);
        // Cut off, not rounded, so that 100% does not show before the end.
        QCOMPARE(TransferText::percent(0.999), 99);
        QCOMPARE(TransferText::percent(0.305), 30);
        QCOMPARE(TransferText::percent(1.0), 100);
        QCOMPARE(TransferText::percent(std::numeric_limits<double>::quiet_NaN()), 0);
    }
};

TUVO_TEST_MAIN(TestTransferText)
#include "tst_transfertext.moc"
