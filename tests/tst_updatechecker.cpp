/*
 * Runs UpdateChecker against a loopback server that plays the website, with a fake clock and the
 * stored setting for the skipped version. A test scripts the reply for /version.json, lets the
 * checker fetch it, waits for checkFinished and looks at the offer that results. The skipped
 * version lives in QSettings and outlasts a checker, so init() clears it before each test. The
 * version parser is tested on its own first, because the offers rest on its reading and its order.
 */
#include "FakeClock.h"
#include "LoopbackServer.h"
#include "Platform/Hosts.h"
#include "Updates/SemVer.h"
#include "Updates/UpdateChecker.h"
#include "TempDataDirs.h"

#include <QSettings>
#include <QSignalSpy>

namespace {
using Parts = QList<qint64>;

// The extra text is pasted in raw before the closing brace, so it must bring its own leading
// comma, as in ,"minimumOS":"99.0". The version is not escaped either.
QByteArray manifest(const QByteArray &version, const QByteArray &extra = {})
{
    return "{\"version\":\"" + version + "\",\"downloadURL\":\"https://tuvo.example/get\"" + extra + "}";
}

// An empty version removes the key instead of storing an empty text, which gives the state of a
// user who has skipped nothing.
void setSkipped(const QString &version)
{
    QSettings settings(QStringLiteral("Tuvo"), QStringLiteral("Tuvo"));
    if (version.isEmpty())
        settings.remove(QLatin1StringView(UpdateChecker::kSkippedVersionKey));
    else
        settings.setValue(QLatin1StringView(UpdateChecker::kSkippedVersionKey), version);
}
} // namespace

class TestUpdateChecker : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoopbackServer> m_server;
    // One clock serves all tests of the run and is not set back in init(), so tests compare
    // against now() or advance by a span, not against fixed times.
    FakeClock m_clock;

    // Calling it again within a test replaces the earlier reply, which is how a second check gets
    // a different answer.
    void serve(const QByteArray &body, int status = 200)
    {
        m_server->route(QStringLiteral("/version.json"), ScriptedReply::text(body, "application/json", status));
    }

    static void check(UpdateChecker &checker)
    {
        // The spy must exist before the check starts, or an early signal would be missed. A failed
        // QVERIFY leaves only this helper; the calling test is marked as failed but runs on.
        QSignalSpy finished(&checker, &UpdateChecker::checkFinished);
        checker.checkNow();
        QVERIFY(finished.wait(10'000));
    }

private slots:
    void init()
    {
        m_server = std::make_unique<LoopbackServer>();
        // Each test has a new server, so the address has to be set again before a checker asks for
        // the manifest.
        Hosts::current().website = m_server->url();
        setSkipped({});
    }

    void semVer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Parts>("parts");
        QTest::newRow("plain") << "1.2.0" << Parts { 1, 2, 0 };
        QTest::newRow("v and blanks") << " \tv1.3.0\n" << Parts { 1, 3, 0 };
        QTest::newRow("suffix") << "1.2.0-beta.3" << Parts { 1, 2, 0 };
        // The leading dash does not make everything a suffix: the empty piece before it is passed
        // over and 1.4 is read.
        QTest::newRow("leading dash") << "-1.4" << Parts { 1, 4 };
        QTest::newRow("non-number piece left out") << "1.a.3" << Parts { 1, 3 };
        QTest::newRow("plus sign; a minus starts the suffix") << "+2.3-1" << Parts { 2, 3 };
        // Only a small v is taken off. "V1" is then a piece that is no number, and with no piece
        // left there is no version.
        QTest::newRow("upper-case V stays") << "V1" << Parts {};
        QTest::newRow("word") << "beta" << Parts {};
        QTest::newRow("only a dash") << "-" << Parts {};
        QTest::newRow("empty") << "" << Parts {};
    }

    void semVer()
    {
        QFETCH(QString, text);
        QFETCH(Parts, parts);
        const auto version = SemVer::parse(text);
        // An empty list in the table stands for no version at all; parse() must not return a
        // version without parts.
        QCOMPARE(version.has_value(), !parts.isEmpty());
        if (version)
            QCOMPARE(version->parts, parts);
    }

    void semVerOrder()
    {
        // Dereferences the result unchecked, so only texts that parse may be passed in.
        const auto v = [](const char *t) { return *SemVer::parse(QString::fromLatin1(t)); };
        QVERIFY(v("1.9") < v("1.10"));
        // Order and equality differ on purpose here: a missing part counts as 0 when ordering, so
        // neither of 1.2 and 1.2.0 comes first, yet they are not equal. Code that needs "not
        // newer" must use the order, not ==.
        QVERIFY(!(v("1.2") < v("1.2.0")) && !(v("1.2.0") < v("1.2")));
        QVERIFY(v("1.2") != v("1.2.0"));
        QVERIFY(v("1.2.0") < v("1.2.1"));
        QVERIFY(!(v("2") < v("1.99")));
    }

    void offers_data()
    {
        QTest::addColumn<QString>("running");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("skipped");
        QTest::addColumn<QString>("offered"); // empty: no offer
        QTest::newRow("same place in the order") << "1.2.0" << manifest("1.2") << ""
                                                 << "";
        QTest::newRow("newer patch") << "1.2.0" << manifest("1.2.1") << ""
                                     << "1.2.1";
        // The blanks and the v are ignored when comparing, but the offer carries the text exactly
        // as the manifest has it.
        QTest::newRow("written as it stands") << "1.2.0" << manifest(" v1.3.0 ") << ""
                                              << " v1.3.0 ";
        // Without its suffix the beta reads as 1.3.0, which is no newer than the running version.
        QTest::newRow("suffix cut off") << "1.3.0" << manifest("1.3.0-beta") << ""
                                        << "";
        // Read as 1.3, which comes after 1.2.0; the offer still shows the full text.
        QTest::newRow("non-number piece") << "1.2.0" << manifest("1.a.3") << ""
                                          << "1.a.3";
        QTest::newRow("unreadable version") << "1.2.0" << manifest("beta") << ""
                                            << "";
        QTest::newRow("skipped") << "1.2.0" << manifest("1.3.0") << "1.3.0"
                                 << "";
        QTest::newRow("newer than skipped") << "1.2.0" << manifest("1.3.1") << "1.3.0"
                                            << "1.3.1";
        // Skipping goes by sameness and not by place in the order, so a skipped 1.3 does not hide
        // 1.3.0.
        QTest::newRow("skipped 1.3 is not 1.3.0") << "1.2.0" << manifest("1.3.0") << "1.3"
                                                  << "1.3.0";
        QTest::newRow("macOS minimum is met on Linux") << "1.2.0" << manifest("1.3.0", ",\"minimumOS\":\"99.0\"") << ""
                                                       << "1.3.0";
        // In this row and the next two the version is newer, so it is the scheme of the address
        // alone that prevents the offer.
        QTest::newRow("plain http download")
            << "1.2.0" << QByteArray("{\"version\":\"2.0\",\"downloadURL\":\"http://tuvo.example/get\"}") << ""
            << "";
        QTest::newRow("script address") << "1.2.0"
                                        << QByteArray("{\"version\":\"2.0\",\"downloadURL\":\"javascript:alert(1)\"}")
                                        << ""
                                        << "";
        QTest::newRow("file address") << "1.2.0"
                                      << QByteArray("{\"version\":\"2.0\",\"downloadURL\":\"file:///usr/bin/true\"}")
                                      << ""
                                      << "";
        QTest::newRow("running version unreadable") << "unknown" << manifest("9.0") << ""
                                                    << "";
    }

    void offers()
    {
        QFETCH(QString, running);
        QFETCH(QByteArray, body);
        QFETCH(QString, skipped);
        QFETCH(QString, offered);
        // The setting and the reply must both be in place before the check reads them.
        setSkipped(skipped);
        serve(body);
        UpdateChecker checker(&m_clock, running);
        check(checker);
        QCOMPARE(checker.version(), offered);
        QCOMPARE(checker.hasUpdate(), !offered.isEmpty());
    }

    void wholeOfferAndRequest()
    {
        serve(manifest("1.3.0", ",\"releaseNotes\":\"Faster feeds.\",\"publishedAt\":\"2025-01-15T10:20:30.123Z\""));
        UpdateChecker checker(&m_clock, QStringLiteral("1.2.0"));
        QSignalSpy changed(&checker, &UpdateChecker::availableChanged);
        check(checker);
        const UpdateChecker::AvailableUpdate expected { QStringLiteral("1.3.0"),
            QUrl(QStringLiteral("https://tuvo.example/get")), QStringLiteral("Faster feeds."),
            QDateTime(QDate(2025, 1, 15), QTime(10, 20, 30, 123), Qt::UTC) };
        QCOMPARE(checker.available(), expected);
        QCOMPARE(changed.size(), 1);
        const RecordedRequest request = m_server->requests().constFirst();
        QCOMPARE(request.path, QStringLiteral("/version.json"));
        // The query carries the time of the check in whole seconds, taken from the checker's
        // clock, so the fake clock gives the exact value.
        QCOMPARE(request.query.queryItemValue(QStringLiteral("t")), QString::number(m_clock.now().toSecsSinceEpoch()));

        // Without fractional seconds there is no date; the offer stands.
        serve(manifest("1.3.0", ",\"publishedAt\":\"2025-01-15T10:20:30Z\""));
        // The clock has not moved since the first check: checkNow() is not bound by the daily
        // limit that checkIfDue() keeps.
        check(checker);
        QVERIFY(checker.hasUpdate());
        QCOMPARE(checker.available()->publishedAt, std::nullopt);
    }

    void unreadableReplyKeepsTheOffer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("html error page") << QByteArray("<html>Internal error</html>") << 500;
        QTest::newRow("version not text") << QByteArray("{\"version\":2,\"downloadURL\":\"https://x\"}") << 200;
        // Notes of the wrong type spoil the whole manifest, unlike an unreadable date, which is
        // merely left out. Version 3.0 would show if the reply were partly accepted.
        QTest::newRow("notes not text") << manifest("3.0", ",\"releaseNotes\":[1]") << 200;
        QTest::newRow("no download address") << QByteArray("{\"version\":\"3.0\"}") << 200;
    }

    void unreadableReplyKeepsTheOffer()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        serve(manifest("1.3.0"));
        UpdateChecker checker(&m_clock, QStringLiteral("1.2.0"));
        check(checker);
        QVERIFY(checker.hasUpdate());
        serve(body, status);
        // Moves the time on so that lastCheckAt can be told apart from that of the first check; a
        // failed check updates it as well.
        m_clock.advance(1000);
        check(checker);
        QCOMPARE(checker.version(), QStringLiteral("1.3.0"));
        QCOMPARE(checker.lastCheckAt(), m_clock.now());
    }

    void checksAtMostOncePerDay()
    {
        serve(QByteArray("not json"), 500); // a failed check counts as done, too
        UpdateChecker checker(&m_clock, QStringLiteral("1.2.0"));
        QSignalSpy finished(&checker, &UpdateChecker::checkFinished);
        checker.checkIfDue();
        QVERIFY(checker.isChecking());
        checker.checkNow(); // a check is running: returns at once
        QVERIFY(finished.wait(10'000));
        QCOMPARE(m_server->requestCount(), 1);
        m_clock.advance(60'000);
        checker.checkIfDue();
        QVERIFY(!checker.isChecking());
        // Together with the minute above this makes 86,399,999 ms, one short of a day. The next
        // single millisecond makes the check due.
        m_clock.advance(86'400'000 - 60'001);
        checker.checkIfDue();
        QVERIFY(!checker.isChecking());
        m_clock.advance(1);
        checker.checkIfDue();
        QVERIFY(checker.isChecking());
        QVERIFY(finished.wait(10'000));
        QCOMPARE(m_server->requestCount(), 2);
    }

    void skipAndOpen()
    {
        QList<QUrl> opened;
        UpdateChecker checker(&m_clock, QStringLiteral("1.2.0"));
        checker.setUrlOpener([&](const QUrl &url) { opened.append(url); });
        // With no offer both calls must do nothing: no address is opened and no skipped version is
        // stored.
        checker.skipCurrent();
        checker.openDownload();
        QVERIFY(opened.isEmpty());
        QVERIFY(!QSettings(QStringLiteral("Tuvo"), QStringLiteral("Tuvo"))
                     .contains(QLatin1StringView(UpdateChecker::kSkippedVersionKey)));

        serve(manifest("v1.4"));
        check(checker);
        checker.openDownload();
        QCOMPARE(opened, QList<QUrl> { QUrl(QStringLiteral("https://tuvo.example/get")) });
        QVERIFY(checker.hasUpdate()); // opening keeps the offer
        checker.skipCurrent();
        QVERIFY(!checker.hasUpdate());
        // Read through a new QSettings object; the version is stored as the manifest wrote it,
        // with its v.
        QCOMPARE(QSettings(QStringLiteral("Tuvo"), QStringLiteral("Tuvo"))
                     .value(QLatin1StringView(UpdateChecker::kSkippedVersionKey)),
            QVariant(QStringLiteral("v1.4")));
        check(checker);
        QVERIFY(!checker.hasUpdate());
    }
};

TUVO_TEST_MAIN(TestUpdateChecker)
#include "tst_updatechecker.moc"
