#pragma once

#include "Playback/PlayerBackend.h"

#include <QList>
#include <QPair>
#include <optional>

struct MpvLibrary;
struct mpv_handle;
struct mpv_event;

// libmpv, started when the first item opens, locked down to plain audio playback: no scripts, no configuration files,
// no youtube-dl hook, no video, no key bindings, no terminal or on-screen controller. Its events are drained on the
// main thread, woken by mpv's wakeup callback through a queued call. Every request is synchronous: mpv may run a
// synchronous call ahead of queued asynchronous ones, which would let a late stop empty a fresh item.
class MpvPlayerBackend final : public PlayerBackend
{
    Q_OBJECT
public:
    // mpv options of the audio output, such as {"ao", "null"} in tests; none picks the system's output.
    using OutputOptions = QList<QPair<QByteArray, QByteArray>>;
    explicit MpvPlayerBackend(const OutputOptions &outputOptions = {}, QObject *parent = nullptr);
    ~MpvPlayerBackend() override;

    void open(const QUrl &source, double startAt) override;
    void close() override;
    void play(double rate) override;
    void pause() override;
    void setRate(double rate) override;
    // Every seek is exact, whatever the tolerance.
    void seek(double seconds, double tolerance) override;
    double position() const override;
    double duration() const override;

private:
    // Loads libmpv and creates the player, trying once; false when there is none.
    bool start();
    void drainEvents();
    void handle(const mpv_event &event);
    void sendSeek(double seconds);
    double doubleProperty(const char *name) const;
    void setFlag(const char *name, bool value);
    void setDouble(const char *name, double value);

    OutputOptions m_outputOptions;
    const MpvLibrary *m_api = nullptr;
    bool m_startTried = false;
    mpv_handle *m_mpv = nullptr;
    qint64 m_entryID = -1; // playlist entry of the open item; -1 when none
    bool m_started = false; // mpv has begun that entry
    bool m_ready = false; // its start seek has landed
    bool m_atEnd = false; // the end has been reported and not left since
    std::optional<double> m_seekWhileOpening;
    bool m_paused = true;
    std::optional<double> m_pausedAt; // the target of the last seek made while paused, until playing
};
