#include "Screens/Episode/EpisodeJobs.h"

namespace {

template<typename Job> const Job *jobIn(const QHash<QString, Job> &jobs, const QString &episodeId)
{
    const auto it = jobs.constFind(episodeId);
    return it == jobs.constEnd() ? nullptr : &*it;
}

} // namespace

EpisodeJobs::EpisodeJobs(QObject *parent) : QObject(parent)
{
    connect(this, &EpisodeJobs::downloadChanged, this, &EpisodeJobs::updateRing);
    connect(this, &EpisodeJobs::transcriptionChanged, this, &EpisodeJobs::updateRing);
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
            if (id == m_episodeId)
                Q_EMIT downloadChanged();
        });
    Q_EMIT downloadsChanged();
    Q_EMIT downloadChanged();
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
                Q_EMIT transcriptionChanged();
        });
    Q_EMIT transcribesChanged();
    Q_EMIT transcriptionChanged();
}

void EpisodeJobs::setEpisodeId(const QString &episodeId)
{
    if (m_episodeId == episodeId)
        return;
    m_episodeId = episodeId;
    Q_EMIT episodeIdChanged();
    Q_EMIT downloadChanged();
    Q_EMIT transcriptionChanged();
}

QVariant EpisodeJobs::download() const
{
    return m_downloads ? m_downloads->job(m_episodeId) : QVariant();
}

QVariant EpisodeJobs::transcription() const
{
    return m_transcribes ? m_transcribes->job(m_episodeId) : QVariant();
}

QVariant EpisodeJobs::ring() const
{
    return m_ring ? QVariant::fromValue(*m_ring) : QVariant();
}

void EpisodeJobs::updateRing()
{
    const std::optional<JobRing> next = JobRing::of(m_downloads ? jobIn(m_downloads->jobs(), m_episodeId) : nullptr,
        m_transcribes ? jobIn(m_transcribes->jobs(), m_episodeId) : nullptr);
    if (next == m_ring)
        return;
    m_ring = next;
    Q_EMIT ringChanged();
}
