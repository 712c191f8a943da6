/*
 * Carries requests from the session bus to the player, and the player's state back to the bus.
 * Requests go through later() and run in a following turn of the event loop, while reads such as
 * metadata() and position() answer at once from the player. In the other direction the player's
 * change signals queue one publishChanges(), which compares the current state with the m_published
 * copies and sends the differences. Nothing is published until installRemoteCommands() has taken
 * both the object path and a name.
 */
#include "Playback/MediaCommandsService.h"

#include "Platform/Logging.h"
#include "Playback/AudioPlayerStore.h"
#include "Playback/MprisPlayerAdaptor.h"
#include "Playback/MprisRootAdaptor.h"
#include "Playback/SpaceBarFilter.h"
#include "Text/Seconds.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <utility>

namespace {

const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

// Once per process, however many services come and go.
void sayOnce(const char *message)
{
    // One flag serves every message: after the first has been logged, a different one is dropped
    // too.
    static bool said = false;
    if (said)
        return;
    said = true;
    qCWarning(lcPlayback, "%s", message);
}

} // namespace

MediaCommandsService::MediaCommandsService(QObject *parent) : QObject(parent)
{
}

MediaCommandsService::~MediaCommandsService()
{
    // m_registered is set once both the object and a name are held, and installRemoteCommands()
    // takes the object back itself when no name is free, so otherwise there is nothing to release.
    if (!m_registered)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(m_registeredName);
    bus.unregisterObject(kObjectPath);
}

void MediaCommandsService::hookUp(AudioPlayerStore *player)
{
    if (m_isHookedUp)
        return;
    // Set before the installs: the first published state is read through m_player and would
    // otherwise describe an empty player.
    m_player = player;
    installRemoteCommands(player);
    installSpaceMonitor(player);
    m_isHookedUp = true;
}

void MediaCommandsService::installRemoteCommands(AudioPlayerStore *player)
{
    // Only the latest held seek survives: seeks to 40 and then 70 before the queued publish runs
    // go out as one seeked(70).
    connect(player, &AudioPlayerStore::seeked, this, [this](double seconds) {
        if (m_publishQueued)
            m_seekAfterPublish = seconds;
        else
            emit seeked(seconds);
    });
    // currentTimeChanged is left out because it comes with the ticks; MPRIS clients read Position
    // and listen for Seeked instead.
    for (auto change : { &AudioPlayerStore::episodeChanged, &AudioPlayerStore::isPlayingChanged,
             &AudioPlayerStore::durationChanged, &AudioPlayerStore::playbackRateChanged })
        connect(player, change, this, &MediaCommandsService::schedulePublish);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        sayOnce("no D-Bus session bus, so media keys and the desktop's player controls are off.");
        return;
    }
    // The adaptors are children of this service, which is how ExportAdaptors finds them and why
    // nothing here deletes them.
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
    if (!bus.registerObject(kObjectPath, this, QDBusConnection::ExportAdaptors)) {
        sayOnce("another player object holds the media commands on the session bus; they are off.");
        return;
    }
    // A second running Tuvo takes an instance name, as the protocol asks, so both stay reachable.
    const QString instanceName
        = busName() + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid());
    // The object is already up when the name appears, so a client that reacts to the name finds
    // something to talk to. Process 4321 falls back to a name ending in ".tuvo.instance4321".
    if (bus.registerService(busName()))
        m_registeredName = busName();
    else if (bus.registerService(instanceName))
        m_registeredName = instanceName;
    if (m_registeredName.isEmpty()) {
        bus.unregisterObject(kObjectPath);
        sayOnce("no name could be taken on the session bus, so media commands are off.");
        return;
    }
    m_registered = true;
    // The starting point for publishChanges(): only what differs from this state is announced
    // later.
    m_publishedStatus = playbackStatus();
    m_publishedMetadata = metadata();
    m_publishedRate = rate();
}

bool MediaCommandsService::raiseCopy(qint64 pid)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    // The plain name may belong to another copy, so the owner's pid decides. If process 100 holds
    // it and 200 holds its instance name, raiseCopy(200) passes over the first and calls the
    // second.
    for (const QString &name : { busName(), busName() + QStringLiteral(".instance") + QString::number(pid) }) {
        const QDBusReply<uint> owner = bus.interface()->servicePid(name);
        if (!owner.isValid() || qint64(owner.value()) != pid)
            continue;
        const QDBusMessage raise = QDBusMessage::createMethodCall(
            name, kObjectPath, QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Raise"));
        // Blocks the caller for up to 5 seconds; a timeout or an error reply counts as false.
        return bus.call(raise, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
    }
    return false;
}

void MediaCommandsService::installSpaceMonitor(AudioPlayerStore *player)
{
    if (m_spaceMonitor || !QCoreApplication::instance())
        return;
    m_spaceMonitor = new SpaceBarFilter(player, this);
    QCoreApplication::instance()->installEventFilter(m_spaceMonitor);
}

// With `this` as the context, the queued call is dropped if the service is destroyed first.
template<typename Action> void MediaCommandsService::later(Action action)
{
    // The bus gets its answer at once; the player acts in a later turn, if it still exists.
    QMetaObject::invokeMethod(
        this,
        [player = m_player, action] {
            if (player)
                action(player.data());
        },
        Qt::QueuedConnection);
}

void MediaCommandsService::raise()
{
    QMetaObject::invokeMethod(this, &MediaCommandsService::raiseRequested, Qt::QueuedConnection);
}

void MediaCommandsService::play()
{
    later([](AudioPlayerStore *player) { player->play(); });
}

void MediaCommandsService::pause()
{
    later([](AudioPlayerStore *player) { player->pause(); });
}

void MediaCommandsService::playPause()
{
    // isPlaying() is read when the call runs, so two quick presses toggle twice.
    later([](AudioPlayerStore *player) {
        if (player->isPlaying())
            player->pause();
        else
            player->play();
    });
}

void MediaCommandsService::skipForward()
{
    // The time is read when the skip runs, so quick presses add up.
    later([](AudioPlayerStore *player) {
        player->seek(player->currentTime() + skipForwardSeconds, AudioPlayerStore::skipTolerance());
    });
}

void MediaCommandsService::skipBackward()
{
    later([](AudioPlayerStore *player) {
        // Near the start this goes below zero, as in 10 - 15 = -5, and seek() turns that into 0.
        player->seek(player->currentTime() - skipBackwardSeconds, AudioPlayerStore::skipTolerance());
    });
}

// With nothing loaded trackID() is kNoTrack itself, so a request naming it would match without the
// second test.
void MediaCommandsService::setPosition(const QString &track, double seconds)
{
    // A request meant for a track that is no longer loaded, or past its end, is dropped.
    if (track != trackID() || track == kNoTrack)
        return;
    later([seconds](AudioPlayerStore *player) {
        // A length of 0 means unknown and lets any time through; with a length of 1800, 1800
        // passes and 1801 does not.
        if (player->duration() <= 0 || seconds <= player->duration())
            player->commitSeek(seconds);
    });
}

QString MediaCommandsService::playbackStatus() const
{
    if (!m_player || m_player->currentEpisodeID().isEmpty())
        return QStringLiteral("Stopped");
    return m_player->isPlaying() ? QStringLiteral("Playing") : QStringLiteral("Paused");
}

QVariantMap MediaCommandsService::metadata() const
{
    QVariantMap map;
    // Wrapped as an object path because a plain QString would reach the bus with the wrong type.
    map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackID())));
    if (!m_player || m_player->currentEpisodeID().isEmpty())
        return map;
    map.insert(QStringLiteral("xesam:title"), m_player->title());
    map.insert(QStringLiteral("xesam:artist"), QStringList { m_player->showTitle() });
    if (m_player->duration() > 0)
        map.insert(QStringLiteral("mpris:length"), Seconds::micros(m_player->duration()));
    return map;
}

double MediaCommandsService::position() const
{
    // The player keeps its last time after its episode is cleared, so the id is checked to report
    // 0 then.
    return m_player && !m_player->currentEpisodeID().isEmpty() ? m_player->currentTime() : 0;
}

double MediaCommandsService::rate() const
{
    // The bus wants the chosen rate, never 0: a pause shows in the status.
    return m_player ? m_player->playbackRate() : 1.0;
}

QString MediaCommandsService::trackID() const
{
    if (!m_player || m_player->currentEpisodeID().isEmpty())
        return kNoTrack;
    // Episode ids come from feeds; hex keeps any of them a valid object path element.
    return QStringLiteral("/org/mpris/MediaPlayer2/tuvo/track/")
        + QString::fromLatin1(m_player->currentEpisodeID().toUtf8().toHex());
}

void MediaCommandsService::schedulePublish()
{
    if (m_publishQueued)
        return;
    m_publishQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared first, so a change made while publishing queues another round.
            m_publishQueued = false;
            publishChanges();
            if (const std::optional<double> seek = std::exchange(m_seekAfterPublish, std::nullopt))
                emit seeked(*seek);
        },
        Qt::QueuedConnection);
}

// Changes that cancel out within a turn send nothing: when a playing episode is replaced and
// play() follows at once, the status is "Playing" again by now and only the metadata goes out.
void MediaCommandsService::publishChanges()
{
    if (!m_registered)
        return;
    QVariantMap changed;
    const QString status = playbackStatus();
    if (status != m_publishedStatus) {
        m_publishedStatus = status;
        changed.insert(QStringLiteral("PlaybackStatus"), status);
    }
    const QVariantMap meta = metadata();
    if (meta != m_publishedMetadata) {
        m_publishedMetadata = meta;
        changed.insert(QStringLiteral("Metadata"), meta);
    }
    const double currentRate = rate();
    if (currentRate != m_publishedRate) {
        m_publishedRate = currentRate;
        changed.insert(QStringLiteral("Rate"), currentRate);
    }
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    // QtDBus does not announce adaptor property changes by itself, so the signal is built by hand.
    // The empty last list says that no property was invalidated without its new value.
    signal << kPlayerInterface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}
