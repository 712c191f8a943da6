/*
 * Turns an audio file into timed lines on the device, with one worker thread doing the slow work.
 * transcribe() queues a run and wraps the caller's callbacks so that they come back through the
 * main thread's event loop; on the worker, run() calls prepare(), which checks disk space,
 * downloads through ensureDownloaded() and loads the engine, then decodes and tidies the result.
 * The loaded engine and its model are shared by successive runs without a lock, which holds only
 * because the pool has a single thread. Errors travel up as optional values, and an empty one
 * means success.
 */
#include "Transcription/LocalWhisperService.h"

#include "Platform/DataPaths.h"
#include "Platform/Logging.h"
#include "Text/Seconds.h"
#include "Transcription/WhisperBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPointer>
#include <QStorageInfo>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

namespace {

constexpr double kSampleRate = 16000;

// Creates the folder when needed and gives its path, or a null string on failure; `error` may be
// null for callers that only need to know whether it worked.
QString modelsDirectory(QString *error)
{
    const QString path = DataPaths::modelsFolder();
    if (!QDir().mkpath(path)) {
        if (error)
            *error
                = QCoreApplication::translate("LocalWhisperService", "Couldn't create the models folder %1").arg(path);
        return {};
    }
    return path;
}

// The highest position reached in one run, so its progress never goes down.
struct ProgressBox
{
    std::mutex lock;
    double value = 0;
};

} // namespace

LocalWhisperService::LocalWhisperService(std::shared_ptr<SpeechEngineBackend> backend, QObject *parent)
    : QObject(parent), m_backend(std::move(backend)), m_freeSpace([](const QString &folder) -> std::optional<qint64> {
          const QStorageInfo volume(folder);
          if (!volume.isValid())
              return std::nullopt;
          return std::max<qint64>(volume.bytesAvailable(), 0);
      })
{
    // One thread makes runs wait for each other, which m_pipeline and m_loadedModel rely on as
    // they have no lock; the expiry of -1 keeps that thread alive between runs.
    m_thread.setMaxThreadCount(1);
    m_thread.setExpiryTimeout(-1);
}

LocalWhisperService::~LocalWhisperService()
{
    // Queued runs use `this`, so they must end before the members go. Nothing is cancelled here: a
    // run still decoding holds up the destructor until it ends.
    waitForRuns();
}

void LocalWhisperService::waitForRuns()
{
    m_thread.waitForDone();
}

LocalWhisperService &LocalWhisperService::shared()
{
    static auto *service = new LocalWhisperService(std::make_shared<WhisperBackend>(), qApp);
    return *service;
}

LocalWhisperService *LocalWhisperService::create(QQmlEngine *, QJSEngine *)
{
    // The QML engine would otherwise take ownership of the singleton and delete it, though qApp is
    // its parent and C++ code uses it too.
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

QVariantList LocalWhisperService::models()
{
    QVariantList list;
    for (const LocalWhisperModels::Choice &choice : LocalWhisperModels::kChoices)
        list.append(QVariantMap { { QStringLiteral("id"), QString::fromLatin1(choice.id) },
            { QStringLiteral("title"), QString::fromLatin1(choice.title) },
            { QStringLiteral("recommended"), choice.recommended } });
    return list;
}

bool LocalWhisperService::isModelIdCached(const QString &modelId) const
{
    const std::optional<LocalWhisperModel> model = LocalWhisperModels::fromId(modelId);
    return model && isModelCached(*model);
}

QString LocalWhisperService::cachedModelFolder(LocalWhisperModel model)
{
    const QString root = modelsDirectory(nullptr);
    if (root.isNull())
        return {};
    const QString id = LocalWhisperModels::id(model);
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The id alone is not enough: a folder left without its model file is passed over and the
        // search goes on, at whatever depth the model was placed.
        if (it.fileName() == id && isFolderComplete(path, model))
            return path;
    }
    return {};
}

bool LocalWhisperService::isModelCached(LocalWhisperModel model)
{
    return !cachedModelFolder(model).isNull();
}

bool LocalWhisperService::isFolderComplete(const QString &folder, LocalWhisperModel model)
{
    return QFileInfo(WhisperBackend::modelFile(folder, LocalWhisperModels::id(model))).isFile();
}

qint64 LocalWhisperService::requiredBytes(LocalWhisperModel model)
{
    return LocalWhisperModels::choice(model).downloadBytes;
}

QString LocalWhisperService::sizeText(qint64 bytes)
{
    const double megabytes = double(bytes) / (1024.0 * 1024.0);
    // The switch comes at 1000, not 1024, so 1010 MB reads "~1.0 GB"; 1610612736 bytes are 1536 MB
    // and read "~1.5 GB".
    if (megabytes >= 1000)
        return QStringLiteral("~%1 GB").arg(megabytes / 1024.0, 0, 'f', 1);
    return QStringLiteral("~%1 MB").arg(std::max<qint64>(1, std::llround(megabytes)));
}

QString LocalWhisperService::caption(const QString &modelId)
{
    const std::optional<LocalWhisperModel> model = LocalWhisperModels::fromId(modelId);
    if (!model)
        return {};
    const LocalWhisperModels::Choice &choice = LocalWhisperModels::choice(*model);
    return QStringList { sizeText(choice.downloadBytes), QString::fromLatin1(choice.speed),
        QString::fromLatin1(choice.quality) }
        .join(QStringLiteral(" · "));
}

int LocalWhisperService::workerCount(int processors)
{
    // Half the processors, held between 2 and 8: 4 gives 2, 10 gives 5 and 17 gives 8. A count of
    // 0, which hardware_concurrency() may return when it cannot tell, gives 2.
    if (processors > 17)
        return 8;
    if (processors >= 4)
        return processors / 2;
    return 2;
}

std::optional<LocalWhisperError> LocalWhisperService::checkDiskSpace(LocalWhisperModel model) const
{
    // A complete model needs no download, so a full disk must not stop it from being used.
    if (isModelCached(model))
        return std::nullopt;
    QString reason;
    const QString folder = modelsDirectory(&reason);
    if (folder.isNull())
        return LocalWhisperError::of(LocalWhisperError::FileSystem, reason);
    const std::optional<qint64> available = m_freeSpace(folder);
    if (!available)
        return LocalWhisperError::of(LocalWhisperError::FileSystem,
            QCoreApplication::translate("LocalWhisperService", "Couldn't read the free space of %1").arg(folder));
    if (*available >= requiredBytes(model))
        return std::nullopt;
    LocalWhisperError e = LocalWhisperError::of(LocalWhisperError::InsufficientDiskSpace);
    e.needed = requiredBytes(model);
    e.available = *available;
    return e;
}

void LocalWhisperService::transcribe(const Request &request, QObject *context, StageCallback onStage,
    SegmentsCallback onSegment, Completion done, CancelTokenPtr cancel)
{
    const QPointer<QObject> guard(context);
    // Everything goes back through this object, which lives on the main thread; `guard` is only read there.
    // A cancel may come after the service is gone (the token outlives it), so it is held weakly too.
    const QPointer<LocalWhisperService> self(this);
    auto post = [self, guard](std::function<void()> fn) {
        if (!self)
            return;
        // Queued on purpose: a callback never runs inside transcribe() itself, even when the
        // report is made on the main thread, and callbacks keep the order they were posted in.
        QMetaObject::invokeMethod(
            self,
            [guard, fn = std::move(fn)] {
                if (guard)
                    fn();
            },
            Qt::QueuedConnection);
    };
    Report report = [post, onStage](const LocalWhisperStage &stage) {
        if (onStage)
            post([onStage, stage] { onStage(stage); });
    };
    SegmentsCallback segments;
    if (onSegment)
        segments = [post, onSegment](const QList<TimedLine> &list) { post([onSegment, list] { onSegment(list); }); };
    // `done` runs once: a run that waits behind another ends at once when it is cancelled, not when its
    // turn comes, and its turn then only ends it.
    auto answered = std::make_shared<std::atomic_bool>(false);
    auto finish = [post, done, answered](const WhisperResult &result, const std::optional<LocalWhisperError> &error) {
        if (!answered->exchange(true))
            post([done, result, error] { done(result, error); });
    };
    auto started = std::make_shared<std::atomic_bool>(false);
    if (m_runs.fetch_add(1) > 0)
        report({ LocalWhisperStage::Waiting, 0 });
    // The token keeps its handlers for as long as it lives, and the caller's completion may hold the token
    // (a run that keeps its token): a handler holding the completion would keep both for good. It holds
    // it weakly; the run holds it until it ends.
    const auto ending = std::make_shared<decltype(finish)>(finish);
    // Only a run still in the queue is answered from here; once it has started, the engine is
    // given the same token and the run itself reports the end. The exchange in `finish` lets a
    // single answer through if both happen.
    cancel->onCancel([started, weak = std::weak_ptr(ending)] {
        if (const auto finishing = weak.lock(); finishing && !*started)
            (*finishing)({}, LocalWhisperError::of(LocalWhisperError::Cancelled));
    });
    // The lambda copies what it needs, `request` included, because the caller's objects may be
    // gone when its turn comes.
    m_thread.start([=, this] {
        *started = true;
        WhisperResult result;
        std::optional<LocalWhisperError> error;
        // Nothing thrown on this thread may end the program: it ends the run with a message instead.
        try {
            error = cancel->isCancelled() ? LocalWhisperError::of(LocalWhisperError::Cancelled)
                                          : run(request, report, segments, *cancel, &result);
        } catch (const std::bad_alloc &) {
            error = LocalWhisperError::of(LocalWhisperError::TranscribeFailed,
                QCoreApplication::translate("LocalWhisperService", "there is not enough memory for it"));
        } catch (const std::exception &e) {
            error = LocalWhisperError::of(LocalWhisperError::TranscribeFailed, QString::fromLocal8Bit(e.what()));
        }
        // Counted down before the answer is posted, so a new run begun from that completion does
        // not find this one still counted.
        --m_runs;
        if (error && !error->isCancellation())
            qCInfo(lcTranscription, "an on-device transcription failed: %s", qUtf8Printable(error->description()));
        (*ending)(result, error);
    });
}

std::optional<LocalWhisperError> LocalWhisperService::run(const Request &request, const Report &report,
    const SegmentsCallback &segments, const CancelToken &cancel, WhisperResult *result)
{
    if (auto error = prepare(request.model, report, cancel))
        return error;
    if (!m_pipeline)
        return LocalWhisperError::of(LocalWhisperError::TranscribeFailed,
            QCoreApplication::translate("LocalWhisperService", "Pipeline not loaded"));
    report({ LocalWhisperStage::Transcribing, 0 });

    // This run keeps the engine it prepared even if a later run loads another one.
    const std::shared_ptr<SpeechEngine> engine = m_pipeline;
    // The engine is kept for later runs and the callback is not cleared here, so it captures by
    // value and shares the box instead of pointing into this stack frame.
    auto box = std::make_shared<ProgressBox>();
    const double duration = request.audioDuration;
    engine->setSegmentCallback([box, duration, report, segments](const QList<EngineSegment> &window) {
        if (duration > 0 && !window.isEmpty()) {
            // The furthest position in the window counts, whatever order the segments come in. A
            // seek of 480000 samples is 30 s, which is 0.25 of a 120 s recording.
            const int seek = std::max_element(window.begin(), window.end(), [](auto &a, auto &b) {
                return a.seek < b.seek;
            })->seek;
            double reached;
            {
                std::lock_guard lock(box->lock);
                box->value = std::max(box->value, seek / kSampleRate);
                reached = box->value;
            }
            double fraction = std::min(reached / duration, 1.0);
            // Written as a negation so that a NaN, for which the comparison is false, also becomes
            // 0.
            if (!(fraction >= 0))
                fraction = 0;
            report({ LocalWhisperStage::Transcribing, fraction });
        }
        if (!segments)
            return;
        QList<TimedLine> live;
        for (const EngineSegment &segment : window) {
            // A live segment's time is its window's start plus its own: a seek of 480000 and a
            // start of 2.5 give 30 + 2.5 = 32.5 s.
            const QString text = segment.text.trimmed();
            // A segment the engine repeats keeps its key, so the live list takes it once.
            if (!text.isEmpty())
                live.append({ qint64(segment.seek) * 10000 + Seconds::millis(segment.start),
                    segment.seek / kSampleRate + segment.start, text, QString() });
        }
        if (!live.isEmpty())
            segments(live);
    });
    engine->setStateCallback([report](SpeechEngine::State state) {
        if (state == SpeechEngine::State::Transcribing)
            report({ LocalWhisperStage::Transcribing, 0 });
    });

    DecodingOptions options;
    options.language = request.language;
    // Only a null language asks for detection; an empty but non-null string does not.
    options.detectLanguage = request.language.isNull();
    options.concurrentWorkerCount
        = request.workers > 0 ? request.workers : workerCount(int(std::thread::hardware_concurrency()));
    EngineFailure failure;
    const std::optional<QList<EngineResult>> results = engine->transcribe(request.audioPath, options, cancel, &failure);
    if (!results)
        return failure.cancelled ? LocalWhisperError::of(LocalWhisperError::Cancelled)
                                 : LocalWhisperError::of(LocalWhisperError::TranscribeFailed, failure.description);

    QList<TimedLine> lines;
    for (const EngineResult &r : *results) {
        result->text += r.text;
        for (const EngineSegment &segment : r.segments)
            lines.append({ 0, std::floor(segment.start), segment.text.trimmed(), QString() });
    }
    // Times are whole seconds by now, so 3.2 and 3.9 both sort as 3; the stable sort keeps the
    // engine's order among them.
    std::stable_sort(lines.begin(), lines.end(), [](auto &a, auto &b) { return a.t < b.t; });
    for (TimedLine &line : lines) {
        // Drops a line that repeats the text just before it, keeping the earlier time; the same
        // text further on stays. Ids are given after this, so they run 0, 1, 2 without gaps.
        // result->text is not thinned this way.
        if (!result->lines.isEmpty() && result->lines.last().text == line.text)
            continue;
        line.id = result->lines.size();
        result->lines.append(line);
    }
    if (!results->isEmpty())
        result->language = results->first().language;
    return std::nullopt;
}

std::optional<LocalWhisperError> LocalWhisperService::prepare(
    LocalWhisperModel model, const Report &report, const CancelToken &cancel)
{
    // Consecutive runs with the same model skip the disk check, the download and the load.
    if (m_loadedModel == model && m_pipeline)
        return std::nullopt;
    report({ LocalWhisperStage::Checking, 0 });
    if (auto error = checkDiskSpace(model))
        return error;
    QString reason;
    const QString modelsDir = modelsDirectory(&reason);
    if (modelsDir.isNull())
        return LocalWhisperError::of(LocalWhisperError::FileSystem, reason);
    std::optional<LocalWhisperError> error;
    QString folder = ensureDownloaded(model, modelsDir, report, cancel, &error);
    if (error)
        return error;
    // Two attempts at most: attempt 0 may fail and lead to a fresh download, attempt 1 ends the
    // run. If loading fails, m_pipeline and m_loadedModel stay as they were, so they still match
    // each other.
    for (int attempt = 0;; ++attempt) {
        report({ LocalWhisperStage::LoadingModel, 0 });
        EngineConfig config;
        config.modelId = LocalWhisperModels::id(model);
        config.modelsFolder = modelsDir;
        config.modelFolder = folder;
        if (auto engine = m_backend->createEngine(config, &reason)) {
            m_pipeline = std::move(engine);
            m_loadedModel = model;
            return std::nullopt;
        }
        if (attempt == 1)
            return LocalWhisperError::of(LocalWhisperError::TranscribeFailed,
                QCoreApplication::translate("LocalWhisperService", "Pipeline init: %1").arg(reason));
        // A model that does not load is taken as damaged: fetch it once more from scratch.
        QDir(folder).removeRecursively();
        folder = ensureDownloaded(model, modelsDir, report, cancel, &error);
        if (error)
            return error;
    }
}

// Success is a folder path with `error` untouched; failure is a null string with `error` set,
// which is what prepare() tests.
QString LocalWhisperService::ensureDownloaded(LocalWhisperModel model, const QString &modelsDir, const Report &report,
    const CancelToken &cancel, std::optional<LocalWhisperError> *error)
{
    const QString cached = cachedModelFolder(model);
    if (!cached.isNull())
        return cached;
    report({ LocalWhisperStage::DownloadingModel, 0 });
    QString reason;
    const QString folder = m_backend->downloadModel(
        LocalWhisperModels::id(model), modelsDir,
        [report](double fraction) {
            report({ LocalWhisperStage::DownloadingModel, fraction });
        },
        cancel, &reason);
    // m_modelsRevision belongs to the main thread, where the property is read, so the change is
    // posted there. It is posted before the outcome is looked at, so a failed download counts as
    // well.
    QMetaObject::invokeMethod(
        this,
        [this] {
            ++m_modelsRevision;
            Q_EMIT modelsChanged();
        },
        Qt::QueuedConnection);
    if (folder.isNull()) {
        *error = LocalWhisperError::of(LocalWhisperError::ModelDownloadFailed, reason);
        return {};
    }
    // The returned path is not enough: the folder must pass the same test the cache lookup uses,
    // or a later run would not find the model.
    if (!isFolderComplete(folder, model)) {
        QDir(folder).removeRecursively();
        *error = LocalWhisperError::of(LocalWhisperError::ModelDownloadFailed,
            QCoreApplication::translate(
                "LocalWhisperService", "Download finished but is missing required model files. Try again."));
        return {};
    }
    return folder;
}
