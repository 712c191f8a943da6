#include "Screens/Episode/JobRing.h"
#include "TempDataDirs.h"

#include <QtTest>

Q_DECLARE_METATYPE(TranscribeJob::Stage)

namespace {

DownloadJob download(qint64 loaded, qint64 total, bool failed = false)
{
    DownloadJob job;
    job.serial = 1;
    job.loaded = loaded;
    job.total = total;
    if (failed)
        job.error = QStringLiteral("The connection was lost.");
    return job;
}

TranscribeJob transcription(TranscribeJob::Stage stage, double stageProgress, bool failed = false)
{
    TranscribeJob job;
    job.stage = stage;
    job.stageProgress = stageProgress;
    if (failed)
        job.error = QStringLiteral("The model could not be loaded.");
    return job;
}

} // namespace

class TestJobRing : public QObject
{
    Q_OBJECT

private slots:
    void transcriptionStages_data()
    {
        using Stage = TranscribeJob::Stage;
        QTest::addColumn<Stage>("stage");
        QTest::addColumn<double>("stageProgress");
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("label");
        QTest::newRow("fetching audio") << Stage::FetchingAudio << 0.5 << 0.15 << "Fetching audio…";
        QTest::newRow("loading the model") << Stage::LoadingModel << 1.0 << 0.35 << "Loading model…";
        QTest::newRow("downloading the model") << Stage::DownloadingModel << 0.5 << 0.4 << "Downloading model…";
        QTest::newRow("transcribing") << Stage::Transcribing << 0.5 << 0.75 << "Transcribing…";
        QTest::newRow("finalizing is full whatever its own progress")
            << Stage::Finalizing << 0.2 << 1.0 << "Finalizing…";
    }
    void transcriptionStages()
    {
        QFETCH(TranscribeJob::Stage, stage);
        QFETCH(double, stageProgress);
        QFETCH(double, progress);
        QFETCH(QString, label);
        const TranscribeJob job = transcription(stage, stageProgress);
        const std::optional<JobRing> ring = JobRing::of(nullptr, &job);
        QVERIFY(ring);
        QCOMPARE(ring->progress, progress);
        QCOMPARE(ring->label, label);
    }

    void whichJobShows()
    {
        const DownloadJob running = download(50, 200);
        const DownloadJob failed = download(50, 200, true);
        const TranscribeJob stopped = transcription(TranscribeJob::Stage::Transcribing, 0.2, true);

        QVERIFY(!JobRing::of(nullptr, nullptr));
        QCOMPARE(JobRing::of(&running, nullptr), (JobRing { 0.25, QStringLiteral("Downloading") }));
        // A failed download shows nothing; a failed transcription stays where it stopped.
        QVERIFY(!JobRing::of(&failed, nullptr));
        QCOMPARE(JobRing::of(nullptr, &stopped), (JobRing { 0.6, QStringLiteral("Transcribing…") }));
        // The transcription wins over a download of the same episode.
        QCOMPARE(JobRing::of(&running, &stopped)->label, QStringLiteral("Transcribing…"));
    }

    void downloadFractionStaysInRange_data()
    {
        QTest::addColumn<qint64>("loaded");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<double>("progress");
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
        const DownloadJob job = download(loaded, total);
        QCOMPARE(JobRing::of(&job, nullptr)->progress, progress);
    }
};

TUVO_TEST_MAIN(TestJobRing)
#include "tst_jobring.moc"
