#pragma once

#include "Playback/PlayerBackend.h"

#include <QList>
#include <QString>
#include <cmath>
#include <limits>

// A player backend that only records what it is told; tests move its time and fire its events.
class FakePlayerBackend final : public PlayerBackend
{
    Q_OBJECT
public:
    struct Call
    {
        QString name; // "open", "close", "play", "pause", "setRate", "seek"
        double value = 0; // start, rate or seek time
        double tolerance = 0; // seeks only
        QUrl source; // open only
    };

    using PlayerBackend::PlayerBackend;

    void open(const QUrl &source, double startAt) override;
    void close() override;
    void play(double rate) override;
    void pause() override;
    void setRate(double rate) override;
    void seek(double seconds, double tolerance) override;
    double position() const override { return m_position; }
    double duration() const override { return m_duration; }

    // Lands the start seek (or a later one) at `seconds`.
    void land(double seconds);
    void setPosition(double seconds) { m_position = seconds; }
    void setDuration(double seconds) { m_duration = seconds; }
    void reachEnd() { emit endReached(); }
    void fail(const QString &reason) { emit failed(reason); }

    QList<Call> calls;
    QStringList callNames() const;
    bool isOpen = false;
    bool isPaused = true;
    double rate = 1.0;

private:
    double m_position = std::numeric_limits<double>::quiet_NaN();
    double m_duration = std::numeric_limits<double>::quiet_NaN();
};
