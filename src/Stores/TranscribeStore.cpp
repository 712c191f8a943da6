#include "Stores/TranscribeStore.h"

#include "Models/Episode.h"
#include "Models/TranscriptLineModel.h"
#include "Platform/Clock.h"
#include "Storage/ModelContext.h"
#include "Stores/DownloadStore.h"
#include "Stores/TaskCenter.h"
#include "Text/ChineseScript.h"
#include "Text/Graphemes.h"
#include "Transcription/AudioDownloader.h"
#include "Transcription/LocalWhisperService.h"
#include "Transcription/WhisperService.h"

#include <QFileInfo>
#include <QPointer>

namespace {
constexpr qint64 kPollMs = 200;

QString percent(double fraction)
{
    return QString::number(int(fraction * 100)) + QLatin1Char('%');
}
} // namespace

// What one start of a transcription carries through its steps.
struct TranscribeStore::Run
{
    QString id;
    quint64 serial = 0;
    QUuid centerId;
    AppSettings settings;
    QPointer<ModelContext> ctx;
    AnalyzeCallback onAnalyze;
    ToastCallback toast;
    CancelTokenPtr token;
    bool polling = false;
    bool local = false;

    QString convert(const QString &text) const
    {
        return settings.simplifiedChinese ? ChineseScript::toSimplified(text) : text;
    }
};

TranscribeStore::TranscribeStore(
    DownloadStore *downloads, LocalWhisperService *local, TaskCenter *tasks, Clock *clock, QObject *parent)
    : QObject(parent),
      m_downloads(downloads),
      m_local(local ? local : &LocalWhisperService::shared()),
      m_tasks(tasks ? tasks : &TaskCenter::shared()),
      m_clock(clock ? clock : Clock::system())
{
}

TranscribeStore::~TranscribeStore()
{
    for (const TranscribeJob &job : std::as_const(m_jobs))
        if (job.task)
            job.task->cancel();
}

QVariant TranscribeStore::job(const QString &episodeId) const
{
    const auto it = m_jobs.constFind(episodeId);
    return it == m_jobs.constEnd() ? QVariant() : QVariant::fromValue(*it);
}

TranscribeJob *TranscribeStore::currentJob(const Run &run)
{
    const auto it = m_jobs.find(run.id);
    return it != m_jobs.end() && it->serial == run.serial ? &*it : nullptr;
}

void TranscribeStore::changeJob(const Run &run, const std::function<void(TranscribeJob &)> &change)
{
    if (TranscribeJob *job = currentJob(run)) {
        change(*job);
        emit jobsChanged(run.id);
    }
}

Episode *TranscribeStore::episodeOf(const Run &run) const
{
    return run.ctx ? run.ctx->fetchById<Episode>(run.id) : nullptr;
}

void TranscribeStore::startTranscribe(
    Episode *episode, const AppSettings &settings, ModelContext *ctx, const QJSValue &onAnalyze, const QJSValue &toast)
{
    startTranscribe(
        episode, settings, ctx,
        [onAnalyze](Episode *e) {
            if (onAnalyze.isCallable())
                QJSValue(onAnalyze).call({ qjsEngine(e) ? qjsEngine(e)->toScriptValue(e) : QJSValue() });
        },
        [toast](const QString &message) {
            if (toast.isCallable())
                QJSValue(toast).call({ message });
        });
}

void TranscribeStore::startTranscribe(
    Episode *episode, const AppSettings &settings, ModelContext *ctx, AnalyzeCallback onAnalyze, ToastCallback toast)
{
    if (!episode)
        return;
    const QString id = episode->id();
    const auto existing = m_jobs.constFind(id);
    if (existing != m_jobs.constEnd() && existing->running())
        return;

    auto run = std::make_shared<Run>();
    run->id = id;
    run->serial = ++m_serial;
    run->settings = settings;
    run->ctx = ctx;
    run->onAnalyze = std::move(onAnalyze);
    run->toast = std::move(toast);
    run->token = CancelToken::make();
    run->local = settings.usesLocalEngine();

    TaskItem item;
    item.kind = run->local ? TaskItem::Kind::TranscribeLocal : TaskItem::Kind::TranscribeCloud;
    item.title = Graphemes::prefix(episode->title(), 40);
    item.subtitle = tr("Preparing…");
    item.status = TaskItem::Status::Running;
    item.episodeID = id;
    QPointer<TranscribeStore> self(this);
    const quint64 serial = run->serial;
    item.onCancel = [self, id, serial] {
        QMetaObject::invokeMethod(
            self,
            [self, id, serial] {
                if (self && self->m_jobs.value(id).serial == serial)
                    self->cancel(id);
            },
            Qt::QueuedConnection);
    };
    run->centerId = m_tasks->add(std::move(item));

    TranscribeJob job;
    job.modelLabel = run->local ? LocalWhisperModels::title(settings.localModel()).toUpper() : settings.whisperModel;
    job.task = run->token;
    job.serial = run->serial;
    m_jobs.insert(id, job);
    emit jobsChanged(id);

    QMetaObject::invokeMethod(
        this,
        [self, run] {
            if (self)
                self->fetchAudio(run);
        },
        Qt::QueuedConnection);
}

void TranscribeStore::cancel(const QString &episodeId)
{
    const auto it = m_jobs.constFind(episodeId);
    if (it == m_jobs.constEnd())
        return;
    const TranscribeJob job = m_jobs.take(episodeId);
    emit jobsChanged(episodeId);
    if (job.task)
        job.task->cancel();
    // Also after the download failed: its failed job would stay behind otherwise.
    if (job.stage == TranscribeJob::Stage::FetchingAudio)
        m_downloads->cancel(episodeId);
}

// The run ends at its next step once it was cancelled, or once its episode is gone; a gone episode's run
// ends without a word and without touching any record.
bool TranscribeStore::stopsHere(const RunPtr &run)
{
    if (run->token->isCancelled()) {
        cancelled(run);
        return true;
    }
    if (!episodeOf(*run)) {
        run->polling = false;
        if (currentJob(*run)) {
            m_jobs.remove(run->id);
            emit jobsChanged(run->id);
        }
        m_tasks->remove(run->centerId);
        return true;
    }
    return false;
}

void TranscribeStore::fetchAudio(const RunPtr &run)
{
    if (stopsHere(run))
        return;
    changeJob(*run, [](TranscribeJob &job) { job.stage = TranscribeJob::Stage::FetchingAudio; });
    m_tasks->setSubtitle(run->centerId, tr("Fetching audio…"));
    Episode *episode = episodeOf(*run);
    if (episode->downloaded() && !episode->localFilePath().isEmpty() && QFileInfo(episode->localFilePath()).isFile()) {
        changeJob(*run, [](TranscribeJob &job) { job.stageProgress = 1; });
        const QString path = episode->localFilePath();
        return run->local ? runLocal(run, path) : runCloud(run, path);
    }
    run->polling = true;
    poll(run);
    QPointer<TranscribeStore> self(this);
    m_downloads->downloadIfNeeded(
        episode, run->ctx, [self, run](const QString &path, const std::optional<AudioJobError> &error) {
            run->polling = false;
            if (!self)
                return;
            if (self->stopsHere(run))
                return;
            if (error)
                return error->isCancellation() ? self->cancelled(run)
                                               : self->failed(run, AudioDownloader::humanize(*error));
            self->changeJob(*run, [](TranscribeJob &job) { job.stageProgress = 1; });
            run->local ? self->runLocal(run, path) : self->runCloud(run, path);
        });
}

void TranscribeStore::poll(const RunPtr &run)
{
    if (!run->polling || !currentJob(*run))
        return;
    const auto download = m_downloads->jobs().constFind(run->id);
    if (download != m_downloads->jobs().constEnd()) {
        const double fraction
            = std::clamp(download->total >= 1 ? double(download->loaded) / double(download->total) : 0.0, 0.0, 1.0);
        changeJob(*run, [fraction](TranscribeJob &job) { job.stageProgress = fraction; });
        m_tasks->setProgress(run->centerId, 0.3 * fraction, tr("Fetching audio · %1").arg(percent(fraction)));
    }
    QPointer<TranscribeStore> self(this);
    m_clock->schedule(kPollMs, this, [self, run] {
        if (self)
            self->poll(run);
    });
}

void TranscribeStore::runLocal(const RunPtr &run, const QString &audio)
{
    Episode *episode = episodeOf(*run);
    LocalWhisperService::Request request;
    request.audioPath = audio;
    request.model = run->settings.localModel();
    request.audioDuration = episode->duration() <= 1 ? 1 : episode->duration();
    request.language = run->settings.transcribeLanguage.isEmpty() ? QString() : run->settings.transcribeLanguage;
    // The stored transcript stays until the new one replaces it, so a cancel or a failure loses nothing.

    QPointer<TranscribeStore> self(this);
    auto onStage = [self, run](const LocalWhisperStage &stage) {
        if (!self)
            return;
        using Stage = TranscribeJob::Stage;
        TaskCenter *tasks = self->m_tasks;
        switch (stage.kind) {
        case LocalWhisperStage::Waiting:
            tasks->setSubtitle(run->centerId, tr("Waiting for another transcription…"));
            break;
        case LocalWhisperStage::Checking:
            self->changeJob(*run, [](TranscribeJob &j) { j.stage = Stage::LoadingModel, j.stageProgress = 0; });
            tasks->setSubtitle(run->centerId, tr("Checking model…"));
            break;
        case LocalWhisperStage::LoadingModel:
            self->changeJob(*run, [](TranscribeJob &j) { j.stage = Stage::LoadingModel, j.stageProgress = 1; });
            tasks->setSubtitle(run->centerId, tr("Loading model…"));
            break;
        case LocalWhisperStage::DownloadingModel:
            self->changeJob(
                *run, [&](TranscribeJob &j) { j.stage = Stage::DownloadingModel, j.stageProgress = stage.progress; });
            tasks->setProgress(
                run->centerId, 0.3 + 0.2 * stage.progress, tr("Downloading model · %1").arg(percent(stage.progress)));
            break;
        case LocalWhisperStage::Transcribing:
            self->changeJob(
                *run, [&](TranscribeJob &j) { j.stage = Stage::Transcribing, j.stageProgress = stage.progress; });
            tasks->setProgress(
                run->centerId, 0.5 + 0.5 * stage.progress, tr("Transcribing · %1").arg(percent(stage.progress)));
            break;
        }
    };
    auto onSegment = [self, run](QList<TimedLine> lines) {
        if (!self || !self->currentJob(*run) || !self->episodeOf(*run))
            return;
        for (TimedLine &line : lines)
            line.text = run->convert(line.text);
        self->changeJob(*run, [&](TranscribeJob &job) { job.appendStreaming(lines); });
    };
    m_local->transcribe(
        request, this, onStage, onSegment,
        [self, run](const WhisperResult &result, const std::optional<LocalWhisperError> &error) {
            if (!self)
                return;
            // A model download cut short by a cancel still ends as a failed download.
            if (error && !error->isCancellation() && self->episodeOf(*run)) {
                self->changeJob(*run, [](TranscribeJob &job) {
                    job.streamingLines.clear();
                    job.streamingIDs.clear();
                });
                return self->failed(run, error->description());
            }
            if (self->stopsHere(run))
                return;
            if (error)
                return self->cancelled(run);
            self->changeJob(*run, [](TranscribeJob &job) {
                job.stage = TranscribeJob::Stage::Finalizing;
                job.stageProgress = 0.2;
            });
            Episode *episode = self->episodeOf(*run);
            self->storeLines(run, episode, result, true);
            self->changeJob(*run, [](TranscribeJob &job) { job.streamingLines.clear(); });
            const int count = int(episode->transcriptLines().size());
            self->m_tasks->succeed(run->centerId, tr("Done · %n lines", "", count));
            run->toast(tr("Transcribed · %n lines", "", count));
            self->changeJob(*run, [](TranscribeJob &job) { job.stageProgress = 1; });
            self->succeeded(run);
        },
        run->token);
}

void TranscribeStore::runCloud(const RunPtr &run, const QString &audio)
{
    if (run->settings.openaiKey.isEmpty())
        return failed(run, tr("Add your OpenAI API key in Settings to transcribe"));
    changeJob(*run, [](TranscribeJob &job) {
        job.stage = TranscribeJob::Stage::Transcribing;
        job.stageProgress = 0;
    });
    m_tasks->setSubtitle(run->centerId, tr("Transcribing…"));
    QPointer<TranscribeStore> self(this);
    WhisperService::transcribe(audio, run->settings.openaiKey, run->settings.whisperModel, QString(), run->token, this,
        [self, run](const WhisperResult &result, const std::optional<WhisperError> &error) {
            if (!self || self->stopsHere(run))
                return;
            if (error)
                return error->isCancellation() ? self->cancelled(run) : self->failed(run, error->description());
            self->storeLines(run, self->episodeOf(*run), result, false);
            self->changeJob(*run, [](TranscribeJob &job) {
                job.stage = TranscribeJob::Stage::Finalizing;
                job.stageProgress = 1;
            });
            const int count = int(result.lines.size());
            self->m_tasks->succeed(run->centerId, tr("Done · %n segments", "", count));
            run->toast(tr("Transcribed · %n segments", "", count));
            self->succeeded(run);
        });
}

// The old transcript goes and the new one comes in one save.
void TranscribeStore::storeLines(const RunPtr &run, Episode *episode, const WhisperResult &result, bool skipRepeats)
{
    for (TranscriptLineModel *line : episode->transcriptLines())
        run->ctx->remove(line);
    QString lastText;
    bool stored = false;
    for (qsizetype i = 0; i < result.lines.size(); ++i) {
        const TimedLine &line = result.lines[i];
        const QString text = run->convert(line.text);
        // Lines that differ only in script become equal once converted; the index keeps its gap.
        if (skipRepeats && stored && text == lastText)
            continue;
        auto *record = new TranscriptLineModel(line.t, text, line.speaker, i);
        record->setEpisode(episode);
        run->ctx->insert(record);
        lastText = text;
        stored = true;
    }
    episode->setTranscribed(true);
    episode->setTranscribedAt(m_clock->now());
    run->ctx->save();
}

void TranscribeStore::succeeded(const RunPtr &run)
{
    if (currentJob(*run)) {
        m_jobs.remove(run->id);
        emit jobsChanged(run->id);
    }
    if (run->onAnalyze)
        if (Episode *episode = episodeOf(*run))
            run->onAnalyze(episode);
}

void TranscribeStore::cancelled(const RunPtr &run)
{
    run->polling = false;
    run->toast(tr("Transcription cancelled"));
    m_tasks->cancel(run->centerId);
    if (currentJob(*run)) {
        m_jobs.remove(run->id);
        emit jobsChanged(run->id);
    }
}

void TranscribeStore::failed(const RunPtr &run, const QString &message)
{
    run->polling = false;
    changeJob(*run, [&](TranscribeJob &job) {
        job.error = message;
        job.task.reset();
    });
    m_tasks->fail(run->centerId, message);
}
