#pragma once

#include "Stores/DownloadJob.h"
#include "Stores/TranscribeJob.h"

#include <QString>
#include <QtQmlIntegration>
#include <optional>

// The progress ring an episode row shows for its jobs: a transcription in any state (a failed one
// stays at the stage where it stopped) wins over a download, and a download shows only while it runs.
// `label` is in English for the view to translate.
struct JobRing
{
    Q_GADGET
    QML_VALUE_TYPE(jobRing)
    Q_PROPERTY(double progress MEMBER progress CONSTANT FINAL)
    Q_PROPERTY(QString label MEMBER label CONSTANT FINAL)

public:
    double progress = 0;
    QString label;

    static std::optional<JobRing> of(const DownloadJob *download, const TranscribeJob *transcription);

    friend bool operator==(const JobRing &a, const JobRing &b)
    {
        return a.progress == b.progress && a.label == b.label;
    }
};
