/*
 * Turns requests to play an episode into a source, a queue change and a player load, and writes
 * what the player reports back onto the episode rows. Requests go through startPlaying, which puts
 * the episode at the queue's head before loading it; the player's signals come back for positions,
 * stops, ends and failures. An end or a failure can start the next queue entry, again through
 * startPlaying. Two remembered ids link these paths: the episode that just finished, whose late
 * reports are dropped, and the one the queue reached by itself, whose failure moves the queue on.
 */
#include "Stores/PlaybackGlue.h"

#include "Models/Episode.h"
#include "Models/QueueItem.h"
#include "Models/Show.h"
#include "Platform/Clock.h"
#include "Platform/DataPaths.h"
#include "Platform/WebAddress.h"
#include "Playback/AudioPlayerStore.h"
#include "Playback/MediaCommandsService.h"
#include "Storage/ModelContext.h"
#include "Stores/PlayQueue.h"
#include "Stores/ToastCenter.h"
#include "Text/Seconds.h"

#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Downloaded audio is only trusted inside Tuvo's own audio folder.
bool isOwnAudioFile(const QString &path)
{
    const QFileInfo file(path);
    // canonicalFilePath resolves links and "..", and is empty for a missing folder; without the
    // isEmpty test the prefix would shrink to "/" and match any absolute path. The added slash
    // keeps out a sibling folder whose name merely begins the same way.
    const QString folder = QFileInfo(DataPaths::audioFolder()).canonicalFilePath();
    return file.isFile() && !folder.isEmpty() && file.canonicalFilePath().startsWith(folder + QLatin1Char('/'));
}

PlayingEpisode playingEpisode(const Episode &episode)
{
    // An episode without a show still plays, with empty show fields.
    const Show *show = episode.show();
    return { episode.id(), episode.title(), show ? show->id() : QString(), show ? show->title() : QString(),
        show ? show->artworkUrl() : QString(), episode.duration() };
}

} // namespace

PlaybackGlue::PlaybackGlue(
    const QPointer<ModelContext> &context, AudioPlayerStore *player, Clock *clock, ToastCenter *toasts, QObject *parent)
    : QObject(parent),
      m_context(context),
      m_player(player),
      m_clock(clock),
      m_toasts(toasts),
      m_mediaCommands(new MediaCommandsService(this)),
      m_lastPositionSaveMs(std::numeric_limits<qint64>::min())
{
    m_mediaCommands->hookUp(m_player);
    connect(m_player, &AudioPlayerStore::positionReported, this, &PlaybackGlue::savePositionWhilePlaying);
    connect(m_player, &AudioPlayerStore::finished, this, &PlaybackGlue::markFinished);
    connect(m_player, &AudioPlayerStore::willStop, this, &PlaybackGlue::stopped);
    connect(m_player, &AudioPlayerStore::playbackFailed, this,
        [this](const QString &episodeID, const QString &) { playbackFailed(episodeID); });
}

AudioPlayerStore *PlaybackGlue::player() const
{
    return m_player;
}

void PlaybackGlue::startPlaying(Episode *episode)
{
    if (!m_context || !episode)
        return;
    // Only Tuvo's own downloaded files and http(s) addresses reach the player.
    QUrl source;
    // A download whose file is missing or lies outside the folder falls back to the episode's web
    // address.
    if (episode->downloaded() && !episode->localFilePath().isEmpty() && isOwnAudioFile(episode->localFilePath()))
        source = QUrl::fromLocalFile(episode->localFilePath());
    else
        source = WebAddress::fromText(episode->audioUrl());
    if (source.isEmpty()) {
        m_toasts->toast(tr("Bad audio URL"));
        return;
    }
    const QString id = episode->id();
    PlayQueue::moveToHead(m_context, id, m_clock->now());
    episode->setLastPlayedAt(m_clock->now());
    m_context->save();
    // Cleared on every start, so a failure of an episode the user chose does not advance the
    // queue; playQueueHead sets it again after its own starts.
    m_reachedByQueue.clear();

    if (m_player->currentEpisodeID() == id) {
        m_player->play();
        return;
    }
    const double startAt = episode->isPlayedThrough() ? 0 : episode->position();
    m_player->load(playingEpisode(*episode), source, startAt);
    // Played again from here on, so its position counts once more.
    if (m_finishedEpisodeID == id)
        m_finishedEpisodeID.clear();
    m_player->play();
}

void PlaybackGlue::playFrom(Episode *episode, double seconds, bool exact)
{
    if (!m_context || !episode || !m_player)
        return;
    if (m_player->currentEpisodeID() != episode->id())
        startPlaying(episode);
    // A start that was refused leaves another episode (or none) in the player, which must not move.
    if (m_player->currentEpisodeID() != episode->id())
        return;
    double to = Seconds::clamped(seconds);
    // A duration of 0 sets no upper bound. With 3600 known, a request for 4000 seeks to 3600.
    if (m_player->duration() > 0)
        to = std::min(to, m_player->duration());
    if (exact)
        m_player->commitSeek(to);
    else
        m_player->seek(to, AudioPlayerStore::skipTolerance());
}

void PlaybackGlue::togglePlay(Episode *episode)
{
    if (!m_context || !episode)
        return;
    // Pausing or resuming the loaded episode leaves the queue and its last-played time alone.
    if (m_player->currentEpisodeID() == episode->id()) {
        if (m_player->isPlaying())
            m_player->pause();
        else
            m_player->play();
        return;
    }
    startPlaying(episode);
}

void PlaybackGlue::follow(ModelContext *context)
{
    // Drops the previous context's connection first, so only one context is followed; passing null
    // just stops following.
    disconnect(m_followed);
    if (context)
        m_followed = connect(context, &ModelContext::saved, this, &PlaybackGlue::stopWhenLoadedEpisodeIsGone);
}

void PlaybackGlue::stopWhenLoadedEpisodeIsGone(const StoreChanges &changes)
{
    const QString id = m_player ? m_player->currentEpisodeID() : QString();
    if (!m_context || id.isEmpty())
        return;
    if (!changes.rowsChanged(&Episode::staticMetaObject) && !changes.rowsChanged(&Show::staticMetaObject)
        && !changes.touches(&Episode::staticMetaObject, { QByteArrayLiteral("show") }))
        return;
    // Looked up again by id, since a pointer kept from the start could outlive its row.
    const Episode *episode = m_context->fetchById<Episode>(id);
    if (episode && episode->show())
        return;
    m_player->teardown();
}

void PlaybackGlue::markFinished(const QString &episodeID)
{
    if (!m_context)
        return;
    Episode *episode = m_context->fetchById<Episode>(episodeID);
    if (!episode)
        return;
    episode->setPlayed(1.0);
    episode->setPosition(episode->duration());
    // Set before the queue advances, because loading the next episode or emptying the player can
    // bring a stop report for this one.
    m_finishedEpisodeID = episodeID;
    m_context->save();
    advanceQueue(episodeID);
}

void PlaybackGlue::advanceQueue(const QString &finishedEpisodeID)
{
    if (!m_context)
        return;
    // Removed first, or playQueueHead would find the finished episode at the head and start it
    // again.
    PlayQueue::remove(m_context, finishedEpisodeID);
    playQueueHead();
}

void PlaybackGlue::playQueueHead()
{
    // The loop walks a list taken beforehand, as startPlaying reorders the queue. If A has failed
    // and B starts, B moves ahead and A stays queued behind it.
    for (QueueItem *entry : PlayQueue::load(m_context)) {
        Episode *episode = entry->episode();
        if (!episode)
            break;
        if (m_player->hasFailed(episode->id()))
            continue;
        startPlaying(episode);
        // startPlaying returns nothing, so the player's current id tells whether the start was
        // accepted.
        if (m_player->currentEpisodeID() == episode->id()) {
            m_reachedByQueue = episode->id();
            return;
        }
        // Refused (its address is no address): the queue goes on past it as past failed audio.
    }
    // Reached when the queue is empty, an entry has no episode, or every entry failed or was
    // refused.
    m_player->teardown();
}

void PlaybackGlue::playbackFailed(const QString &episodeID)
{
    m_toasts->toast(tr("The audio could not be played."));
    if (!m_context)
        return;
    const QString held = m_player->currentEpisodeID();
    if (!held.isEmpty() && held != episodeID) {
        // The player went back to the episode it held, which is the one that plays: the queue's head.
        PlayQueue::moveToHead(m_context, held, m_clock->now());
        return;
    }
    // With the player empty, only an episode the queue reached by itself leads on to the next one.
    if (held.isEmpty() && episodeID == m_reachedByQueue)
        playQueueHead();
}

void PlaybackGlue::persistPlaybackPosition(const QString &episodeID, double time, double duration)
{
    if (!m_context)
        return;
    // The stop report right after an episode's end would make it read as in progress again.
    if (episodeID == m_finishedEpisodeID)
        return;
    Episode *episode = m_context->fetchById<Episode>(episodeID);
    if (!episode)
        return;
    episode->setPosition(time);
    // Without a known duration only the position is saved and the played fraction stays as it was.
    // At 900 of 3600 the fraction is 0.25; NaN is tested apart because clamp would pass it
    // through.
    if (duration > 0) {
        const double fraction = time / duration;
        episode->setPlayed(std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0));
    }
    m_context->save();
}

void PlaybackGlue::savePositionWhilePlaying(const QString &episodeID, double time, double duration)
{
    const qint64 now = m_clock->elapsedMs();
    // The marker is tested first because subtracting the minimum value would overflow. After a
    // save at 12000 ms, a report at 16999 is skipped and one at 17000 is saved.
    if (m_lastPositionSaveMs == std::numeric_limits<qint64>::min()
        || now - m_lastPositionSaveMs >= positionSaveIntervalMs) {
        m_lastPositionSaveMs = now;
        persistPlaybackPosition(episodeID, time, duration);
    }
}

void PlaybackGlue::stopped(const QString &episodeID, double time, double duration)
{
    // A stop is saved at once, whatever the interval, and then restarts it, so the next periodic
    // save comes at least 5000 ms later.
    persistPlaybackPosition(episodeID, time, duration);
    m_lastPositionSaveMs = m_clock->elapsedMs();
}
