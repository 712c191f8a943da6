/*
 * Keeps time as a start date plus elapsed milliseconds, and runs scheduled callbacks on the
 * caller's stack during advance().
 */
#include "FakeClock.h"

FakeClock::FakeClock(QDateTime start) : m_start(std::move(start)) {}

QDateTime FakeClock::now() const
{
    return m_start.addMSecs(m_elapsed);
}

int FakeClock::schedule(qint64 ms, QObject *context, std::function<void()> fn)
{
    const int id = ++m_nextId;
    // A negative delay counts as 0. Even then the callback waits for the next advance(), and
    // advance(0) is enough to fire it.
    m_timers.emplace(id, Timer{m_elapsed + qMax<qint64>(0, ms), context, std::move(fn)});
    return id;
}

void FakeClock::cancel(int timerId)
{
    m_timers.erase(timerId);
}

void FakeClock::advance(qint64 ms)
{
    const qint64 target = m_elapsed + ms;
    for (;;) {
        // Earliest due timer first; equal due times fire in scheduling order.
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
            if (it->second.due <= target && (next == m_timers.end() || it->second.due < next->second.due))
                next = it;
        if (next == m_timers.end())
            break;
        m_elapsed = qMax(m_elapsed, next->second.due);
        // Taken out of the map before it runs, so the callback may schedule or cancel timers. One
        // that re-arms itself every 300 ms fires at 300, 600 and 900 within a single
        // advance(1000).
        Timer timer = std::move(next->second);
        m_timers.erase(next);
        if (timer.context)
            timer.fn();
    }
    m_elapsed = target;
}

void FakeClock::setNow(const QDateTime &now)
{
    // Only the date moves; elapsed time and the due times stay as they were.
    m_start = now.addMSecs(-m_elapsed);
}
