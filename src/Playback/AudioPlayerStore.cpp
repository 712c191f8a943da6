#include "Playback/AudioPlayerStore.h"

#include "Platform/Clock.h"
#include "Platform/WebAddress.h"
#include "Playback/MpvPlayerBackend.h"
#include "Playback/PlayerBackend.h"

#include <cmath>

namespace {

bool isPlayableAddress(const QUrl &source)
{
    if (source.isLocalFile())
        return !source.toLocalFile().isEmpty();
    return WebAddress::isWeb(source);
}

} // namespace

AudioPlayerStore::AudioPlayerStore(QObject *parent)
    : AudioPlayerStore(std::make_unique<MpvPlayerBackend>(), Clock::system(), parent)
{
}

AudioPlayerStore::AudioPlayerStore(std::unique_ptr<PlayerBackend> backend, Clock *clock, QObject *parent)
    : QObject(parent), m_backend(std::move(backend)), m_clock(clock)
{
    connect(m_backend.get(), &PlayerBackend::seekCompleted, this, &AudioPlayerStore::landed);
    connect(m_backend.get(), &PlayerBackend::endReached, this, [this] {
        if (!m_loaded)
            return;
        stopTicks();
        m_atEnd = true;
        setIsPlaying(false);
        // Reports carry a copy of the id: one receiver may load the next episode before the others hear.
        if (!m_episode.episodeID.isEmpty())
            emit finished(QString(m_episode.episodeID));
    });
    connect(m_backend.get(), &PlayerBackend::failed, this, [this](const QString &reason) {
        if (m_loaded)
            fail(reason);
    });
}

AudioPlayerStore::~AudioPlayerStore()
{
    // Nothing is reported at quit: the owner may already be gone.
    stopTicks();
    m_backend->disconnect(this);
    m_backend->close();
}

double AudioPlayerStore::duration() const
{
    if (m_reportedDuration > 0)
        return m_reportedDuration;
    const double stated = m_episode.statedDuration;
    return std::isfinite(stated) && stated > 0 ? stated : 0;
}

void AudioPlayerStore::setPlaybackRateValue(double rate)
{
    if (rate == m_playbackRate)
        return;
    m_playbackRate = rate;
    emit playbackRateChanged();
}

void AudioPlayerStore::load(const PlayingEpisode &episode, const QUrl &source, double startAt)
{
    // While an item is still opening, what it replaced is still what the player can go back to.
    std::optional<Held> before = m_started ? std::nullopt : m_before;
    if (m_loaded && m_started && !m_atEnd)
        before = Held { m_episode, m_source, m_currentTime };
    close(true);
    m_before = before;
    m_wentBack = false;
    open(episode, source, startAt);
}

void AudioPlayerStore::open(const PlayingEpisode &episode, const QUrl &source, double startAt)
{
    const double start = startAt > 0 ? startAt : 0; // NaN fails the comparison too
    const double lengthBefore = duration();
    m_source = source;
    m_started = false;
    m_atEnd = false;
    m_reportedDuration = 0;
    setEpisode(episode);
    // The length before the time, so what reads the time as a share of the length reads the new length.
    if (duration() != lengthBefore)
        emit durationChanged();
    setCurrentTime(start);
    const quint64 opened = ++m_openCount;
    if (isPlayableAddress(source)) {
        m_backend->open(source, start);
        m_loaded = true;
        return;
    }
    // Refused without reaching the engine, and told after the caller's own sequence (load, then play)
    // has run, like a source that fails while opening, unless another item has replaced it by then.
    QMetaObject::invokeMethod(
        this,
        [this, opened] {
            if (m_openCount == opened)
                fail(tr("This address cannot be played."));
        },
        Qt::QueuedConnection);
}

void AudioPlayerStore::play()
{
    if (!m_loaded)
        return;
    m_backend->play(m_playbackRate);
    setIsPlaying(true);
    if (m_tickTimer < 0)
        scheduleTick();
}

void AudioPlayerStore::pause()
{
    if (m_loaded)
        m_backend->pause();
    stopTicks();
    setIsPlaying(false);
    if (!m_episode.episodeID.isEmpty())
        emit willStop(QString(m_episode.episodeID), m_currentTime, duration());
}

void AudioPlayerStore::seek(double to, double tolerance)
{
    if (!m_loaded)
        return;
    const double target = to >= 0 ? to : 0; // NaN fails the comparison too
    m_backend->seek(target, tolerance);
    m_atEnd = false;
    setCurrentTime(target);
    emit seeked(target);
}

void AudioPlayerStore::commitSeek(double to)
{
    seek(to, 0);
}

void AudioPlayerStore::setPlaybackRate(double rate)
{
    setPlaybackRateValue(rate);
    // While paused the rate is only kept, so that choosing one never starts playback.
    if (m_isPlaying && m_loaded)
        m_backend->setRate(rate);
}

void AudioPlayerStore::teardown()
{
    close(true);
    m_before.reset();
    clearEpisode();
}

void AudioPlayerStore::close(bool report)
{
    if (report && !m_episode.episodeID.isEmpty())
        emit willStop(QString(m_episode.episodeID), m_currentTime, duration());
    stopTicks();
    ++m_openCount;
    if (m_loaded) {
        m_backend->close();
        m_loaded = false;
    }
    m_started = false;
    m_atEnd = false;
    setIsPlaying(false);
}

void AudioPlayerStore::landed()
{
    if (!m_loaded)
        return;
    if (!m_started) {
        m_started = true;
        // The new audio plays: nothing to go back to any more.
        m_before.reset();
        setFailed(m_episode.episodeID, false);
    }
    // A landed seek is a jump in time: report where it landed without waiting for the next tick.
    stopTicks();
    tick();
}

void AudioPlayerStore::tick()
{
    m_tickTimer = -1;
    if (!m_loaded)
        return;
    const double time = m_backend->position();
    // Until the start seek has landed the engine's time means nothing; reporting it would save 0 over
    // the resume position.
    if (!std::isnan(time)) {
        setCurrentTime(time);
        const double itemDuration = m_backend->duration();
        if (std::isfinite(itemDuration) && itemDuration > 0)
            setReportedDuration(itemDuration);
        emit timePublisher(time);
        if (!m_episode.episodeID.isEmpty())
            emit positionReported(QString(m_episode.episodeID), time, duration());
    }
    if (m_isPlaying && m_loaded && m_tickTimer < 0)
        scheduleTick();
}

void AudioPlayerStore::scheduleTick()
{
    m_tickTimer = m_clock->schedule(tickIntervalMs, this, [this] { tick(); });
}

void AudioPlayerStore::stopTicks()
{
    if (m_tickTimer >= 0)
        m_clock->cancel(m_tickTimer);
    m_tickTimer = -1;
}

void AudioPlayerStore::fail(const QString &reason)
{
    const QString failed = m_episode.episodeID;
    // Back to where the user was: this episode where it had got to when its audio had opened, else the
    // episode it replaced. What the player went back to gets no second way back, so audio that keeps
    // failing ends with the player empty.
    std::optional<Held> back = m_before;
    if (m_started && !m_atEnd)
        back = Held { m_episode, m_source, m_currentTime };
    if (m_wentBack)
        back.reset();
    // A time is only worth saving once the audio had opened.
    close(m_started);
    m_before.reset();
    m_wentBack = back.has_value();
    if (back)
        open(back->episode, back->source, back->time);
    else
        clearEpisode();
    setFailed(failed, true);
    emit playbackFailed(failed, reason);
}

void AudioPlayerStore::setEpisode(const PlayingEpisode &episode)
{
    if (episode == m_episode)
        return;
    m_episode = episode;
    emit episodeChanged();
}

void AudioPlayerStore::clearEpisode()
{
    const double lengthBefore = duration();
    m_reportedDuration = 0;
    setEpisode({});
    if (duration() != lengthBefore)
        emit durationChanged();
}

void AudioPlayerStore::setIsPlaying(bool playing)
{
    if (playing == m_isPlaying)
        return;
    m_isPlaying = playing;
    emit isPlayingChanged();
}

void AudioPlayerStore::setCurrentTime(double time)
{
    if (time == m_currentTime)
        return;
    m_currentTime = time;
    emit currentTimeChanged();
}

void AudioPlayerStore::setReportedDuration(double duration)
{
    if (duration == m_reportedDuration)
        return;
    const double lengthBefore = this->duration();
    m_reportedDuration = duration;
    if (this->duration() != lengthBefore)
        emit durationChanged();
}

void AudioPlayerStore::setFailed(const QString &episodeID, bool failed)
{
    if (episodeID.isEmpty() || failed == m_failed.contains(episodeID))
        return;
    if (failed)
        m_failed.append(episodeID);
    else
        m_failed.removeAll(episodeID);
    emit failedEpisodeIDsChanged();
}
