#pragma once

#include "Models/AppSettings.h"
#include "Stores/TranscribeJob.h"

#include <QHash>
#include <QJSValue>
#include <QObject>
#include <QUuid>
#include <QtQmlIntegration>
#include <functional>
#include <memory>

class Clock;
class DownloadStore;
class Episode;
class LocalWhisperService;
class ModelContext;
class TaskCenter;
struct WhisperResult;

// Runs an episode's transcription from audio to stored transcript: one job per episode id, on the main
// thread, with its background task, live lines and toasts.
class TranscribeStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created at start-up")

public:
    using AnalyzeCallback = std::function<void(Episode *)>;
    using ToastCallback = std::function<void(const QString &)>;

    explicit TranscribeStore(DownloadStore *downloads, LocalWhisperService *local = nullptr,
        TaskCenter *tasks = nullptr, Clock *clock = nullptr, QObject *parent = nullptr);
    ~TranscribeStore() override;

    const QHash<QString, TranscribeJob> &jobs() const { return m_jobs; }
    // The episode's job for the screens, or null.
    Q_INVOKABLE QVariant job(const QString &episodeId) const;

    void startTranscribe(Episode *episode, const AppSettings &settings, ModelContext *ctx, AnalyzeCallback onAnalyze,
        ToastCallback toast);
    // The same for the screens: `onAnalyze` receives the episode, `toast` the message.
    Q_INVOKABLE void startTranscribe(Episode *episode, const AppSettings &settings, ModelContext *ctx,
        const QJSValue &onAnalyze, const QJSValue &toast);
    Q_INVOKABLE void cancel(const QString &episodeId);

signals:
    void jobsChanged(const QString &episodeId);

private:
    struct Run;
    using RunPtr = std::shared_ptr<Run>;

    TranscribeJob *currentJob(const Run &run);
    void changeJob(const Run &run, const std::function<void(TranscribeJob &)> &change);
    Episode *episodeOf(const Run &run) const;
    bool stopsHere(const RunPtr &run);

    void fetchAudio(const RunPtr &run);
    void poll(const RunPtr &run);
    void runLocal(const RunPtr &run, const QString &audio);
    void runCloud(const RunPtr &run, const QString &audio);
    void storeLines(const RunPtr &run, Episode *episode, const WhisperResult &result, bool skipRepeats);
    void succeeded(const RunPtr &run);
    void cancelled(const RunPtr &run);
    void failed(const RunPtr &run, const QString &message);

    DownloadStore *m_downloads;
    LocalWhisperService *m_local;
    TaskCenter *m_tasks;
    Clock *m_clock;
    quint64 m_serial = 0;
    QHash<QString, TranscribeJob> m_jobs;
};
