#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <optional>

class AudioPlayerStore;
class SpaceBarFilter;

// Connects the audio player to the desktop's media commands (MPRIS 2 on the session bus: media keys,
// headset buttons, the shell's now-playing controls), publishes the now-playing information there, and
// makes the space bar play and pause anywhere in the window except while text is edited.
class MediaCommandsService final : public QObject
{
    Q_OBJECT
public:
    enum class PlaybackState { Playing, Paused, Stopped };

    // What the desktop shows for the episode that plays. The position and the rate are read from the
    // player whenever the desktop asks.
    struct NowPlayingInfo
    {
        QString title;
        QString artist;
        double duration = 0; // seconds; 0 when unknown
        bool operator==(const NowPlayingInfo &) const = default;
    };

    static constexpr double skipForwardSeconds = 30;
    static constexpr double skipBackwardSeconds = 15;
    static QString busName() { return QStringLiteral("org.mpris.MediaPlayer2.tuvo"); }
    // Asks the Tuvo of process `pid` to bring its window to the front, through the bus name it holds;
    // false when it holds none (yet) or does not answer.
    static bool raiseCopy(qint64 pid);

    explicit MediaCommandsService(QObject *parent = nullptr);
    ~MediaCommandsService() override;

    // Once per service: remembers the player, installs the media commands, then the space bar.
    void hookUp(AudioPlayerStore *player);
    void installRemoteCommands(AudioPlayerStore *player);
    void installSpaceMonitor(AudioPlayerStore *player);
    bool isHookedUp() const { return m_isHookedUp; }
    // False when there is no session bus (or the name is taken): the program runs without media commands.
    bool hasRemoteCommands() const { return m_registered; }
    // busName(), or busName() + ".instance<pid>" when another process holds it; empty without commands.
    QString registeredBusName() const { return m_registeredName; }

    // Title and artist of the now-playing information, kept for the publications that have no episode.
    QString currentTitle() const { return m_currentTitle; }
    void setCurrentTitle(const QString &title) { m_currentTitle = title; }
    QString currentArtist() const { return m_currentArtist; }
    void setCurrentArtist(const QString &artist) { m_currentArtist = artist; }

    void setNowPlaying(const NowPlayingInfo &info, PlaybackState state);
    // No information, state stopped.
    void clearNowPlaying();

    // What the session bus asks for. Each acts on the player in a later turn of the event loop.
    void play();
    void pause();
    void playPause();
    void skipForward();
    void skipBackward();
    // Moves to `seconds` exactly when `trackID` is the loaded track.
    void setPosition(const QString &trackID, double seconds);
    // Asks whoever shows the window to bring it to the front (raiseRequested, in a later turn).
    void raise();

    // What the session bus reads.
    QString playbackStatus() const;
    QVariantMap metadata() const;
    double position() const;
    double rate() const;

signals:
    // The track position jumped (a seek), in seconds.
    void seeked(double seconds);
    // The desktop asked to see Tuvo's window.
    void raiseRequested();

private:
    template<typename Action> void later(Action action);
    QString trackID() const;
    void publishChanges();

    QPointer<AudioPlayerStore> m_player;
    SpaceBarFilter *m_spaceMonitor = nullptr;
    bool m_isHookedUp = false;
    bool m_registered = false;
    QString m_registeredName;
    QString m_currentTitle;
    QString m_currentArtist;
    std::optional<NowPlayingInfo> m_info;
    PlaybackState m_state = PlaybackState::Stopped;
    QString m_publishedStatus;
    QVariantMap m_publishedMetadata;
    double m_publishedRate = 1.0;
};
