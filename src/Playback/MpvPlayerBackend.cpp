#include "Playback/MpvPlayerBackend.h"

#include "Playback/MpvLibrary.h"

#include <QByteArray>
#include <QMetaObject>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr quint64 kEofReached = 1;

// First every option that would let an address, a file beside it or the user's mpv setup run code, open
// windows or read input; then how Tuvo plays. Set before mpv_initialize so nothing is loaded first.
const char *const kLockDown[][2] = {
    { "config", "no" },
    { "load-scripts", "no" },
    { "ytdl", "no" },
    { "osc", "no" },
    { "load-stats-overlay", "no" },
    { "load-osd-console", "no" },
    { "load-auto-profiles", "no" },
    { "input-default-bindings", "no" },
    { "input-vo-keyboard", "no" },
    { "input-terminal", "no" },
    { "terminal", "no" },
    { "video", "no" },
    { "audio-display", "no" },
    { "force-window", "no" },
    { "sub-auto", "no" },
    { "audio-file-auto", "no" },
    { "cover-art-auto", "no" },
    { "resume-playback", "no" },
    { "save-position-on-quit", "no" },
    { "load-unsafe-playlists", "no" },
    { "idle", "yes" },
    // Stay on the last frame at the end so the item stays loaded (and seekable) until it is replaced.
    { "keep-open", "yes" },
    { "pause", "yes" },
    { "audio-pitch-correction", "yes" },
    // The name the desktop's volume mixer shows.
    { "audio-client-name", "Tuvo" },
};

QByteArray number(double value)
{
    return QByteArray::number(value, 'f', 3);
}

} // namespace

MpvPlayerBackend::MpvPlayerBackend(const OutputOptions &outputOptions, QObject *parent)
    : PlayerBackend(parent), m_outputOptions(outputOptions)
{
}

MpvPlayerBackend::~MpvPlayerBackend()
{
    if (!m_mpv)
        return;
    // After this returns mpv calls nothing of ours; queued drains die with this object.
    m_api->setWakeupCallback(m_mpv, nullptr, nullptr);
    m_api->terminateDestroy(m_mpv);
}

bool MpvPlayerBackend::start()
{
    if (m_mpv || m_startTried)
        return m_mpv != nullptr;
    m_startTried = true;
    m_api = MpvLibrary::get();
    if (!m_api)
        return false;
    mpv_handle *mpv = m_api->create();
    if (!mpv)
        return false;
    bool ok = true;
    for (const auto &[name, value] : m_outputOptions)
        ok = ok && m_api->setOptionString(mpv, name.constData(), value.constData()) >= 0;
    // The lock-down goes last, so no output option can undo it.
    for (const auto &option : kLockDown)
        ok = ok && m_api->setOptionString(mpv, option[0], option[1]) >= 0;
    if (!ok || m_api->initialize(mpv) < 0) {
        m_api->terminateDestroy(mpv);
        return false;
    }
    m_mpv = mpv;
    m_api->observeProperty(m_mpv, kEofReached, "eof-reached", MPV_FORMAT_FLAG);
    m_api->setWakeupCallback(
        m_mpv,
        [](void *self) {
            QMetaObject::invokeMethod(
                static_cast<MpvPlayerBackend *>(self), &MpvPlayerBackend::drainEvents, Qt::QueuedConnection);
        },
        this);
    return true;
}

void MpvPlayerBackend::open(const QUrl &source, double startAt)
{
    m_entryID = -1;
    m_started = m_ready = m_atEnd = false;
    m_seekWhileOpening.reset();
    m_paused = true;
    m_pausedAt.reset();
    if (!start()) {
        QMetaObject::invokeMethod(
            this, [this] { emit failed(tr("The audio engine could not be started.")); }, Qt::QueuedConnection);
        return;
    }
    setFlag("pause", true);
    setDouble("speed", 1.0);
    // A local file goes in as a plain path, so mpv never reads a protocol prefix out of it.
    const QByteArray target = source.isLocalFile() ? source.toLocalFile().toUtf8() : source.toEncoded();
    const QByteArray options = "start=" + number(startAt);
    const char *command[] = { "loadfile", target.constData(), "replace", options.constData(), nullptr };
    mpv_node result;
    if (m_api->commandRet(m_mpv, command, &result) < 0) {
        QMetaObject::invokeMethod(
            this, [this] { emit failed(tr("The audio could not be opened.")); }, Qt::QueuedConnection);
        return;
    }
    if (result.format == MPV_FORMAT_NODE_MAP) {
        for (int i = 0; i < result.u.list->num; ++i) {
            if (qstrcmp(result.u.list->keys[i], "playlist_entry_id") == 0
                && result.u.list->values[i].format == MPV_FORMAT_INT64)
                m_entryID = result.u.list->values[i].u.int64;
        }
    }
    m_api->freeNodeContents(&result);
}

void MpvPlayerBackend::close()
{
    m_entryID = -1;
    m_started = m_ready = m_atEnd = false;
    m_seekWhileOpening.reset();
    m_pausedAt.reset();
    if (!m_mpv)
        return;
    const char *command[] = { "stop", nullptr };
    m_api->command(m_mpv, command);
}

void MpvPlayerBackend::play(double rate)
{
    setDouble("speed", rate);
    setFlag("pause", false);
    m_paused = false;
    m_pausedAt.reset();
}

void MpvPlayerBackend::pause()
{
    setFlag("pause", true);
    m_paused = true;
}

void MpvPlayerBackend::setRate(double rate)
{
    setDouble("speed", rate);
}

void MpvPlayerBackend::seek(double seconds, double)
{
    if (!m_mpv || m_entryID < 0)
        return;
    // Once the item has played, mpv's time after a seek made while paused still takes off the sound
    // the output held at the pause (0.17 s early on the null output); the sound itself resumes at the
    // target. Nothing moves while paused, so the target is the time until playback goes on.
    if (m_paused)
        m_pausedAt = seconds;
    // mpv refuses seeks until the item has loaded; the last one asked for then replaces the start.
    if (!m_ready) {
        m_seekWhileOpening = seconds;
        return;
    }
    sendSeek(seconds);
}

double MpvPlayerBackend::position() const
{
    if (!m_ready)
        return std::numeric_limits<double>::quiet_NaN();
    if (m_pausedAt) {
        // A target past the end lands at the end.
        const double length = duration();
        return std::isfinite(length) && length > 0 ? std::min(*m_pausedAt, length) : *m_pausedAt;
    }
    return doubleProperty("time-pos");
}

double MpvPlayerBackend::duration() const
{
    return m_started ? doubleProperty("duration") : std::numeric_limits<double>::quiet_NaN();
}

void MpvPlayerBackend::drainEvents()
{
    while (m_mpv) {
        const mpv_event *event = m_api->waitEvent(m_mpv, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handle(*event);
    }
}

void MpvPlayerBackend::handle(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_START_FILE: {
        const auto *start = static_cast<const mpv_event_start_file *>(event.data);
        if (m_entryID >= 0 && start->playlist_entry_id == m_entryID)
            m_started = true;
        break;
    }
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<const mpv_event_end_file *>(event.data);
        if (end->playlist_entry_id != m_entryID || m_entryID < 0)
            break;
        const bool played = m_ready;
        const bool endReported = m_atEnd;
        m_started = m_ready = false;
        m_entryID = -1;
        if (end->reason == MPV_END_FILE_REASON_ERROR)
            emit failed(QString::fromUtf8(m_api->errorString(end->error)));
        else if (end->reason == MPV_END_FILE_REASON_EOF && !played)
            emit failed(tr("The audio ended before it could be played."));
        else if (end->reason == MPV_END_FILE_REASON_EOF && !endReported)
            emit endReached();
        break;
    }
    case MPV_EVENT_PLAYBACK_RESTART:
        if (!m_started)
            break;
        if (!m_ready && m_seekWhileOpening) {
            sendSeek(*m_seekWhileOpening);
            m_seekWhileOpening.reset();
            break;
        }
        m_ready = true;
        emit seekCompleted();
        break;
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto *property = static_cast<const mpv_event_property *>(event.data);
        if (event.reply_userdata != kEofReached || !m_started)
            break;
        const bool atEnd = property->format == MPV_FORMAT_FLAG && *static_cast<int *>(property->data);
        if (atEnd && !m_atEnd && m_ready)
            emit endReached();
        m_atEnd = atEnd;
        break;
    }
    default:
        break;
    }
}

void MpvPlayerBackend::sendSeek(double seconds)
{
    // Always exact: mpv's keyframe seeks are not bounded by any tolerance (in Ogg Vorbis one lands 3.3 s
    // before the target, in Opus 0.8 s), and decoding up to the exact sample costs audio next to nothing.
    const QByteArray target = number(seconds);
    const char *command[] = { "seek", target.constData(), "absolute+exact", nullptr };
    m_api->command(m_mpv, command);
}

double MpvPlayerBackend::doubleProperty(const char *name) const
{
    double value = 0;
    if (!m_mpv || m_api->getProperty(m_mpv, name, MPV_FORMAT_DOUBLE, &value) < 0)
        return std::numeric_limits<double>::quiet_NaN();
    return value;
}

void MpvPlayerBackend::setFlag(const char *name, bool value)
{
    if (!m_mpv)
        return;
    int flag = value ? 1 : 0;
    m_api->setProperty(m_mpv, name, MPV_FORMAT_FLAG, &flag);
}

void MpvPlayerBackend::setDouble(const char *name, double value)
{
    if (!m_mpv)
        return;
    m_api->setProperty(m_mpv, name, MPV_FORMAT_DOUBLE, &value);
}
