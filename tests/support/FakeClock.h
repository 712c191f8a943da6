/*
 * Separates the date a test sees from the elapsed time that timers run on, so setNow() can change
 * the first without firing any of the second.
 */
#pragma once

#include "Platform/Clock.h"

#include <QPointer>
#include <QTimeZone>
#include <map>

// A clock that only moves when told to; due timers fire, in order, inside advance().
class FakeClock final : public Clock
{
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 5, 9), QTime(12, 0), Qt::UTC));

    QDateTime now() const override;
    qint64 elapsedMs() const override { return m_elapsed; }
    int schedule(qint64 ms, QObject *context, std::function<void()> fn) override;
    void cancel(int timerId) override;

    void advance(qint64 ms);
    void setNow(const QDateTime &now);
    int pendingTimers() const { return int(m_timers.size()); }

private:
    struct Timer
    {
        qint64 due;
        // Becomes null when the object is destroyed, and the callback is then dropped.
        QPointer<QObject> context;
        std::function<void()> fn;
    };
    QDateTime m_start;
    qint64 m_elapsed = 0;
    int m_nextId = 0;
    // Keyed by rising id, which gives timers with equal due times their scheduling order.
    std::map<int, Timer> m_timers;
};
