#include "Platform/Clock.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace {

class SystemClock final : public Clock
{
public:
    SystemClock() { m_started.start(); }

    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    qint64 elapsedMs() const override { return m_started.elapsed(); }

    int schedule(qint64 ms, QObject *context, std::function<void()> fn) override
    {
        auto *timer = new QTimer(context);
        timer->setSingleShot(true);
        const int id = ++m_nextId;
        m_timers.insert(id, timer);
        QObject::connect(timer, &QTimer::timeout, context, [this, id, timer, fn = std::move(fn)] {
            m_timers.remove(id);
            timer->deleteLater();
            fn();
        });
        QObject::connect(timer, &QObject::destroyed, [this, id] { m_timers.remove(id); });
        timer->start(int(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max())));
        return id;
    }

    void cancel(int timerId) override
    {
        if (QPointer<QTimer> timer = m_timers.take(timerId)) {
            timer->stop();
            timer->deleteLater();
        }
    }

private:
    QElapsedTimer m_started;
    QHash<int, QPointer<QTimer>> m_timers;
    int m_nextId = 0;
};

} // namespace

Clock *Clock::system()
{
    static SystemClock clock;
    return &clock;
}
