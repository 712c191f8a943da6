/*
 * Holds one download's byte counts and failure message, derives the status texts from them on each
 * read, and thins out progress reports so that changed() fires only for those worth showing.
 */
#include "Stores/DownloadJob.h"

#include "Platform/Clock.h"
#include "Text/TransferText.h"

#include <QCoreApplication>
#include <cmath>

DownloadJob::DownloadJob(const QDateTime &startedAt, Clock *clock, QObject *parent)
    : QObject(parent), m_startedAt(startedAt), m_clock(clock)
{
}

double DownloadJob::progress() const
{
    return TransferText::fraction(m_loaded, m_total);
}

QString DownloadJob::label() const
{
    return QStringLiteral(QT_TR_NOOP("Downloading"));
}

QString DownloadJob::leftText() const
{
    return TransferText::downloadLeft(m_loaded, m_total);
}

QString DownloadJob::rightText() const
{
    // A failed download is neither starting nor moving: its speed would only fall as time passes.
    if (!running())
        return {};
    return TransferText::downloadRight(m_loaded, m_total, m_startedAt, m_clock->now());
}

bool DownloadJob::takeProgress(qint64 written, qint64 expected)
{
    const QDateTime now = m_clock->now();
    // 995 of 1000 bytes is 99.5 and rounds to 100 before the end. The final report then repeats
    // 100, which is why a complete one skips the percent and time test below.
    const int percent = expected < 1 ? 0 : int(std::round(double(written) / double(expected) * 100.0));
    const bool complete = expected >= 1 && written >= expected;
    const bool due = !m_lastProgressAt.isValid() || m_lastProgressAt.msecsTo(now) >= 100;
    if (!complete && !(due && percent != m_lastProgressPct))
        return false;
    if (written == m_loaded && expected == m_total && percent == m_lastProgressPct)
        return false; // nothing the screens could show has changed
    m_loaded = written;
    m_total = expected;
    m_lastProgressPct = percent;
    m_lastProgressAt = now;
    Q_EMIT changed();
    return true;
}

void DownloadJob::fail(const QString &message)
{
    // Only forgets the transfer; clearing a QPointer does not delete its object.
    m_transfer.clear();
    // running() tests the message for null, so a null one is replaced; otherwise the failed job
    // would still count as running.
    m_error = message.isNull() ? QLatin1String("") : message;
    Q_EMIT changed();
}
