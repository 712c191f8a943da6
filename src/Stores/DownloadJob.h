#pragma once

#include "Transcription/FileTransfer.h"

#include <QDateTime>
#include <QPointer>
#include <QtQmlIntegration>
#include <cmath>

// One episode's download as the screens see it: running (with a transfer), or failed with a message.
struct DownloadJob
{
    Q_GADGET
    QML_VALUE_TYPE(downloadJob)
    Q_PROPERTY(qint64 loaded MEMBER loaded CONSTANT)
    Q_PROPERTY(qint64 total MEMBER total CONSTANT)
    Q_PROPERTY(QDateTime startedAt MEMBER startedAt CONSTANT)
    Q_PROPERTY(QString error MEMBER error CONSTANT)
    Q_PROPERTY(bool running READ running CONSTANT)

public:
    qint64 loaded = 0;
    qint64 total = 0; // -1: the server announced no length
    QDateTime startedAt;
    QString error; // null while the download runs
    QPointer<FileTransfer> task;
    quint64 serial = 0; // which start of the episode's download this job belongs to
    QDateTime lastProgressAt; // invalid: never
    int lastProgressPct = -1;

    bool running() const { return serial != 0 && error.isNull(); }

    // Takes a progress report when it is the first, the last, or a new whole percent at least 0.1 s after
    // the last one taken, so the screens redraw about ten times a second at most.
    bool takeProgress(qint64 written, qint64 expected, const QDateTime &now)
    {
        const int percent = expected < 1 ? 0 : int(std::round(double(written) / double(expected) * 100.0));
        const bool complete = expected >= 1 && written >= expected;
        const bool due = !lastProgressAt.isValid() || lastProgressAt.msecsTo(now) >= 100;
        if (!complete && !(due && percent != lastProgressPct))
            return false;
        if (written == loaded && expected == total && percent == lastProgressPct)
            return false; // nothing the screens could show has changed
        loaded = written;
        total = expected;
        lastProgressPct = percent;
        lastProgressAt = now;
        return true;
    }
};
