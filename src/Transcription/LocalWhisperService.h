#pragma once

#include "Models/LocalWhisperModel.h"
#include "Platform/CancelToken.h"
#include "Transcription/LocalWhisperError.h"
#include "Transcription/LocalWhisperStage.h"
#include "Transcription/SpeechEngineBackend.h"
#include "Transcription/WhisperResult.h"

#include <QObject>
#include <QQmlEngine>
#include <QThreadPool>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// The on-device engine: keeps one loaded recogniser for the process, fetches models into "Tuvo/Orvane",
// and runs transcriptions one after another on its own thread, so two overlapping runs never share the
// recogniser's callbacks. Every report reaches the caller on the main thread.
class LocalWhisperService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The size in bytes of each on-device model's package by model id, as measurePackages() last found
    // it: the installed folder when the model is on disk, else what the hub serves. A model whose size is
    // not known (yet) is missing.
    Q_PROPERTY(QVariantMap packageBytes READ packageBytes NOTIFY packageBytesChanged FINAL)
    Q_PROPERTY(QVariantList models READ models CONSTANT FINAL)
public:
    struct Request
    {
        QString audioPath;
        LocalWhisperModel model = LocalWhisperModel::Balanced;
        QString language; // null: detect
        double audioDuration = 0; // seconds, for progress only
        int workers = 0; // 0: from the number of processors
    };
    using StageCallback = std::function<void(const LocalWhisperStage &)>;
    // The live lines of one decoded window: trimmed texts, never empty; `t` is the window start plus the
    // segment's start, not rounded.
    using SegmentsCallback = std::function<void(const QList<TimedLine> &)>;
    using Completion = std::function<void(const WhisperResult &, const std::optional<LocalWhisperError> &)>;
    using FreeSpaceProbe = std::function<std::optional<qint64>(const QString &folder)>;

    // Must be created on the main thread.
    explicit LocalWhisperService(std::shared_ptr<SpeechEngineBackend> backend, QObject *parent = nullptr);
    ~LocalWhisperService() override;
    // Returns once no run is under way. The shared instance lives until the application object goes,
    // and by then other threads can no longer deliver their events: whoever starts runs waits for them
    // (after cancelling) as it goes.
    void waitForRuns();

    // The process's instance, on the pocketsphinx backend.
    static LocalWhisperService &shared();

    static LocalWhisperService *create(QQmlEngine *, QJSEngine *);

    static bool isModelCached(LocalWhisperModel model);
    // Every on-device model in the order of the choices (fast, balanced, highest), each {id, title,
    // recommended}; caption() tells its size, speed and quality.
    static QVariantList models();
    // For the screens: whether the model with this id is downloaded and complete.
    Q_INVOKABLE bool isModelIdCached(const QString &modelId) const;
    static QString cachedModelFolder(LocalWhisperModel model); // null when none is complete
    static qint64 requiredBytes(LocalWhisperModel model);

    QVariantMap packageBytes() const { return m_packageBytes; }
    // Measures every model's package again: installed folders and a hub folder at once, an http(s) hub's
    // manifests when they answer.
    Q_INVOKABLE void measurePackages();
    // A package size for a caption: "~36 MB" (whole megabytes of 1,048,576 bytes, at least 1), "" for an
    // unknown size.
    static QString sizeText(const QVariant &bytes);
    // A model's caption wherever it is chosen: its package size, speed and quality joined by " · ", the
    // size left out while it is not known ("" for an id that names no model).
    Q_INVOKABLE static QString caption(const QString &modelId, const QVariant &packageBytes);
    static int workerCount(int processors);

    std::optional<LocalWhisperError> checkDiskSpace(LocalWhisperModel model) const;
    // Free bytes of a folder's volume; nullopt when the volume cannot be asked.
    void setFreeSpaceProbe(FreeSpaceProbe probe) { m_freeSpace = std::move(probe); }

    // `onSegment` may be empty. Callbacks run on the main thread while `context` lives; `done` once.
    void transcribe(const Request &request, QObject *context, StageCallback onStage, SegmentsCallback onSegment,
        Completion done, CancelTokenPtr cancel = CancelToken::make());

Q_SIGNALS:
    void packageBytesChanged();

private:
    void setPackageBytes(const QString &modelId, qint64 bytes);

    using Report = std::function<void(const LocalWhisperStage &)>;
    std::optional<LocalWhisperError> run(const Request &request, const Report &report, const SegmentsCallback &segments,
        const CancelToken &cancel, WhisperResult *result);
    std::optional<LocalWhisperError> prepare(LocalWhisperModel model, const Report &report, const CancelToken &cancel);
    QString ensureDownloaded(LocalWhisperModel model, const QString &modelsDir, const Report &report,
        const CancelToken &cancel, std::optional<LocalWhisperError> *error);

    std::shared_ptr<SpeechEngineBackend> m_backend;
    FreeSpaceProbe m_freeSpace;
    // Touched only on the service's thread.
    std::shared_ptr<SpeechEngine> m_pipeline;
    std::optional<LocalWhisperModel> m_loadedModel;
    QVariantMap m_packageBytes;
    std::atomic_int m_runs = 0; // started and not yet ended, waiting ones included
    QThreadPool m_thread;
};
