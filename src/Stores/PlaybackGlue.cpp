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
    const QString folder = QFileInfo(DataPaths::audioFolder()).canonicalFilePath();
    return file.isFile() && !folder.isEmpty() && file.canonicalFilePath().startsWith(folder + QLatin1Char('/'));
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

    QPointer<PlaybackGlue> self(this);
    m_player->onPositionChanged = [self](const QString &id, double time, double duration) {
        if (!self)
            return;
        const qint64 now = self->m_clock->elapsedMs();
        if (self->m_lastPositionSaveMs == std::numeric_limits<qint64>::min()
            || now - self->m_lastPositionSaveMs >= positionSaveIntervalMs) {
            self->m_lastPositionSaveMs = now;
            self->persistPlaybackPosition(id, time, duration);
        }
        self->pushNowPlayingPlayState(self->m_player->isPlaying());
    };
    m_player->onFinished = [self](const QString &id) {
        if (!self)
            return;
        self->markFinished(id);
        self->m_mediaCommands->clearNowPlaying();
    };
    m_player->onWillStop = [self](const QString &id, double time, double duration) {
        if (!self)
            return;
        self->persistPlaybackPosition(id, time, duration);
        self->m_lastPositionSaveMs = self->m_clock->elapsedMs();
        self->pushNowPlayingPlayState(false);
    };
    // Play and pause can come straight from the dock or the space bar: the desktop hears them at once,
    // not only at the next tick.
    connect(m_player, &AudioPlayerStore::isPlayingChanged, this, [this] {
        if (!m_player->currentEpisodeID().isEmpty())
            pushNowPlayingPlayState(m_player->isPlaying());
    });
    connect(m_player, &AudioPlayerStore::playbackFailed, this, [this](const QString &, const QString &) {
        m_mediaCommands->clearNowPlaying();
        m_toasts->toast(tr("The audio could not be played."));
    });
}

PlaybackGlue::~PlaybackGlue()
{
    if (m_player) {
        m_player->onPositionChanged = nullptr;
        m_player->onFinished = nullptr;
        m_player->onWillStop = nullptr;
    }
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

    if (m_player->currentEpisodeID() == id) {
        m_player->play();
        pushNowPlayingForEpisode(episode);
        return;
    }
    const double startAt = episode->isPlayedThrough() ? 0 : episode->position();
    m_player->load(id, source, startAt);
    // Played again from here on, so its position counts once more.
    if (m_finishedEpisodeID == id)
        m_finishedEpisodeID.clear();
    m_player->play();
    pushNowPlayingForEpisode(episode);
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
    if (episode->duration() > 0)
        to = std::min(to, episode->duration());
    if (exact)
        m_player->commitSeek(to);
    else
        m_player->seek(to, AudioPlayerStore::skipTolerance());
}

void PlaybackGlue::togglePlay(Episode *episode)
{
    if (!m_context || !episode)
        return;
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
    const Episode *episode = m_context->fetchById<Episode>(id);
    if (episode && episode->show())
        return;
    m_player->teardown();
    m_mediaCommands->clearNowPlaying();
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
    m_finishedEpisodeID = episodeID;
    m_context->save();
    advanceQueue(episodeID);
}

void PlaybackGlue::advanceQueue(const QString &finishedEpisodeID)
{
    if (!m_context)
        return;
    PlayQueue::remove(m_context, finishedEpisodeID);
    const QList<QueueItem *> queue = PlayQueue::first(m_context, 1);
    if (!queue.isEmpty() && queue.first()->episode())
        startPlaying(queue.first()->episode());
    else
        m_player->teardown();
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
    const double d = duration > 0 ? duration : episode->duration();
    if (d > 0) {
        const double fraction = time / d;
        episode->setPlayed(std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0));
    }
    m_context->save();
}

void PlaybackGlue::pushNowPlayingForEpisode(Episode *episode)
{
    m_mediaCommands->setCurrentTitle(episode->title());
    m_mediaCommands->setCurrentArtist(episode->show() ? episode->show()->title() : QString());
    // The desktop reads the elapsed time and the rate from the player itself when it asks.
    m_mediaCommands->setNowPlaying(
        { m_mediaCommands->currentTitle(), m_mediaCommands->currentArtist(), episode->duration() },
        MediaCommandsService::PlaybackState::Playing);
}

void PlaybackGlue::pushNowPlayingPlayState(bool isPlaying)
{
    m_mediaCommands->setNowPlaying(
        { m_mediaCommands->currentTitle(), m_mediaCommands->currentArtist(), m_player->duration() },
        isPlaying ? MediaCommandsService::PlaybackState::Playing : MediaCommandsService::PlaybackState::Paused);
}
