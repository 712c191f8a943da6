#pragma once

#include "Platform/FileTransfer.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class Clock;

// One episode's download as every view reads it: running (with its transfer), or failed with a message.
// Only DownloadStore changes it; a download that succeeds or is cancelled goes away. Main thread only.
class DownloadJob final : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through DownloadStore.job(episodeId)")
    Q_PROPERTY(qint64 loaded READ loaded NOTIFY changed FINAL)
    // -1: the server announced no length.
    Q_PROPERTY(qint64 total READ total NOTIFY changed FINAL)
    Q_PROPERTY(QDateTime startedAt READ startedAt CONSTANT FINAL)
    // `loaded` of `total` within 0 to 1; 0 while the size is unknown.
    Q_PROPERTY(double progress READ progress NOTIFY changed FINAL)
    // The job in English for the views to translate.
    Q_PROPERTY(QString label READ label CONSTANT FINAL)
    // What the status row writes left and right of the bar: sizes, then speed and time left (nothing once
    // the download failed).
    Q_PROPERTY(QString leftText READ leftText NOTIFY changed FINAL)
    Q_PROPERTY(QString rightText READ rightText NOTIFY changed FINAL)
    Q_PROPERTY(bool running READ running NOTIFY changed FINAL)
    // The failure's message; empty while the download runs.
    Q_PROPERTY(QString error READ error NOTIFY changed FINAL)

public:
    DownloadJob(const QDateTime &startedAt, Clock *clock, QObject *parent = nullptr);

    qint64 loaded() const { return m_loaded; }
    qint64 total() const { return m_total; }
    QDateTime startedAt() const { return m_startedAt; }
    double progress() const;
    QString label() const;
    QString leftText() const;
    QString rightText() const;
    bool running() const { return m_error.isNull(); }
    QString error() const { return m_error; }
    FileTransfer *transfer() const { return m_transfer; }

    void setTransfer(FileTransfer *transfer) { m_transfer = transfer; }
    // Takes a progress report when it is the first, the last, or a new whole percent at least 0.1 s after
    // the last one taken, so the screens redraw about ten times a second at most. True when taken.
    bool takeProgress(qint64 written, qint64 expected);
    // The job stops running and keeps `message`.
    void fail(const QString &message);

Q_SIGNALS:
    void changed();

private:
    const QDateTime m_startedAt;
    Clock *m_clock;
    QPointer<FileTransfer> m_transfer;
    qint64 m_loaded = 0;
    qint64 m_total = 0;
    QString m_error; // null while running
    QDateTime m_lastProgressAt; // invalid: never
    int m_lastProgressPct = -1;
};
