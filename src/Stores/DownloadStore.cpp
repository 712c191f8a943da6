/*
 * Fetches episode audio and records the result on the episode, using a table of jobs and a table
 * of waiting callbacks, both keyed by episode id. Both ways of asking for a download lead to
 * start(), which registers a job and gives the downloader transferEnded() as its completion. A
 * success goes through finish(), which removes the job before it answers the waiters; a transfer
 * error or a failed save leaves the failed job in the table with its message. Waiter lists are
 * taken out of their table before the callbacks run, so none is called twice.
 */
#include "Stores/DownloadStore.h"

#include "Models/Episode.h"
#include "Platform/Clock.h"
#include "Platform/WebAddress.h"
#include "Storage/ModelContext.h"
#include "Transcription/AudioDownloader.h"

#include <QFile>
#include <QFileInfo>

namespace {
bool hasUsableFile(const Episode *episode)
{
    // The flag alone is not enough: the file may have vanished from disk, and then
    // downloadIfNeeded() has to fetch it again.
    return episode->downloaded() && !episode->localFilePath().isEmpty() && QFileInfo(episode->localFilePath()).isFile();
}
} // namespace

DownloadStore::DownloadStore(ModelContext *context, Clock *clock, QObject *parent)
    : QObject(parent), m_context(context), m_clock(clock ? clock : Clock::system())
{
}

DownloadJob *DownloadStore::job(const QString &episodeId) const
{
    return m_jobs.value(episodeId);
}

void DownloadStore::startDownload(Episode *episode)
{
    if (!episode)
        return;
    if (const DownloadJob *running = m_jobs.value(episode->id()); running && running->running())
        return;
    start(episode);
}

void DownloadStore::downloadIfNeeded(Episode *episode, Waiter done)
{
    if (hasUsableFile(episode)) {
        done(episode->localFilePath(), std::nullopt);
        return;
    }
    const QString id = episode->id();
    // Added before start(), because an invalid address makes start() answer the waiters before it
    // returns; one added afterwards would miss that answer.
    m_awaiters[id].append(std::move(done));
    // A failed job stays in the table, so finding one does not mean that a transfer is under way.
    if (const DownloadJob *running = m_jobs.value(id); !running || !running->running())
        start(episode);
}

void DownloadStore::cancel(const QString &episodeId)
{
    if (DownloadJob *job = m_jobs.value(episodeId); job && job->transfer())
        job->transfer()->cancel();
    // With the job out of the table, a later error report from its transfer is no longer current,
    // and transferEnded() ignores it.
    replaceJob(episodeId, nullptr);
    for (const Waiter &waiter : m_awaiters.take(episodeId))
        waiter({}, AudioJobError::of(AudioJobError::Cancelled));
}

QString DownloadStore::removeDownload(Episode *episode)
{
    if (!episode)
        return {};
    QFile file(episode->localFilePath());
    // An empty path or a file already gone passes; a failed deletion returns before the record is
    // touched.
    if (!episode->localFilePath().isEmpty() && file.exists() && !file.remove())
        return tr("Couldn't remove the downloaded audio: %1").arg(file.errorString());
    episode->setLocalFilePath(QString());
    episode->setDownloaded(false);
    episode->setDownloadedAt(QDateTime());
    QString error;
    if (m_context && !m_context->save(&error))
        return tr("The audio was removed, but the change could not be saved: %1").arg(error);
    return {};
}

// Puts `job` (or none) in the episode's place; the job it replaces goes once the views have let it go.
void DownloadStore::replaceJob(const QString &id, DownloadJob *job)
{
    // take() empties the slot, while value() leaves it for insert() to overwrite. With neither an
    // old nor a new job both pointers are null, and no signal goes out.
    DownloadJob *old = job ? m_jobs.value(id) : m_jobs.take(id);
    if (job)
        m_jobs.insert(id, job);
    if (old == job)
        return;
    Q_EMIT jobsChanged(id);
    if (old)
        old->deleteLater();
}

void DownloadStore::start(Episode *episode)
{
    const QString id = episode->id();
    auto *job = new DownloadJob(m_clock->now(), m_clock, this);
    const QUrl url = WebAddress::fromText(episode->audioUrl());
    if (!url.isValid()) {
        // An invalid address still gets a job, already failed, so the message can be read from the
        // table like that of a failed transfer.
        const AudioJobError bad = AudioJobError::of(AudioJobError::BadURL);
        job->fail(bad.description());
        replaceJob(id, job);
        failAwaiters(id, bad);
        return;
    }
    // The callbacks can outlive the store and the job, so they hold QPointers, which turn null on
    // deletion. Without a store the finished file could not be recorded, so it is deleted.
    QPointer<DownloadStore> self(this);
    const QPointer<DownloadJob> handle(job);
    job->setTransfer(AudioDownloader::download(
        url,
        [handle](qint64 written, qint64 expected) {
            // A cancelled or replaced download's late reports reach no job.
            if (handle && handle->running())
                handle->takeProgress(written, expected);
        },
        [self, id, handle](const QString &path, const std::optional<AudioJobError> &error) {
            if (self)
                self->transferEnded(id, handle, path, error);
            else if (!path.isEmpty())
                QFile::remove(path);
        },
        m_clock));
    replaceJob(id, job);
}

void DownloadStore::transferEnded(
    const QString &id, const QPointer<DownloadJob> &job, const QString &path, const std::optional<AudioJobError> &error)
{
    // The null check matters: with the job deleted and the slot empty, both sides would be null
    // and compare equal.
    const bool current = job && m_jobs.value(id) == job;
    if (error) {
        // A cancelled or replaced download has already been settled by cancel().
        if (!current)
            return;
        if (error->isCancellation())
            return finish(id, {}, error);
        job->fail(error->description());
        failAwaiters(id, *error);
        return;
    }
    // The episode may have been deleted (its show unsubscribed) while the audio came in.
    Episode *episode = m_context ? m_context->fetchById<Episode>(id) : nullptr;
    if (!episode) {
        QFile::remove(path);
        if (current)
            finish(id, {}, AudioJobError::of(AudioJobError::EpisodeGone));
        return;
    }
    episode->setLocalFilePath(path);
    episode->setDownloaded(true);
    episode->setDownloadedAt(m_clock->now());
    const QFileInfo info(path);
    if (info.exists())
        episode->setAudioSize(QVariant::fromValue<qint64>(info.size()));
    QString failure;
    if (!m_context->save(&failure)) {
        // The episode does not point at the file, so the file goes: nothing may count it as downloaded.
        QFile::remove(path);
        const AudioJobError unsaved = AudioJobError::unsaved(failure);
        if (current) {
            job->fail(unsaved.description());
            failAwaiters(id, unsaved);
        }
        return;
    }
    if (current)
        finish(id, path, std::nullopt);
}

void DownloadStore::finish(const QString &id, const QString &path, const std::optional<AudioJobError> &error)
{
    // The slot is freed first, so a waiter that asks for the same episode again gets a new job,
    // which this call does not remove.
    replaceJob(id, nullptr);
    for (const Waiter &waiter : m_awaiters.take(id))
        waiter(path, error);
}

void DownloadStore::failAwaiters(const QString &id, const AudioJobError &error)
{
    for (const Waiter &waiter : m_awaiters.take(id))
        waiter({}, error);
}
