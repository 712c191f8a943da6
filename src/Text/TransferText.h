#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQmlIntegration>

// The texts of the episode page's job rows: sizes in megabytes of 1,048,576 bytes, transfer speed and
// time left, and whole percentages. Stateless; QML reaches the percentage through the `TransferText`
// singleton, and a download's texts through its DownloadJob.
class TransferText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // "—" for a time that is not finite or negative; else "59s", "1m 0s", "2h 2m".
    static QString eta(double seconds);
    // "%.1f MB" of `loaded` while the size is unknown (`total` below 1), else "%.1f / %.1f MB · %d%".
    static QString downloadLeft(qint64 loaded, qint64 total);
    // The average speed from `startedAt` to `now`, with the time left when the size is known; "starting…"
    // in the first half second and until a byte arrived.
    static QString downloadRight(qint64 loaded, qint64 total, const QDateTime &startedAt, const QDateTime &now);
    // `loaded` / `total` within 0 to 1; 0 while the size is unknown.
    static double fraction(qint64 loaded, qint64 total);
    // A fraction as a whole percentage, truncated toward zero: 0.999 is 99.
    Q_INVOKABLE static int percent(double fraction);
};
