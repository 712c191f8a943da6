#pragma once

#include <QObject>
#include <QPointer>

class AudioPlayerStore;
class Clock;
class Episode;
class MediaCommandsService;
class ModelContext;
class StoreChanges;
class ToastCenter;

// Between the episodes and the player: starting and toggling an episode at the queue's head, finishing
// it and moving on (past episodes whose audio could not be played), and the throttled position save.
// What plays is told to the player once, as the episode loads; the dock and the desktop read it there.
// Main thread only.
class PlaybackGlue final : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 positionSaveIntervalMs = 5000;

    // `context` is the owner's handle, read at every call; `player` normally outlives the glue.
    PlaybackGlue(const QPointer<ModelContext> &context, AudioPlayerStore *player, Clock *clock, ToastCenter *toasts,
        QObject *parent = nullptr);

    AudioPlayerStore *player() const;
    MediaCommandsService *mediaCommands() const { return m_mediaCommands; }

    void startPlaying(Episode *episode);
    void togglePlay(Episode *episode);
    // Follows the saves of `context` (the owner's new context): when the loaded episode, or the show it
    // belongs to, is deleted, the player stops, so nothing plays that no view can show or stop.
    void follow(ModelContext *context);
    // Plays the episode from a moment: starts it when the player holds another one or none, then seeks,
    // exactly or within the player's skip tolerance, only when the player now holds this episode. A
    // paused player stays paused; the time is kept within the episode.
    void playFrom(Episode *episode, double seconds, bool exact);

private:
    void stopWhenLoadedEpisodeIsGone(const StoreChanges &changes);
    void advanceQueue(const QString &finishedEpisodeID);
    // Starts the first entry of the queue whose audio has not failed; an entry without an episode, or
    // none, empties the player.
    void playQueueHead();
    void markFinished(const QString &episodeID);
    void persistPlaybackPosition(const QString &episodeID, double time, double duration);
    void savePositionWhilePlaying(const QString &episodeID, double time, double duration);
    void stopped(const QString &episodeID, double time, double duration);
    void playbackFailed(const QString &episodeID);

    const QPointer<ModelContext> &m_context;
    QPointer<AudioPlayerStore> m_player;
    Clock *m_clock;
    ToastCenter *m_toasts;
    MediaCommandsService *m_mediaCommands;
    qint64 m_lastPositionSaveMs;
    QMetaObject::Connection m_followed;
    // The episode that just played to its end: the reports that follow its end must not make it unfinished.
    QString m_finishedEpisodeID;
    // The episode the queue moved on to by itself: when its audio fails, the queue moves on past it.
    QString m_reachedByQueue;
};
