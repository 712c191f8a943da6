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

// The downloads of episode audio, one job per episode id, on the main thread.
class DownloadStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created at start-up")

public:
    using Waiter = std::function<void(const QString &filePath, const std::optional<AudioJobError> &error)>;

    explicit DownloadStore(Clock *clock = nullptr, QObject *parent = nullptr);

    const QHash<QString, DownloadJob> &jobs() const { return m_jobs; }
    // The episode's job for the screens, or null.
    Q_INVOKABLE QVariant job(const QString &episodeId) const;

    Q_INVOKABLE void startDownload(Episode *episode, ModelContext *ctx);
    // The existing file, else the file of a new or already running download; `done` runs exactly once.
    void downloadIfNeeded(Episode *episode, ModelContext *ctx, Waiter done);
    Q_INVOKABLE void cancel(const QString &episodeId);
    // Deletes the audio file and marks the episode not downloaded; gives "" when that is done, else what
    // went wrong (a file that cannot be deleted leaves the episode downloaded).
    Q_INVOKABLE QString removeDownload(Episode *episode, ModelContext *ctx);

    // How long a silent server and a whole download may take; tests shorten them.
    void setLimits(TransferLimits limits) { m_limits = limits; }

signals:
    void jobsChanged(const QString &episodeId);

private:
    void start(Episode *episode, ModelContext *ctx);
    void applyProgress(const QString &id, quint64 serial, qint64 written, qint64 expected);
    void transferEnded(const QString &id, quint64 serial, QPointer<ModelContext> ctx, const QString &path,
        const std::optional<AudioJobError> &error);
    void finish(const QString &id, const QString &path, const std::optional<AudioJobError> &error);
    void failJob(const QString &id, const QString &message);
    void failAwaiters(const QString &id, const AudioJobError &error);

    Clock *m_clock;
    TransferLimits m_limits;
    quint64 m_serial = 0;
    QHash<QString, DownloadJob> m_jobs;
    QHash<QString, QList<Waiter>> m_awaiters;
};
