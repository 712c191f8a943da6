#pragma once

#include "Models/TimedLine.h"
#include "Stores/TaskSource.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

class StreamingLinesModel;
Q_MOC_INCLUDE("Stores/StreamingLinesModel.h")

// One episode's transcription as every view and the task list read it: its stage and the progress within
// it, one figure over the whole job, the texts of the stage, its failure, and the live lines of an
// on-device run. Only TranscribeStore changes it. A job that succeeds or is cancelled goes away; a failed
// one stays, no longer running, until the episode is transcribed again or the job is cancelled. Main
// thread only.
class TranscribeJob final : public TaskSource
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through TranscribeStore.job(episodeId)")
    Q_PROPERTY(QString episodeId READ episodeId CONSTANT FINAL)
    Q_PROPERTY(Stage stage READ stage NOTIFY changed FINAL)
    Q_PROPERTY(double stageProgress READ stageProgress NOTIFY changed FINAL)
    // One figure over the whole job, 0 to 1.
    Q_PROPERTY(double progress READ progress NOTIFY changed FINAL)
    // The stage in English for the views to translate: "Transcribing…".
    Q_PROPERTY(QString label READ label NOTIFY changed FINAL)
    // The banner's two lines: "TRANSCRIBING · FAST", shown as written, and what the stage does, in English.
    Q_PROPERTY(QString headline READ headline NOTIFY changed FINAL)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed FINAL)
    // The model in use: the on-device choice in capitals, else the cloud model.
    Q_PROPERTY(QString modelLabel READ modelLabel CONSTANT FINAL)
    Q_PROPERTY(bool running READ running NOTIFY changed FINAL)
    // The failure's message; empty while the job runs.
    Q_PROPERTY(QString error READ error NOTIFY changed FINAL)
    // The lines decoded so far, as the transcript list shows them.
    Q_PROPERTY(StreamingLinesModel *lines READ lines CONSTANT FINAL)

public:
    enum class Stage { FetchingAudio, LoadingModel, DownloadingModel, Transcribing, Finalizing };
    Q_ENUM(Stage)

    TranscribeJob(const QString &episodeId, const QString &modelLabel, QObject *parent = nullptr);
    ~TranscribeJob() override;

    QString episodeId() const { return m_episodeId; }
    Stage stage() const { return m_stage; }
    double stageProgress() const { return m_stageProgress; }
    double progress() const;
    QString label() const;
    QString headline() const;
    QString explanation() const;
    QString modelLabel() const { return m_modelLabel; }
    bool running() const { return m_error.isNull(); }
    QString error() const { return m_error; }
    StreamingLinesModel *lines() const { return m_lines; }
    // Every live line in time order, shown or not.
    const QList<TimedLine> &streamingLines() const;

    QString taskSubtitle() const override;
    double taskProgress() const override { return progress(); }

    // The run has begun its first step (before, the task list says it is preparing).
    void begin();
    // Where the run stands. `measured`: the stage reports its progress, which the task list then shows as
    // a percentage.
    void setStage(Stage stage, double stageProgress, bool measured = false);
    // The run waits for another on-device run, which holds the one engine.
    void setWaiting();
    void appendLines(const QList<TimedLine> &lines);
    void clearLines();
    // The job stops running and keeps `message`.
    void fail(const QString &message);

Q_SIGNALS:
    void changed();

private:
    template<class Change> void change(Change &&apply);

    const QString m_episodeId;
    const QString m_modelLabel;
    Stage m_stage = Stage::FetchingAudio;
    double m_stageProgress = 0;
    bool m_begun = false;
    bool m_measured = false;
    bool m_waiting = false;
    QString m_error; // null while running
    StreamingLinesModel *m_lines;
};
