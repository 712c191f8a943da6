#pragma once

#include "Stores/DownloadJob.h"
#include "Transcription/AudioJobError.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QtQmlIntegration>
#include <functional>
#include <optional>

class Clock;
class Episode;
class ModelContext;
Q_MOC_INCLUDE("Models/Episode.h")

// The downloads of episode audio, one job per episode id, into the records of `context`, on the main
// thread.
class DownloadStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created at start-up")

public:
    using Waiter = std::function<void(const QString &filePath, const std::optional<AudioJobError> &error)>;

    explicit DownloadStore(ModelContext *context, Clock *clock = nullptr, QObject *parent = nullptr);

    // The episode's job, or null.
    Q_INVOKABLE DownloadJob *job(const QString &episodeId) const;
    const QHash<QString, DownloadJob *> &jobs() const { return m_jobs; }

    Q_INVOKABLE void startDownload(Episode *episode);
    // The existing file, else the file of a new or already running download; `done` runs exactly once.
    void downloadIfNeeded(Episode *episode, Waiter done);
    Q_INVOKABLE void cancel(const QString &episodeId);
    // Deletes the audio file and marks the episode not downloaded; gives "" when that is done, else what
    // went wrong (a file that cannot be deleted leaves the episode downloaded).
    Q_INVOKABLE QString removeDownload(Episode *episode);

signals:
    // A job came or went.
    void jobsChanged(const QString &episodeId);

private:
    void start(Episode *episode);
    void transferEnded(const QString &id, const QPointer<DownloadJob> &job, const QString &path,
        const std::optional<AudioJobError> &error);
    void finish(const QString &id, const QString &path, const std::optional<AudioJobError> &error);
    void replaceJob(const QString &id, DownloadJob *job);
    void failAwaiters(const QString &id, const AudioJobError &error);

    QPointer<ModelContext> m_context;
    Clock *m_clock;
    QHash<QString, DownloadJob *> m_jobs;
    QHash<QString, QList<Waiter>> m_awaiters;
};
