#pragma once

#include <QObject>
#include <QUrl>

// The audio engine under AudioPlayerStore: one item at a time, asynchronous seeks, everything on the main
// thread. The store holds the rules; a backend only plays.
class PlayerBackend : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Replaces the item with `source` (an http(s) address or a local file), positioned at `startAt`
    // seconds, paused. The first position is known once that start seek has landed (`seekCompleted`).
    virtual void open(const QUrl &source, double startAt) = 0;
    // Stops and drops the item.
    virtual void close() = 0;

    // Plays at `rate` with the pitch kept; a new item starts at the engine's own rate.
    virtual void play(double rate) = 0;
    virtual void pause() = 0;
    virtual void setRate(double rate) = 0;
    // Tolerance 0 is an exact seek; any other value lets the engine land on a nearby frame.
    virtual void seek(double seconds, double tolerance) = 0;

    // Playback time of the item, NaN while it is not known yet (loading, or the start seek in flight).
    virtual double position() const = 0;
    // Duration of the item; NaN, infinite or 0 while unknown or for a live stream.
    virtual double duration() const = 0;

signals:
    // A seek (the start seek of an item included) has landed; `position()` tells where.
    void seekCompleted();
    // The item played to its end; once each time the end is reached.
    void endReached();
    // The item could not be opened or played; it is dead and will report nothing more.
    void failed(const QString &reason);
};
