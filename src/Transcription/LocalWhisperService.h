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
#include <QVariantList>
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
    // Changes each time a model download ends, so that what shows whether a model is on disk looks again.
    Q_PROPERTY(int modelsRevision READ modelsRevision NOTIFY modelsChanged FINAL)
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

    // The process's instance, on whisper.cpp.
    static LocalWhisperService &shared();

    static LocalWhisperService *create(QQmlEngine *, QJSEngine *);

    static bool isModelCached(LocalWhisperModel model);
    // Every on-device model in the order of the choices (fast, balanced, highest), each {id, title,
    // recommended}; caption() tells its size, speed and quality.
    static QVariantList models();
    // For the screens: whether the model with this id is downloaded and complete.
    Q_INVOKABLE bool isModelIdCached(const QString &modelId) const;
    static QString cachedModelFolder(LocalWhisperModel model); // null when none is complete
    // A folder holds the model when it holds the model's file, which a download names only once checked.
    static bool isFolderComplete(const QString &folder, LocalWhisperModel model);
    // The free space a download of the model needs: the size of its file.
    static qint64 requiredBytes(LocalWhisperModel model);

    int modelsRevision() const { return m_modelsRevision; }
    // A download size for a caption: "~252 MB" (whole megabytes of 1,048,576 bytes, at least 1), "~1.5 GB"
    // from 1,000 of them.
    static QString sizeText(qint64 bytes);
    // A model's caption wherever it is chosen: its download size, speed and quality joined by " · " (""
    // for an id that names no model).
    Q_INVOKABLE static QString caption(const QString &modelId);
    static int workerCount(int processors);

    std::optional<LocalWhisperError> checkDiskSpace(LocalWhisperModel model) const;
    // Free bytes of a folder's volume; nullopt when the volume cannot be asked.
    void setFreeSpaceProbe(FreeSpaceProbe probe) { m_freeSpace = std::move(probe); }

    // `onSegment` may be empty. Callbacks run on the main thread while `context` lives; `done` once.
    void transcribe(const Request &request, QObject *context, StageCallback onStage, SegmentsCallback onSegment,
        Completion done, CancelTokenPtr cancel = CancelToken::make());

Q_SIGNALS:
    void modelsChanged();

private:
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
    int m_modelsRevision = 0;
    std::atomic_int m_runs = 0; // started and not yet ended, waiting ones included
    QThreadPool m_thread;
};
