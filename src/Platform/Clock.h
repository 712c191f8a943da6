#pragma once

#include <QDateTime>
#include <QObject>
#include <functional>

// Time source and one-shot timers for every time-dependent rule (throttles, refresh intervals, toasts,
// task removal), so tests can move time forward instead of sleeping.
class Clock
{
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    // Monotonic milliseconds; only differences are meaningful.
    virtual qint64 elapsedMs() const = 0;
    // Runs `fn` once after `ms` on the thread of `context`, unless `context` is gone or the timer is cancelled.
    virtual int schedule(qint64 ms, QObject *context, std::function<void()> fn) = 0;
    virtual void cancel(int timerId) = 0;

    // The real clock, shared by the whole process.
    static Clock *system();
};
