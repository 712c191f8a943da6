/*
 * Logs each command in `calls` and mirrors it in the public state fields, without playing
 * anything. Position and duration change only when a test sets them, apart from open(), which
 * resets both.
 */
#include "FakePlayerBackend.h"

void FakePlayerBackend::open(const QUrl &source, double startAt)
{
    calls.append({ QStringLiteral("open"), startAt, 0, source });
    isOpen = true;
    isPaused = true;
    rate = 1.0;
    // NaN stands for not yet known, until land() or the setters give a value.
    m_position = std::numeric_limits<double>::quiet_NaN();
    m_duration = std::numeric_limits<double>::quiet_NaN();
}

void FakePlayerBackend::close()
{
    calls.append({ QStringLiteral("close"), 0, 0, {} });
    isOpen = false;
    isPaused = true;
}

void FakePlayerBackend::play(double playRate)
{
    calls.append({ QStringLiteral("play"), playRate, 0, {} });
    isPaused = false;
    rate = playRate;
}

void FakePlayerBackend::pause()
{
    calls.append({ QStringLiteral("pause"), 0, 0, {} });
    isPaused = true;
}

void FakePlayerBackend::setRate(double newRate)
{
    calls.append({ QStringLiteral("setRate"), newRate, 0, {} });
    rate = newRate;
}

void FakePlayerBackend::seek(double seconds, double tolerance)
{
    // The position stays put until the test calls land(), so the time while a seek is pending can
    // be tested.
    calls.append({ QStringLiteral("seek"), seconds, tolerance, {} });
}

void FakePlayerBackend::land(double seconds)
{
    // Set before the signal, so a slot that reads position() sees the new time.
    m_position = seconds;
    emit seekCompleted();
}

QStringList FakePlayerBackend::callNames() const
{
    QStringList names;
    for (const Call &call : calls)
        names.append(call.name);
    return names;
}
