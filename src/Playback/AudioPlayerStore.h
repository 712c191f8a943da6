#pragma once

#include "Playback/PlayingEpisode.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class Clock;
class PlayerBackend;

// The one audio player and the one place that says what plays: the episode loaded (with its title, show
// and artwork, given once as it loads), its length, the time, the rate and whether it plays. The dock,
// the sidebar and the desktop's media controls all read it; it tells its owner what happens through its
// signals. It knows nothing about records or the queue.
// Not final: the QML type registration derives from every default-constructible element.
class AudioPlayerStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player is reached through AppStore.player")
    Q_PROPERTY(QString currentEpisodeID READ currentEpisodeID NOTIFY episodeChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY episodeChanged FINAL)
    Q_PROPERTY(QString showID READ showID NOTIFY episodeChanged FINAL)
    Q_PROPERTY(QString showTitle READ showTitle NOTIFY episodeChanged FINAL)
    Q_PROPERTY(QString artworkUrl READ artworkUrl NOTIFY episodeChanged FINAL)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged FINAL)
    Q_PROPERTY(double currentTime READ currentTime NOTIFY currentTimeChanged FINAL)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged FINAL)
    Q_PROPERTY(double playbackRate READ playbackRate WRITE setPlaybackRateValue NOTIFY playbackRateChanged FINAL)
    Q_PROPERTY(double skipTolerance READ skipTolerance CONSTANT FINAL)
    // How many episodes' audio could not be played (each until it plays after all); hasFailed() names them.
    Q_PROPERTY(int failedCount READ failedCount NOTIFY failedEpisodeIDsChanged FINAL)

public:
    static constexpr double skipTolerance() { return 0.25; }
    static constexpr int tickIntervalMs = 500;

    // Plays through libmpv.
    explicit AudioPlayerStore(QObject *parent = nullptr);
    AudioPlayerStore(std::unique_ptr<PlayerBackend> backend, Clock *clock, QObject *parent = nullptr);
    ~AudioPlayerStore() override;

    const PlayingEpisode &episode() const { return m_episode; }
    QString currentEpisodeID() const { return m_episode.episodeID; }
    QString title() const { return m_episode.title; }
    QString showID() const { return m_episode.showID; }
    QString showTitle() const { return m_episode.showTitle; }
    QString artworkUrl() const { return m_episode.artworkUrl; }
    bool isPlaying() const { return m_isPlaying; }
    double currentTime() const { return m_currentTime; }
    // The episode's length: the audio's own once it has told it, else the feed's; 0 when neither is known.
    // The audio's wins because it is where the audio really ends, so a position at its end reads as
    // played through; until it is known, the feed's is the best guess there is.
    double duration() const;
    double playbackRate() const { return m_playbackRate; }
    // Only stores the rate; it reaches the sound at the next play() or setPlaybackRate().
    void setPlaybackRateValue(double rate);
    QStringList failedEpisodeIDs() const { return m_failed; }
    int failedCount() const { return int(m_failed.size()); }
    Q_INVOKABLE bool hasFailed(const QString &episodeID) const { return m_failed.contains(episodeID); }

    // Only http(s) addresses and local files are opened; anything else fails like an unreadable source.
    // When the new audio cannot be played, the player goes back to the episode it held (paused where it
    // was), if one was playing or paused there.
    void load(const PlayingEpisode &episode, const QUrl &source, double startAt);
    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void seek(double to, double tolerance);
    Q_INVOKABLE void commitSeek(double to);
    Q_INVOKABLE void setPlaybackRate(double rate);
    Q_INVOKABLE void teardown();

signals:
    void episodeChanged();
    void isPlayingChanged();
    void currentTimeChanged();
    void durationChanged();
    void playbackRateChanged();
    void failedEpisodeIDsChanged();
    // The time of every periodic tick; never sent for seeks.
    void timePublisher(double seconds);
    // Sent at once for every seek, with the time asked for.
    void seeked(double seconds);
    // Every tick while an episode is loaded, with the time and the length.
    void positionReported(const QString &episodeID, double time, double duration);
    // The loaded episode played to its end; isPlaying is already false.
    void finished(const QString &episodeID);
    // From pause(), teardown() and the start of every load() while an episode is loaded, before the
    // episode goes: its time and length then.
    void willStop(const QString &episodeID, double time, double duration);
    // The audio of `episodeID` could not be opened or played; the player holds what it went back to,
    // or nothing.
    void playbackFailed(const QString &episodeID, const QString &reason);

private:
    // An episode the player can go back to, where it was.
    struct Held
    {
        PlayingEpisode episode;
        QUrl source;
        double time = 0;
    };

    void open(const PlayingEpisode &episode, const QUrl &source, double startAt);
    // Drops the item; `report` tells willStop first.
    void close(bool report);
    void setEpisode(const PlayingEpisode &episode);
    void clearEpisode();
    void setIsPlaying(bool playing);
    void setCurrentTime(double time);
    void setReportedDuration(double duration);
    void setFailed(const QString &episodeID, bool failed);
    void landed();
    void tick();
    void scheduleTick();
    void stopTicks();
    void fail(const QString &reason);

    std::unique_ptr<PlayerBackend> m_backend;
    Clock *m_clock;
    PlayingEpisode m_episode;
    QUrl m_source;
    bool m_isPlaying = false;
    double m_currentTime = 0;
    double m_reportedDuration = 0; // the audio's own length; 0 until it tells one
    double m_playbackRate = 1.0;
    bool m_loaded = false; // the backend holds the item of m_episode
    bool m_started = false; // its start has landed: the audio opened
    bool m_atEnd = false; // it played to its end and has not moved since
    // What the player held before the item that is still opening.
    std::optional<Held> m_before;
    bool m_wentBack = false; // the item is what the player went back to after a failure

    QStringList m_failed;
    quint64 m_openCount = 0;
    int m_tickTimer = -1;
};
