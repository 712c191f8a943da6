#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class Clock;
class PlayerBackend;

// The one audio player: knows which episode is loaded, reports the playback time every 0.5 s while
// playing and tells its owner through three callbacks. It knows nothing about records or the queue.
// Not final: the QML type registration derives from every default-constructible element.
class AudioPlayerStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player is reached through AppStore.player")
    Q_PROPERTY(QString currentEpisodeID READ currentEpisodeID NOTIFY currentEpisodeIDChanged FINAL)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged FINAL)
    Q_PROPERTY(double currentTime READ currentTime NOTIFY currentTimeChanged FINAL)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged FINAL)
    Q_PROPERTY(double playbackRate READ playbackRate WRITE setPlaybackRateValue NOTIFY playbackRateChanged FINAL)
    Q_PROPERTY(double skipTolerance READ skipTolerance CONSTANT FINAL)

public:
    using PositionCallback = std::function<void(const QString &episodeID, double time, double duration)>;
    using FinishedCallback = std::function<void(const QString &episodeID)>;

    static constexpr double skipTolerance() { return 0.25; }
    static constexpr int tickIntervalMs = 500;

    // Plays through libmpv.
    explicit AudioPlayerStore(QObject *parent = nullptr);
    AudioPlayerStore(std::unique_ptr<PlayerBackend> backend, Clock *clock, QObject *parent = nullptr);
    ~AudioPlayerStore() override;

    QString currentEpisodeID() const { return m_currentEpisodeID; }
    bool isPlaying() const { return m_isPlaying; }
    double currentTime() const { return m_currentTime; }
    double duration() const { return m_duration; }
    double playbackRate() const { return m_playbackRate; }
    // Only stores the rate; it reaches the sound at the next play() or setPlaybackRate().
    void setPlaybackRateValue(double rate);

    // Only http(s) addresses and local files are opened; anything else fails like an unreadable source.
    Q_INVOKABLE void load(const QString &episodeID, const QUrl &source, double startAt);
    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void seek(double to, double tolerance);
    Q_INVOKABLE void commitSeek(double to);
    Q_INVOKABLE void setPlaybackRate(double rate);
    Q_INVOKABLE void teardown();

    PositionCallback onPositionChanged; // every tick while an episode is loaded
    FinishedCallback onFinished; // the loaded item played to its end
    PositionCallback onWillStop; // from pause() and teardown() while an episode is loaded

signals:
    void currentEpisodeIDChanged();
    void isPlayingChanged();
    void currentTimeChanged();
    void durationChanged();
    void playbackRateChanged();
    // The time of every periodic tick; never sent for seeks.
    void timePublisher(double seconds);
    // Sent at once for every seek, with the time asked for.
    void seeked(double seconds);
    // The source of `episodeID` could not be opened or played; the player is empty again.
    void playbackFailed(const QString &episodeID, const QString &reason);

private:
    void setCurrentEpisodeID(const QString &id);
    void setIsPlaying(bool playing);
    void setCurrentTime(double time);
    void setDuration(double duration);
    void tick();
    void scheduleTick();
    void stopTicks();
    void fail(QString episodeID, const QString &reason);

    std::unique_ptr<PlayerBackend> m_backend;
    Clock *m_clock;
    QString m_currentEpisodeID;
    bool m_isPlaying = false;
    double m_currentTime = 0;
    double m_duration = 0;
    double m_playbackRate = 1.0;
    bool m_loaded = false; // the backend holds the item of m_currentEpisodeID
    int m_tickTimer = -1;
};
