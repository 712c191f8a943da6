/*
 * Turns bus calls and property reads into calls on MediaCommandsService, keeping no playback state
 * of its own. Seconds become microseconds on the way out, and SetPosition() divides by 1e6 on the
 * way in. The command methods return before the player acts, because the service queues each
 * request.
 */
#include "Playback/MprisPlayerAdaptor.h"

#include "Playback/MediaCommandsService.h"
#include "Text/Seconds.h"

MprisPlayerAdaptor::MprisPlayerAdaptor(MediaCommandsService *service)
    : QDBusAbstractAdaptor(service), m_service(service)
{
    connect(service, &MediaCommandsService::seeked, this,
        [this](double seconds) { emit Seeked(Seconds::micros(seconds)); });
}

QString MprisPlayerAdaptor::playbackStatus() const
{
    return m_service->playbackStatus();
}

double MprisPlayerAdaptor::rate() const
{
    return m_service->rate();
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    return m_service->metadata();
}

qlonglong MprisPlayerAdaptor::position() const
{
    return Seconds::micros(m_service->position());
}

void MprisPlayerAdaptor::Play()
{
    m_service->play();
}

void MprisPlayerAdaptor::Pause()
{
    m_service->pause();
}

void MprisPlayerAdaptor::PlayPause()
{
    m_service->playPause();
}

void MprisPlayerAdaptor::Stop()
{
    m_service->pause();
}

void MprisPlayerAdaptor::Next()
{
    m_service->skipForward();
}

void MprisPlayerAdaptor::Previous()
{
    m_service->skipBackward();
}

void MprisPlayerAdaptor::Seek(qlonglong offset)
{
    // An offset of 5000000 (5 s) still skips the full forward step, and 0 does nothing.
    if (offset > 0)
        m_service->skipForward();
    else if (offset < 0)
        m_service->skipBackward();
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath &trackId, qlonglong position)
{
    // Negative positions are ignored, as the protocol asks.
    if (position >= 0)
        m_service->setPosition(trackId.path(), position / 1e6);
}
