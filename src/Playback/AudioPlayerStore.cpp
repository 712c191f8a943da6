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
    connect(m_backend.get(), &PlayerBackend::seekCompleted, this, [this] {
        // A landed seek is a jump in time: report where it landed without waiting for the next tick.
        stopTicks();
        tick();
    });
    connect(m_backend.get(), &PlayerBackend::endReached, this, [this] {
        if (!m_loaded)
            return;
        stopTicks();
        setIsPlaying(false);
        if (!m_currentEpisodeID.isEmpty() && onFinished)
            onFinished(m_currentEpisodeID);
    });
    connect(m_backend.get(), &PlayerBackend::failed, this, [this](const QString &reason) {
        if (m_loaded)
            fail(m_currentEpisodeID, reason);
    });
}

AudioPlayerStore::~AudioPlayerStore()
{
    // Nothing is reported at quit: the owner may already be gone.
    stopTicks();
    m_backend->disconnect(this);
    m_backend->close();
}

void AudioPlayerStore::setPlaybackRateValue(double rate)
{
    if (rate == m_playbackRate)
        return;
    m_playbackRate = rate;
    emit playbackRateChanged();
}

void AudioPlayerStore::load(const QString &episodeID, const QUrl &source, double startAt)
{
    teardown();
    if (!isPlayableAddress(source)) {
        // Reported after the caller's own sequence (load, play, now playing) has run, like a source
        // that fails while opening.
        QMetaObject::invokeMethod(
            this, [this, episodeID] { emit playbackFailed(episodeID, tr("This address cannot be played.")); },
            Qt::QueuedConnection);
        return;
    }
    const double start = startAt > 0 ? startAt : 0;
    m_backend->open(source, start);
    m_loaded = true;
    setCurrentEpisodeID(episodeID);
    setCurrentTime(start);
    setDuration(0);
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
    if (!m_currentEpisodeID.isEmpty() && onWillStop)
        onWillStop(m_currentEpisodeID, m_currentTime, m_duration);
}

void AudioPlayerStore::seek(double to, double tolerance)
{
    if (!m_loaded)
        return;
    const double target = to >= 0 ? to : 0; // NaN fails the comparison too
    m_backend->seek(target, tolerance);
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
    if (!m_currentEpisodeID.isEmpty() && onWillStop)
        onWillStop(m_currentEpisodeID, m_currentTime, m_duration);
    stopTicks();
    if (m_loaded) {
        m_backend->close();
        m_loaded = false;
    }
    setIsPlaying(false);
    setCurrentEpisodeID({});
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
            setDuration(itemDuration);
        emit timePublisher(time);
        if (!m_currentEpisodeID.isEmpty() && onPositionChanged)
            onPositionChanged(m_currentEpisodeID, time, m_duration);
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

void AudioPlayerStore::fail(QString episodeID, const QString &reason)
{
    // A dead item must not look loaded or playing: empty the player so the owner can offer it again.
    teardown();
    emit playbackFailed(episodeID, reason);
}

void AudioPlayerStore::setCurrentEpisodeID(const QString &id)
{
    if (id == m_currentEpisodeID)
        return;
    m_currentEpisodeID = id;
    emit currentEpisodeIDChanged();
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

void AudioPlayerStore::setDuration(double duration)
{
    if (duration == m_duration)
        return;
    m_duration = duration;
    emit durationChanged();
}
