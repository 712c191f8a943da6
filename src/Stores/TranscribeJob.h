#pragma once

#include "Models/TimedLine.h"
#include "Platform/CancelToken.h"

#include <QList>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// One episode's transcription as the screens see it.
struct TranscribeJob
{
    Q_GADGET
    QML_VALUE_TYPE(transcribeJob)
    Q_PROPERTY(Stage stage MEMBER stage CONSTANT)
    Q_PROPERTY(double stageProgress MEMBER stageProgress CONSTANT)
    Q_PROPERTY(double overallProgress READ overallProgress CONSTANT)
    Q_PROPERTY(QString error MEMBER error CONSTANT)
    Q_PROPERTY(bool running READ running CONSTANT)
    // The model in use as the banner names it: the on-device choice in capitals, else the cloud model.
    Q_PROPERTY(QString modelLabel MEMBER modelLabel CONSTANT)

public:
    enum class Stage { FetchingAudio, LoadingModel, DownloadingModel, Transcribing, Finalizing };
    Q_ENUM(Stage)

    Stage stage = Stage::FetchingAudio;
    double stageProgress = 0;
    QString error; // set only on a kept failed job
    QString modelLabel;
    CancelTokenPtr task; // while it runs
    quint64 serial = 0; // which start of the episode's transcription this is
    QList<TimedLine> streamingLines; // in time order
    QSet<qint64> streamingIDs;

    bool running() const { return task != nullptr; }

    // One figure over the whole job.
    double overallProgress() const
    {
        switch (stage) {
        case Stage::FetchingAudio:
            return 0.3 * stageProgress;
        case Stage::LoadingModel:
            return 0.3 + 0.05 * stageProgress;
        case Stage::DownloadingModel:
            return 0.3 + 0.2 * stageProgress;
        case Stage::Transcribing:
            return 0.5 + 0.5 * stageProgress;
        case Stage::Finalizing:
            break;
        }
        return 1.0;
    }

    // Adds lines not seen in this run, keeping the list in time order; a batch that starts at or after
    // the last line is appended without sorting.
    void appendStreaming(const QList<TimedLine> &lines)
    {
        QList<TimedLine> taken;
        for (const TimedLine &line : lines) {
            if (streamingIDs.contains(line.id))
                continue;
            streamingIDs.insert(line.id);
            taken.append(line);
        }
        if (taken.isEmpty())
            return;
        std::stable_sort(taken.begin(), taken.end(), [](auto &a, auto &b) { return a.t < b.t; });
        if (streamingLines.isEmpty() || streamingLines.last().t <= taken.first().t) {
            streamingLines += taken;
            return;
        }
        QList<TimedLine> merged;
        merged.reserve(streamingLines.size() + taken.size());
        qsizetype i = 0, j = 0;
        while (i < streamingLines.size() && j < taken.size())
            merged.append(taken[j].t < streamingLines[i].t ? taken[j++] : streamingLines[i++]);
        merged += streamingLines.mid(i);
        merged += taken.mid(j);
        streamingLines = merged;
    }
};

// Makes the stages reachable from QML as TranscribeJob.FetchingAudio, TranscribeJob.Transcribing, ...
namespace TranscribeJobForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(TranscribeJob)
QML_NAMED_ELEMENT(TranscribeJob)
} // namespace TranscribeJobForeign
