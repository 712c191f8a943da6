/*
 * Formats byte counts and times of a running transfer. Both download texts derive their figures
 * from `loaded` and `total`, and pass them through percent or eta, which absorb out-of-range
 * values.
 */
#include "Text/TransferText.h"

#include "Text/Seconds.h"

#include <QCoreApplication>
#include <cmath>

namespace {
constexpr double kMegabyte = 1024.0 * 1024.0;
} // namespace

QString TransferText::eta(double seconds)
{
    // Tested before Seconds::whole, whose clamping would turn NaN or a negative time into "0s".
    if (!std::isfinite(seconds) || seconds < 0)
        return QStringLiteral("—");
    const qint64 n = Seconds::whole(seconds);
    if (n < 60)
        return QString::number(n) + QLatin1Char('s');
    if (n < 3600)
        return QStringLiteral("%1m %2s").arg(n / 60).arg(n % 60);
    // 3725 seconds give 1 hour and 62 % 60 = 2 minutes: "1h 2m".
    return QStringLiteral("%1h %2m").arg(n / 3600).arg(n / 60 % 60);
}

QString TransferText::downloadLeft(qint64 loaded, qint64 total)
{
    if (total < 1)
        return QString::asprintf("%.1f MB", double(loaded) / kMegabyte);
    return QString::asprintf("%.1f / %.1f MB · %d%%", double(loaded) / kMegabyte, double(total) / kMegabyte,
        percent(std::min(double(loaded) / double(total), 1.0)));
}

QString TransferText::downloadRight(qint64 loaded, qint64 total, const QDateTime &startedAt, const QDateTime &now)
{
    const double elapsed = double(startedAt.msecsTo(now)) / 1000.0;
    const double speed = elapsed > 0.5 && loaded > 0 ? double(loaded) / elapsed : 0;
    if (!(speed > 0))
        return QCoreApplication::translate("TransferText", "starting…");
    if (total < 1)
        return QString::asprintf("%.1f MB/s", speed / kMegabyte);
    // 10 MB of 25 in 4 seconds is 2.5 MB/s, so 15 / 2.5 gives "6s left". If more than `total`
    // arrived, the time is negative and eta shows "—".
    return QString::asprintf("%.1f MB/s · ", speed / kMegabyte)
        + QCoreApplication::translate("TransferText", "%1 left").arg(eta(double(total - loaded) / speed));
}

double TransferText::fraction(qint64 loaded, qint64 total)
{
    if (total < 1)
        return 0;
    return std::clamp(double(loaded) / double(total), 0.0, 1.0);
}

int TransferText::percent(double fraction)
{
    // Written as a negation so that NaN gives 0 too; converting NaN to int is undefined.
    if (!(fraction > 0))
        return 0;
    return int(std::min(fraction, 1.0) * 100.0);
}
