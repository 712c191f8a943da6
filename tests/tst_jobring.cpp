/*
 * Checks what JobRing::of makes of a download and a transcription: nothing at all, or a progress
 * fraction with a label. Each case builds its jobs in memory, with a FakeClock supplying the time,
 * and passes them as raw pointers while the test keeps ownership. The data-driven part pins the
 * fraction where the byte counts give no usable ratio.
 */
#include "FakeClock.h"
#include "Screens/Episode/JobRing.h"
#include "TempDataDirs.h"

#include <QtTest>

class TestJobRing : public QObject
{
    Q_OBJECT

    FakeClock m_clock;

    std::unique_ptr<DownloadJob> download(qint64 loaded, qint64 total, bool failed = false)
    {
        auto job = std::make_unique<DownloadJob>(m_clock.now(), &m_clock);
        job->takeProgress(loaded, total);
        // Progress is taken before the failure, so a failed job has 50 of 200 bytes behind it and
        // its missing ring comes from the failure alone.
        if (failed)
            job->fail(QStringLiteral("The connection was lost."));
        return job;
    }

private slots:
    void whichJobShows()
    {
        const auto running = download(50, 200);
        const auto failed = download(50, 200, true);
        TranscribeJob stopped(QStringLiteral("e"), QStringLiteral("FAST"));
        stopped.setStage(TranscribeJob::Stage::Transcribing, 0.2);
        stopped.fail(QStringLiteral("The model could not be loaded."));

        QVERIFY(!JobRing::of(nullptr, nullptr));
        QCOMPARE(JobRing::of(running.get(), nullptr), (JobRing { 0.25, QStringLiteral("Downloading") }));
        // A failed download shows nothing; a failed transcription stays where it stopped.
        QVERIFY(!JobRing::of(failed.get(), nullptr));
        // 0.2 within the Transcribing stage shows as 0.6, so the ring covers more than that one
        // stage.
        QCOMPARE(JobRing::of(nullptr, &stopped), (JobRing { 0.6, QStringLiteral("Transcribing…") }));
        // The transcription wins over a download of the same episode.
        QCOMPARE(JobRing::of(running.get(), &stopped)->label, QStringLiteral("Transcribing…"));
    }

    void downloadFractionStaysInRange_data()
    {
        QTest::addColumn<qint64>("loaded");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<double>("progress");
        // A total of -1 or 0 gives no ratio: 5000 loaded bytes still show as 0.0.
        QTest::newRow("no length announced") << qint64(5000) << qint64(-1) << 0.0;
        QTest::newRow("length zero") << qint64(5000) << qint64(0) << 0.0;
        QTest::newRow("more than announced") << qint64(300) << qint64(200) << 1.0;
        QTest::newRow("nothing yet") << qint64(0) << qint64(200) << 0.0;
    }
    void downloadFractionStaysInRange()
    {
        QFETCH(qint64, loaded);
        QFETCH(qint64, total);
        QFETCH(double, progress);
        QCOMPARE(JobRing::of(download(loaded, total).get(), nullptr)->progress, progress);
    }
};

TUVO_TEST_MAIN(TestJobRing)
#include "tst_jobring.moc"
