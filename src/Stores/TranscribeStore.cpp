/*
 * Takes an episode from audio to stored transcript: startTranscribe sets up a job, a token and a
 * task, then fetchAudio, transcribe and runLocal or runCloud follow, and storeLines writes the
 * result. The steps are joined by callbacks that share one Run and may arrive after a cancel, a
 * new start or the deletion of the episode. So a run asks stopsHere before it goes on and reaches
 * its job through currentJob. It ends in succeeded, cancelled or failed, or without a message when
 * its episode is gone.
 */
#include "Stores/TranscribeStore.h"

#include "Models/Episode.h"
#include "Models/TranscriptLineModel.h"
#include "Platform/Clock.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"
#include "Stores/DownloadStore.h"
#include "Stores/EpisodeInsight.h"
#include "Stores/TaskCenter.h"
#include "Text/ChineseScript.h"
#include "Text/Graphemes.h"
#include "Transcription/LocalWhisperService.h"
#include "Transcription/WhisperService.h"

#include <QFileInfo>
#include <QPointer>

namespace {
// The pause between two reads of the download's progress in poll.
constexpr qint64 kPollMs = 200;
} // namespace

// What one start of a transcription carries through its steps.
struct TranscribeStore::Run
{
    QString id;
    // Compared with the entry in m_jobs to tell whether this run still owns the episode's job;
    // turns null once the job is deleted.
    QPointer<TranscribeJob> job;
    QUuid centerId;
    // A copy from the start, so changing the engine, key or script in the settings does not affect
    // a run under way.
    AppSettings settings;
    // Turns null if the context is destroyed; episodeOf then finds no episode and the run stops.
    QPointer<ModelContext> ctx;
    CancelTokenPtr token;
    // Keeps poll rescheduling itself; clearing it ends the chain at its next turn.
    bool polling = false;

    QString convert(const QString &text) const
    {
        return settings.simplifiedChinese ? ChineseScript::toSimplified(text) : text;
    }
};

// The last three collaborators fall back to the shared ones when null; `downloads` and `app` have
// no fallback and must outlive the store's use of them.
TranscribeStore::TranscribeStore(DownloadStore *downloads, AppStore *app, LocalWhisperService *local, TaskCenter *tasks,
    Clock *clock, QObject *parent)
    : QObject(parent),
      m_downloads(downloads),
      m_app(app),
      m_local(local ? local : &LocalWhisperService::shared()),
      m_tasks(tasks ? tasks : &TaskCenter::shared()),
      m_clock(clock ? clock : Clock::system())
{
}

TranscribeStore::~TranscribeStore()
{
    // Comes before the wait below, which would otherwise last until the engine had finished by
    // itself.
    for (const CancelTokenPtr &token : std::as_const(m_tokens))
        token->cancel();
    // A cancelled run ends at its next step: a program that quits mid-transcription waits that long here,
    // not until the whole episode is decoded, and not while the application object is being torn down.
    m_local->waitForRuns();
}

TranscribeJob *TranscribeStore::job(const QString &episodeId) const
{
    return m_jobs.value(episodeId);
}

// Null unless the episode's present job is the one this run started. After a cancel and a new
// start, the id leads to the second job, so a late callback of the first run gets null and leaves
// the second alone.
TranscribeJob *TranscribeStore::currentJob(const Run &run) const
{
    TranscribeJob *job = m_jobs.value(run.id);
    return job && job == run.job ? job : nullptr;
}

// Looked up again by id at each step instead of kept as a pointer, since the episode can be
// deleted while a download or an engine works.
Episode *TranscribeStore::episodeOf(const Run &run) const
{
    return run.ctx ? run.ctx->fetchById<Episode>(run.id) : nullptr;
}

void TranscribeStore::removeJob(const QString &episodeId)
{
    m_tokens.remove(episodeId);
    // The job leaves the map before the signal, so a listener that asks for it gets null. Deletion
    // is deferred because callers and views may still hold the pointer during this call.
    if (TranscribeJob *job = m_jobs.take(episodeId)) {
        Q_EMIT jobsChanged(episodeId);
        job->deleteLater();
    }
}

bool TranscribeStore::startTranscribe(Episode *episode)
{
    if (!episode || !m_app->context())
        return false;
    const AppSettings settings = m_app->settings();
    // Only the cloud engine needs the key, so the on-device one starts without it.
    if (!settings.usesLocalEngine() && settings.openaiKey.isEmpty()) {
        m_app->toast(tr("Add your OpenAI API key in Settings to transcribe"));
        m_app->navigate(AppView::settings());
        return false;
    }
    const QString id = episode->id();
    // A second start while the first runs changes nothing and still answers true.
    if (const TranscribeJob *existing = m_jobs.value(id); existing && existing->running())
        return true;
    removeJob(id); // a failed job gives way

    auto run = std::make_shared<Run>();
    run->id = id;
    run->settings = settings;
    run->ctx = m_app->context();
    run->token = CancelToken::make();
    run->job = new TranscribeJob(id,
        settings.usesLocalEngine() ? LocalWhisperModels::title(settings.localModel()).toUpper() : settings.whisperModel,
        this);
    // Both maps are filled before the signal, so a listener can find the new job and cancel it at
    // once.
    m_jobs.insert(id, run->job);
    m_tokens.insert(id, run->token);
    Q_EMIT jobsChanged(id);

    TaskItem item;
    item.kind = settings.usesLocalEngine() ? TaskItem::Kind::TranscribeLocal : TaskItem::Kind::TranscribeCloud;
    item.title = Graphemes::prefix(episode->title(), 40);
    item.status = TaskItem::Status::Running;
    item.episodeID = id;
    QPointer<TranscribeStore> self(this);
    // Queued, so the job is not removed in the middle of the task list's own call. The captured
    // job is compared again on arrival: a task left from an earlier run must not cancel a newer
    // run of the same episode.
    item.onCancel = [self, id, job = run->job] {
        QMetaObject::invokeMethod(
            self,
            [self, id, job] {
                if (self && job && self->m_jobs.value(id) == job)
                    self->cancel(id);
            },
            Qt::QueuedConnection);
    };
    run->centerId = m_tasks->add(std::move(item), run->job);

    // The first step waits for the event loop, so the caller has its answer before any work
    // starts. A cancel made in between is caught by the check at the top of fetchAudio.
    QMetaObject::invokeMethod(
        this,
        [self, run] {
            if (self)
                self->fetchAudio(run);
        },
        Qt::QueuedConnection);
    return true;
}

void TranscribeStore::cancel(const QString &episodeId)
{
    const TranscribeJob *job = m_jobs.value(episodeId);
    if (!job)
        return;
    const bool fetching = job->stage() == TranscribeJob::Stage::FetchingAudio;
    // The token must be cancelled before removeJob drops it from the map. The toast and the task's
    // new state follow when the run next reaches stopsHere. A failed job has no token left and is
    // just removed.
    if (const CancelTokenPtr token = m_tokens.value(episodeId))
        token->cancel();
    removeJob(episodeId);
    // Also after the download failed: its failed job would stay behind otherwise.
    if (fetching)
        m_downloads->cancel(episodeId);
}

// The run ends at its next step once it was cancelled, or once its episode is gone; a gone episode's run
// ends without a word and without touching any record.
bool TranscribeStore::stopsHere(const RunPtr &run)
{
    // Asked before the episode, so a cancelled run reports its cancellation even when the episode
    // is gone too. On true the run has been ended here and the caller must return; on false
    // episodeOf is not null right afterwards.
    if (run->token->isCancelled()) {
        cancelled(run);
        return true;
    }
    if (!episodeOf(*run)) {
        run->polling = false;
        if (currentJob(*run))
            removeJob(run->id);
        m_tasks->remove(run->centerId);
        return true;
    }
    return false;
}

void TranscribeStore::fetchAudio(const RunPtr &run)
{
    if (stopsHere(run))
        return;
    if (TranscribeJob *job = currentJob(*run))
        job->begin();
    Episode *episode = episodeOf(*run);
    // The flag, the path and the file on disk must all agree. An episode marked as downloaded
    // whose file has been deleted goes through the download again.
    if (episode->downloaded() && !episode->localFilePath().isEmpty() && QFileInfo(episode->localFilePath()).isFile())
        return transcribe(run, episode->localFilePath(), false);
    // Set before the download is requested: if the callback came at once, setting the flag later
    // would undo its clearing and leave the poll going.
    run->polling = true;
    poll(run);
    QPointer<TranscribeStore> self(this);
    m_downloads->downloadIfNeeded(episode, [self, run](const QString &path, const std::optional<AudioJobError> &error) {
        run->polling = false;
        if (!self || self->stopsHere(run))
            return;
        if (error)
            return self->ended(run, *error);
        self->transcribe(run, path, true);
    });
}

void TranscribeStore::poll(const RunPtr &run)
{
    TranscribeJob *job = currentJob(*run);
    if (!run->polling || !job)
        return;
    // Until a download job exists the last progress stays, and the next turn looks again.
    if (const DownloadJob *download = m_downloads->job(run->id))
        job->setStage(TranscribeJob::Stage::FetchingAudio, download->progress(), true);
    QPointer<TranscribeStore> self(this);
    m_clock->schedule(kPollMs, this, [self, run] {
        if (self)
            self->poll(run);
    });
}

void TranscribeStore::transcribe(const RunPtr &run, const QString &audio, bool measured)
{
    // Fills the fetching stage, also for a file that was already there and reported no progress.
    if (TranscribeJob *job = currentJob(*run))
        job->setStage(TranscribeJob::Stage::FetchingAudio, 1, measured);
    run->settings.usesLocalEngine() ? runLocal(run, audio) : runCloud(run, audio);
}

void TranscribeStore::runLocal(const RunPtr &run, const QString &audio)
{
    Episode *episode = episodeOf(*run);
    LocalWhisperService::Request request;
    request.audioPath = audio;
    request.model = run->settings.localModel();
    // Keeps the duration from falling below 1: an episode with duration 0 is passed on as 1.
    request.audioDuration = episode->duration() <= 1 ? 1 : episode->duration();
    request.language = run->settings.transcribeLanguage.isEmpty() ? QString() : run->settings.transcribeLanguage;
    // The stored transcript stays until the new one replaces it, so a cancel or a failure loses nothing.

    QPointer<TranscribeStore> self(this);
    // Reports of a cancelled or replaced run find no current job and are dropped.
    auto onStage = [self, run](const LocalWhisperStage &stage) {
        TranscribeJob *job = self ? self->currentJob(*run) : nullptr;
        if (!job)
            return;
        using Stage = TranscribeJob::Stage;
        switch (stage.kind) {
        case LocalWhisperStage::Waiting:
            return job->setWaiting();
        // Checking and loading share one stage of the job, at 0 and then at 1; neither is marked
        // as measured, so no percentage is shown for them.
        case LocalWhisperStage::Checking:
            return job->setStage(Stage::LoadingModel, 0);
        case LocalWhisperStage::LoadingModel:
            return job->setStage(Stage::LoadingModel, 1);
        case LocalWhisperStage::DownloadingModel:
            return job->setStage(Stage::DownloadingModel, stage.progress, true);
        case LocalWhisperStage::Transcribing:
            return job->setStage(Stage::Transcribing, stage.progress, true);
        }
    };
    auto onSegment = [self, run](QList<TimedLine> lines) {
        TranscribeJob *job = self ? self->currentJob(*run) : nullptr;
        if (!job || !self->episodeOf(*run))
            return;
        // The live lines get the same script conversion as the stored ones. They are for display:
        // storeLines works from the final result.
        for (TimedLine &line : lines)
            line.text = run->convert(line.text);
        job->appendLines(lines);
    };
    m_local->transcribe(
        request, this, onStage, onSegment,
        [self, run](const WhisperResult &result, const std::optional<LocalWhisperError> &error) {
            if (!self)
                return;
            // A model download cut short by a cancel still ends as a failed download.
            if (error && !error->isCancellation() && self->episodeOf(*run)) {
                // Lines decoded before the failure must not stay visible in the failed job, which
                // itself remains.
                if (TranscribeJob *job = self->currentJob(*run))
                    job->clearLines();
                return self->failed(run, error->description());
            }
            if (self->stopsHere(run))
                return;
            // An error that gets this far is a cancellation: others ended above, as a failure or
            // because the episode is gone.
            if (error)
                return self->cancelled(run);
            if (TranscribeJob *job = self->currentJob(*run))
                job->setStage(TranscribeJob::Stage::Finalizing, 0.2);
            Episode *episode = self->episodeOf(*run);
            if (!self->storeLines(run, episode, result, true))
                return;
            if (TranscribeJob *job = self->currentJob(*run))
                job->clearLines();
            // Counted from the episode, since storeLines may have skipped repeats: five decoded
            // lines with two skipped are reported as three.
            const int count = int(episode->transcriptLines().size());
            self->succeeded(run, tr("Done · %n lines", "", count), tr("Transcribed · %n lines", "", count));
        },
        run->token);
}

void TranscribeStore::runCloud(const RunPtr &run, const QString &audio)
{
    // No progress is reported from the cloud, so the stage stays at 0 and unmeasured until the
    // result arrives.
    if (TranscribeJob *job = currentJob(*run))
        job->setStage(TranscribeJob::Stage::Transcribing, 0);
    QPointer<TranscribeStore> self(this);
    WhisperService::transcribe(audio, run->settings.openaiKey, run->settings.whisperModel, QString(), run->token, this,
        [self, run](const WhisperResult &result, const std::optional<WhisperError> &error) {
            if (!self || self->stopsHere(run))
                return;
            if (error)
                return self->ended(run, *error);
            if (!self->storeLines(run, self->episodeOf(*run), result, false))
                return;
            // Repeats are kept here, so the result's count is also the number of records stored.
            const int count = int(result.lines.size());
            self->succeeded(run, tr("Done · %n segments", "", count), tr("Transcribed · %n segments", "", count));
        });
}

// The old transcript goes and the new one comes in one save. A save that fails keeps the old transcript
// and fails the run.
bool TranscribeStore::storeLines(const RunPtr &run, Episode *episode, const WhisperResult &result, bool skipRepeats)
{
    for (TranscriptLineModel *line : episode->transcriptLines())
        run->ctx->remove(line);
    QString lastText;
    bool stored = false;
    for (TimedLine line : result.lines) {
        line.text = run->convert(line.text);
        // Lines that differ only in script become equal once converted; the index keeps its gap.
        if (skipRepeats && stored && line.text == lastText)
            continue;
        auto *record = new TranscriptLineModel(line);
        record->setEpisode(episode);
        run->ctx->insert(record);
        lastText = line.text;
        stored = true;
    }
    episode->setTranscribed(true);
    episode->setTranscribedAt(m_clock->now());
    QString error;
    if (run->ctx->save(&error))
        return true;
    // Callers return at once on false, because the run has already been ended here as failed.
    if (TranscribeJob *job = currentJob(*run))
        job->clearLines();
    failed(run, tr("Couldn't save the transcript: %1").arg(error));
    return false;
}

// The task and the toast say what was stored: "Done · 3 lines", "Transcribed · 3 lines".
void TranscribeStore::succeeded(const RunPtr &run, const QString &taskText, const QString &toastText)
{
    m_tasks->succeed(run->centerId, taskText);
    m_app->toast(toastText);
    // The job reaches its full progress before it goes, so views bound to it see the end.
    if (TranscribeJob *job = currentJob(*run)) {
        job->setStage(TranscribeJob::Stage::Finalizing, 1);
        removeJob(run->id);
    }
    // Analysis needs the stored transcript, so it starts last, and only if the episode still
    // exists.
    if (episodeOf(*run))
        m_app->insight(run->id)->analyzeAfterTranscription();
}

// A template because download and cloud errors are separate types that both offer isCancellation
// and description.
template<class Error> void TranscribeStore::ended(const RunPtr &run, const Error &error)
{
    error.isCancellation() ? cancelled(run) : failed(run, error.description());
}

void TranscribeStore::cancelled(const RunPtr &run)
{
    run->polling = false;
    m_app->toast(tr("Transcription cancelled"));
    m_tasks->cancel(run->centerId);
    // After a cancel from outside the job is already gone; it is still here when the download or
    // the engine ended the run by itself.
    if (currentJob(*run))
        removeJob(run->id);
}

void TranscribeStore::failed(const RunPtr &run, const QString &message)
{
    run->polling = false;
    m_tasks->fail(run->centerId, message);
    // A job that is no longer current is left alone, and just the task shows the failure. The
    // token goes because m_tokens holds those of running jobs.
    if (TranscribeJob *job = currentJob(*run)) {
        m_tokens.remove(run->id);
        job->fail(message);
    }
}
