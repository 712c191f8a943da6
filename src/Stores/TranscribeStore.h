#pragma once

#include "Platform/CancelToken.h"
#include "Stores/TranscribeJob.h"

#include <QHash>
#include <QObject>
#include <QtQmlIntegration>
#include <memory>

class AppStore;
class Clock;
class DownloadStore;
class Episode;
class LocalWhisperService;
class TaskCenter;
struct WhisperResult;
Q_MOC_INCLUDE("Models/Episode.h")

// Runs an episode's transcription from audio to stored transcript: one job per episode id, on the main
// thread, with its task in the task list, its live lines, its toasts and the analysis that follows it. It
// reads the context, the settings and the toasts of `app`, whose settings at the start are the run's.
class TranscribeStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created at start-up")

public:
    TranscribeStore(DownloadStore *downloads, AppStore *app, LocalWhisperService *local = nullptr,
        TaskCenter *tasks = nullptr, Clock *clock = nullptr, QObject *parent = nullptr);
    ~TranscribeStore() override;

    // The episode's job, or null.
    Q_INVOKABLE TranscribeJob *job(const QString &episodeId) const;
    const QHash<QString, TranscribeJob *> &jobs() const { return m_jobs; }

    // Starts the episode's transcription unless one runs; a failed job gives way to the new one. With the
    // cloud engine and no OpenAI key it says so and opens the settings instead. True when a transcription
    // runs for the episode afterwards.
    Q_INVOKABLE bool startTranscribe(Episode *episode);
    // Stops the episode's transcription and forgets its job, also a failed one.
    Q_INVOKABLE void cancel(const QString &episodeId);

signals:
    // A job came or went.
    void jobsChanged(const QString &episodeId);

private:
    struct Run;
    using RunPtr = std::shared_ptr<Run>;

    TranscribeJob *currentJob(const Run &run) const;
    Episode *episodeOf(const Run &run) const;
    void removeJob(const QString &episodeId);
    bool stopsHere(const RunPtr &run);

    void fetchAudio(const RunPtr &run);
    void poll(const RunPtr &run);
    // The audio is there: on to the engine. `measured`: the file came through a download, whose progress
    // the task list showed.
    void transcribe(const RunPtr &run, const QString &audio, bool measured);
    void runLocal(const RunPtr &run, const QString &audio);
    void runCloud(const RunPtr &run, const QString &audio);
    bool storeLines(const RunPtr &run, Episode *episode, const WhisperResult &result, bool skipRepeats);
    void succeeded(const RunPtr &run, const QString &taskText, const QString &toastText);
    // A failure or a cancellation, by the error's own say.
    template<class Error> void ended(const RunPtr &run, const Error &error);
    void cancelled(const RunPtr &run);
    void failed(const RunPtr &run, const QString &message);

    DownloadStore *m_downloads;
    AppStore *m_app;
    LocalWhisperService *m_local;
    TaskCenter *m_tasks;
    Clock *m_clock;
    QHash<QString, TranscribeJob *> m_jobs;
    QHash<QString, CancelTokenPtr> m_tokens; // of the jobs that run
};
