#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <optional>

class AudioPlayerStore;
class SpaceBarFilter;

// Connects the audio player to the desktop's media commands (MPRIS 2 on the session bus: media keys,
// headset buttons, the shell's now-playing controls), shows the desktop what the player holds, and makes
// the space bar play and pause anywhere in the window except while text is edited. What the desktop is
// told comes from the player alone, once per turn of the event loop, so the steps of one change (an
// episode replacing another, the queue moving on) reach it as one.
class MediaCommandsService final : public QObject
{
    Q_OBJECT
public:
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
    void schedulePublish();
    void publishChanges();

    QPointer<AudioPlayerStore> m_player;
    SpaceBarFilter *m_spaceMonitor = nullptr;
    bool m_isHookedUp = false;
    bool m_registered = false;
    QString m_registeredName;
    bool m_publishQueued = false;
    // A seek made while a change waits for its turn goes out after it, so it is not read as a seek in
    // the episode before.
    std::optional<double> m_seekAfterPublish;
    QString m_publishedStatus;
    QVariantMap m_publishedMetadata;
    double m_publishedRate = 1.0;
};
