/*
 * Checks the words and figures a TranscribeJob gives out for each stage, when it signals them, and
 * how StreamingLinesModel collects live lines. The stage table feeds one job per row through
 * begin() and setStage() and compares its getters with the expected columns. The other two tests
 * count signals with QSignalSpy, because a listener should hear of a change but not of a repeat.
 */
#include "Stores/StreamingLinesModel.h"
#include "Stores/TranscribeJob.h"
#include "TempDataDirs.h"

#include <QSignalSpy>
#include <QtTest>

// Makes the enum known to Qt's meta-type system so that it can be a column of test data; the macro
// has to stand outside any namespace or class.
Q_DECLARE_METATYPE(TranscribeJob::Stage)

// Every text and figure of a transcription comes from its one job: the screens' label, the banner's two
// lines, the task list's subtitle and the one progress figure.
class TestTranscribeJob : public QObject
{
    Q_OBJECT

private slots:
    void stages_data()
    {
        using Stage = TranscribeJob::Stage;
        QTest::addColumn<Stage>("stage");
        QTest::addColumn<double>("stageProgress");
        // Decides whether the task's subtitle carries a percentage. The progress figure is worked
        // out either way.
        QTest::addColumn<bool>("measured");
        QTest::addColumn<double>("progress");
        // The plain string literals in the rows are stored by QTest as QString, which is why the
        // text columns have that type.
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<QString>("task");
        QTest::newRow("fetching audio from a file at hand")
            << Stage::FetchingAudio << 1.0 << false << 0.3 << "Fetching audio…"
            << "FETCHING AUDIO"
            << "Getting the audio file ready"
            << "Fetching audio…";
        // Fetching fills the first 0.3 of the job: 0.5 × 0.3 = 0.15. The percentage shown is that
        // of the whole job, 15%, not the 50% of the stage.
        QTest::newRow("fetching audio through a download")
            << Stage::FetchingAudio << 0.5 << true << 0.15 << "Fetching audio…"
            << "FETCHING AUDIO"
            << "Getting the audio file ready"
            << "Fetching audio · 15%";
        // LoadingModel has two task texts under one label: at stage progress 0 the model is being
        // checked, at 1 it is being loaded. The job moves from 0.3 to 0.35 meanwhile.
        QTest::newRow("checking the model") << Stage::LoadingModel << 0.0 << false << 0.3 << "Loading model…"
                                            << "LOADING MODEL · FAST"
                                            << "Warming up the model — first run takes a moment"
                                            << "Checking model…";
        QTest::newRow("loading the model") << Stage::LoadingModel << 1.0 << false << 0.35 << "Loading model…"
                                           << "LOADING MODEL · FAST"
                                           << "Warming up the model — first run takes a moment"
                                           << "Loading model…";
        QTest::newRow("downloading the model") << Stage::DownloadingModel << 0.5 << true << 0.4 << "Downloading model…"
                                               << "DOWNLOADING MODEL · FAST"
                                               << "Downloading the model from the network"
                                               << "Downloading model · 40%";
        // Decoding takes the second half of the job, so a stage progress of 0 already stands at
        // 0.5.
        QTest::newRow("decoding just begun, half the job done")
            << Stage::Transcribing << 0.0 << true << 0.5 << "Transcribing…"
            << "TRANSCRIBING · FAST"
            << "Decoding speech, line by line"
            << "Transcribing · 50%";
        // 0.5 + 0.5 × 0.999 = 0.9995, which is 99.95%. Cutting instead of rounding keeps the text
        // from saying 100% before decoding is over.
        QTest::newRow("decoding, the percentage truncated")
            << Stage::Transcribing << 0.999 << true << 0.9995 << "Transcribing…"
            << "TRANSCRIBING · FAST"
            << "Decoding speech, line by line"
            << "Transcribing · 99%";
        QTest::newRow("the cloud, which says no percentage")
            << Stage::Transcribing << 0.0 << false << 0.5 << "Transcribing…"
            << "TRANSCRIBING · FAST"
            << "Decoding speech, line by line"
            << "Transcribing…";
        // The stage progress of 0.2 is ignored here. Like fetching, this stage has no model name
        // in its headline.
        QTest::newRow("finalizing is full whatever its own progress")
            << Stage::Finalizing << 0.2 << false << 1.0 << "Finalizing…"
            << "FINALIZING"
            << "Saving transcript"
            << "Finalizing…";
    }
    void stages()
    {
        QFETCH(TranscribeJob::Stage, stage);
        QFETCH(double, stageProgress);
        QFETCH(bool, measured);
        TranscribeJob job(QStringLiteral("e"), QStringLiteral("FAST"));
        // Before begin() the job already has a subtitle, which a task can show from the moment it
        // is added.
        QCOMPARE(job.taskSubtitle(), QStringLiteral("Preparing…"));
        job.begin();
        job.setStage(stage, stageProgress, measured);
        QTEST(job.progress(), "progress");
        QTEST(job.taskProgress(), "progress");
        QTEST(job.label(), "label");
        QTEST(job.headline(), "headline");
        QTEST(job.explanation(), "explanation");
        QTEST(job.taskSubtitle(), "task");
    }

    void theTaskHearsOnlyWhatItShows()
    {
        TranscribeJob job(QStringLiteral("e"), QStringLiteral("whisper-1"));
        QSignalSpy task(&job, &TranscribeJob::taskChanged);
        QSignalSpy changed(&job, &TranscribeJob::changed);
        job.begin();
        job.setStage(TranscribeJob::Stage::Transcribing, 0.3, true);
        job.setStage(TranscribeJob::Stage::Transcribing, 0.3, true); // no change at all
        // One signal for begin() and one for the first setStage(); the identical second call adds
        // none.
        QCOMPARE(task.size(), 2);
        job.setWaiting();
        QCOMPARE(job.taskSubtitle(), QStringLiteral("Waiting for another transcription…"));
        QCOMPARE(task.size(), 3);
        job.appendLines({ { 1, 0, QStringLiteral("a"), {} } });
        job.fail(QStringLiteral("boom"));
        QVERIFY(!job.running());
        QCOMPARE(job.error(), QStringLiteral("boom"));
        QCOMPARE(task.size(), 3); // lines and the failure are the job's; the task list hears them from the store
        QCOMPARE(changed.size(), 4);
        QCOMPARE(job.lines()->rowCount(), 1);
    }

    void liveLinesOncePerKeyInTimeOrder()
    {
        StreamingLinesModel lines;
        QSignalSpy changed(&lines, &StreamingLinesModel::linesChanged);
        lines.append({ { 30, 3, QStringLiteral("c"), {} }, { 10, 1, QStringLiteral("a"), {} } });
        // The key of "a" is already taken, so the first text stays and "a again" is dropped. "b"
        // goes between the two lines there: a, c becomes a, b, c.
        lines.append({ { 10, 1, QStringLiteral("a again"), {} }, { 20, 2, QStringLiteral("b"), {} } });
        lines.append({ { 30, 3, QStringLiteral("c"), {} } }); // nothing new: no change
        QStringList texts;
        for (const TimedLine &line : lines.allLines())
            texts.append(line.text);
        QCOMPARE(texts, (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));
        // Counted per append() that brought something new, not per line. The count is read before
        // clear(), so a signal from clearing would not matter here.
        QCOMPARE(changed.size(), 2);
        lines.clear();
        QCOMPARE(lines.rowCount(), 0);
        // clear() has to forget the keys along with the lines, or this line would be taken for a
        // repeat and left out.
        lines.append({ { 10, 1, QStringLiteral("a"), {} } }); // a new run takes the key again
        QCOMPARE(lines.rowCount(), 1);
    }
};

TUVO_TEST_MAIN(TestTranscribeJob)
#include "tst_transcribejob.moc"
