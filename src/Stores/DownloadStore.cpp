#include "Stores/DownloadStore.h"

#include "Models/Episode.h"
#include "Platform/Clock.h"
#include "Storage/ModelContext.h"
#include "Transcription/AudioDownloader.h"

#include <QFile>
#include <QFileInfo>

namespace {
bool hasUsableFile(const Episode *episode)
{
    return episode->downloaded() && !episode->localFilePath().isEmpty() && QFileInfo(episode->localFilePath()).isFile();
}
} // namespace

DownloadStore::DownloadStore(Clock *clock, QObject *parent) : QObject(parent), m_clock(clock ? clock : Clock::system())
{
}

QVariant DownloadStore::job(const QString &episodeId) const
{
    const auto it = m_jobs.constFind(episodeId);
    return it == m_jobs.constEnd() ? QVariant() : QVariant::fromValue(*it);
}

void DownloadStore::startDownload(Episode *episode, ModelContext *ctx)
{
    if (!episode)
        return;
    const auto it = m_jobs.constFind(episode->id());
    if (it != m_jobs.constEnd() && it->running())
        return;
    start(episode, ctx);
}

void DownloadStore::downloadIfNeeded(Episode *episode, ModelContext *ctx, Waiter done)
{
    if (hasUsableFile(episode)) {
        done(episode->localFilePath(), std::nullopt);
        return;
    }
    const QString id = episode->id();
    m_awaiters[id].append(std::move(done));
    const auto it = m_jobs.constFind(id);
    if (it == m_jobs.constEnd() || !it->running())
        start(episode, ctx);
}

void DownloadStore::cancel(const QString &episodeId)
{
    const DownloadJob job = m_jobs.take(episodeId);
    const QList<Waiter> waiters = m_awaiters.take(episodeId);
    if (job.task)
        job.task->cancel();
    if (job.serial || !job.error.isNull())
        emit jobsChanged(episodeId);
    for (const Waiter &waiter : waiters)
        waiter({}, AudioJobError::of(AudioJobError::Cancelled));
}

QString DownloadStore::removeDownload(Episode *episode, ModelContext *ctx)
{
    if (!episode)
        return {};
    QFile file(episode->localFilePath());
    if (!episode->localFilePath().isEmpty() && file.exists() && !file.remove())
        return tr("Couldn't remove the downloaded audio: %1").arg(file.errorString());
    episode->setLocalFilePath(QString());
    episode->setDownloaded(false);
    episode->setDownloadedAt(QDateTime());
    QString error;
    if (ctx && !ctx->save(&error))
        return tr("The audio was removed, but the change could not be saved: %1").arg(error);
    return {};
}

void DownloadStore::start(Episode *episode, ModelContext *ctx)
{
    const QString id = episode->id();
    const QUrl url(episode->audioUrl(), QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    if (!url.isValid() || !web || url.host().isEmpty()) {
        DownloadJob failed;
        failed.startedAt = m_clock->now();
        failed.error = AudioJobError::of(AudioJobError::BadURL).description();
        m_jobs.insert(id, failed);
        emit jobsChanged(id);
        failAwaiters(id, AudioJobError::of(AudioJobError::BadURL));
        return;
    }
    const quint64 serial = ++m_serial;
    const QPointer<ModelContext> context(ctx);
    QPointer<DownloadStore> self(this);
    DownloadJob job;
    job.startedAt = m_clock->now();
    job.serial = serial;
    job.task = AudioDownloader::download(
        url,
        [self, id, serial](qint64 written, qint64 expected) {
            if (self)
                self->applyProgress(id, serial, written, expected);
        },
        [self, id, serial, context](const QString &path, const std::optional<AudioJobError> &error) {
            if (self)
                self->transferEnded(id, serial, context, path, error);
            else if (!path.isEmpty())
                QFile::remove(path);
        },
        m_limits, m_clock);
    m_jobs.insert(id, job);
    emit jobsChanged(id);
}

void DownloadStore::applyProgress(const QString &id, quint64 serial, qint64 written, qint64 expected)
{
    const auto it = m_jobs.find(id);
    if (it == m_jobs.end() || it->serial != serial || !it->running())
        return;
    if (it->takeProgress(written, expected, m_clock->now()))
        emit jobsChanged(id);
}

void DownloadStore::transferEnded(const QString &id, quint64 serial, QPointer<ModelContext> ctx, const QString &path,
    const std::optional<AudioJobError> &error)
{
    const auto it = m_jobs.constFind(id);
    const bool current = it != m_jobs.constEnd() && it->serial == serial;
    if (error) {
        // A cancelled or replaced download has already been settled by cancel().
        if (!current)
            return;
        if (error->isCancellation())
            return finish(id, {}, error);
        failJob(id, AudioDownloader::humanize(*error));
        failAwaiters(id, *error);
        return;
    }
    // The episode may have been deleted (its show unsubscribed) while the audio came in.
    Episode *episode = ctx ? ctx->fetchById<Episode>(id) : nullptr;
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
    ctx->save();
    if (current)
        finish(id, path, std::nullopt);
}

void DownloadStore::finish(const QString &id, const QString &path, const std::optional<AudioJobError> &error)
{
    m_jobs.remove(id);
    emit jobsChanged(id);
    for (const Waiter &waiter : m_awaiters.take(id))
        waiter(path, error);
}

void DownloadStore::failJob(const QString &id, const QString &message)
{
    DownloadJob job = m_jobs.value(id);
    if (!job.startedAt.isValid())
        job.startedAt = m_clock->now();
    job.task.clear();
    job.serial = 0;
    job.error = message;
    m_jobs.insert(id, job);
    emit jobsChanged(id);
}

void DownloadStore::failAwaiters(const QString &id, const AudioJobError &error)
{
    for (const Waiter &waiter : m_awaiters.take(id))
        waiter({}, error);
}
