/*
 * Keeps the download and transcription of one episode in step with two stores and derives a single
 * ring from them. A new store, a new episode id or a store's jobsChanged for this episode leads to
 * follow(), which looks both jobs up again. A job's own changed signal goes straight to
 * updateRing(), as the job is still the same one.
 */
#include "Screens/Episode/EpisodeJobs.h"

EpisodeJobs::EpisodeJobs(QObject *parent) : QObject(parent)
{
}

void EpisodeJobs::setDownloads(DownloadStore *downloads)
{
    if (m_downloads == downloads)
        return;
    if (m_downloads)
        disconnect(m_downloads, nullptr, this, nullptr);
    m_downloads = downloads;
    if (m_downloads)
        connect(m_downloads, &DownloadStore::jobsChanged, this, [this](const QString &id) {
            // The store reports changes for all its episodes; the id picks out ours.
            if (id == m_episodeId)
                follow();
        });
    Q_EMIT downloadsChanged();
    // The new store may already hold a job for the episode, and no signal would tell of it.
    follow();
}

void EpisodeJobs::setTranscribes(TranscribeStore *transcribes)
{
    if (m_transcribes == transcribes)
        return;
    if (m_transcribes)
        disconnect(m_transcribes, nullptr, this, nullptr);
    m_transcribes = transcribes;
    if (m_transcribes)
        connect(m_transcribes, &TranscribeStore::jobsChanged, this, [this](const QString &id) {
            if (id == m_episodeId)
                follow();
        });
    Q_EMIT transcribesChanged();
    follow();
}

void EpisodeJobs::setEpisodeId(const QString &episodeId)
{
    if (m_episodeId == episodeId)
        return;
    m_episodeId = episodeId;
    Q_EMIT episodeIdChanged();
    follow();
}

void EpisodeJobs::follow()
{
    DownloadJob *download = m_downloads ? m_downloads->job(m_episodeId) : nullptr;
    // Signals are moved over only when the job is another object, so repeated calls don't connect
    // the same job twice.
    if (download != m_download) {
        if (m_download)
            disconnect(m_download, nullptr, this, nullptr);
        m_download = download;
        if (download)
            connect(download, &DownloadJob::changed, this, &EpisodeJobs::updateRing);
        Q_EMIT downloadChanged();
    }
    TranscribeJob *transcription = m_transcribes ? m_transcribes->job(m_episodeId) : nullptr;
    if (transcription != m_transcription) {
        if (m_transcription)
            disconnect(m_transcription, nullptr, this, nullptr);
        m_transcription = transcription;
        if (transcription)
            connect(transcription, &TranscribeJob::changed, this, &EpisodeJobs::updateRing);
        Q_EMIT transcriptionChanged();
    }
    updateRing();
}

void EpisodeJobs::updateRing()
{
    const std::optional<JobRing> next = JobRing::of(m_download, m_transcription);
    // Two empty rings are equal, and so are two with the same progress and label; ringChanged is
    // sent only when the view has something new to draw.
    if (next == m_ring)
        return;
    m_ring = next;
    Q_EMIT ringChanged();
}
