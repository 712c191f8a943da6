/*
 * Follows one episode's transcript and a playback time, and announces a change only when the
 * spoken line may differ. Episode signals lead to refresh(), which copies the lines again if the
 * cache key changed; time changes go straight to locate(), which searches that copy.
 */
#include "Screens/Player/ActiveLineLookup.h"

ActiveLineLookup::ActiveLineLookup(QObject *parent) : QObject(parent)
{
}

void ActiveLineLookup::setEpisode(Episode *episode)
{
    if (episode == m_episode)
        return;
    if (m_episode)
        m_episode->disconnect(this);
    m_episode = episode;
    if (episode) {
        // The sorted list notifies once per batch of line changes; the transcription time is set after a
        // transcript was stored, so either one finds the new transcript in place.
        connect(episode, &Episode::sortedTranscriptLinesChanged, this, [this] { refresh(false); });
        connect(episode, &Episode::transcribedAtChanged, this, [this] { refresh(false); });
        connect(episode, &Episode::idChanged, this, [this] { refresh(false); });
        // The QPointer already reads null when destroyed is emitted, so the key turns empty and
        // the copied lines are dropped.
        connect(episode, &QObject::destroyed, this, [this] { refresh(false); });
    }
    refresh(true);
    Q_EMIT episodeChanged();
}

void ActiveLineLookup::setTime(double time)
{
    if (time == m_time)
        return;
    m_time = time;
    locate(false);
    Q_EMIT timeChanged();
}

QString ActiveLineLookup::cacheKey(const Episode *episode)
{
    if (!episode)
        return {};
    return episode->id() + QLatin1Char(':') + QString::number(episode->transcriptLines().size()) + QLatin1Char(':')
        + episode->transcribedAt().toString(Qt::ISODateWithMs);
}

void ActiveLineLookup::refresh(bool force)
{
    const QString key = cacheKey(m_episode);
    if (!force && key == m_key)
        return;
    m_key = key;
    m_lines = m_episode ? m_episode->timedTranscript() : QList<TimedLine>();
    Q_EMIT linesChanged();
    // Forced because the same index in a new copy can hold another text or speaker.
    locate(true);
}

void ActiveLineLookup::locate(bool force)
{
    const qsizetype index = TimedLine::spokenAt(m_lines, m_time);
    // Ticks within one line stop here, so bindings on the line's fields are not evaluated again.
    if (!force && index == m_index)
        return;
    m_index = index;
    Q_EMIT lineChanged();
}
