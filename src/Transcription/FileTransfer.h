#pragma once

#include "Transcription/AudioJobError.h"

#include <QObject>
#include <QPointer>
#include <QSaveFile>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class QNetworkAccessManager;
class QNetworkReply;

struct TransferLimits
{
    qint64 requestTimeoutMs = 60'000; // longest silence from the server
    qint64 resourceTimeoutMs = 3'600'000; // longest whole transfer
};

// One HTTP GET streamed straight into a file, on the main thread. The body goes to disk as it arrives
// (the reply's buffer is bounded), the file only appears under its name when the whole body is in, and a
// reply outside 2xx leaves nothing behind.
class FileTransfer : public QObject
{
    Q_OBJECT
public:
    using Limits = TransferLimits;
    using Progress = std::function<void(qint64 written, qint64 expected)>;
    using Completion = std::function<void(const std::optional<AudioJobError> &error)>;

    // `done` runs exactly once, on the main thread; the transfer deletes itself afterwards.
    static FileTransfer *start(QNetworkAccessManager *manager, const QUrl &url, const QString &destination,
        Progress progress, Completion done, Limits limits = {}, Clock *clock = nullptr);

    // A user's cancel: ends with AudioJobError::Cancelled, never with a time-out.
    void cancel();

private:
    FileTransfer() = default;
    void onReadyRead();
    void onFinished();
    bool statusIsBad() const;
    void finish(const std::optional<AudioJobError> &error);

    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QSaveFile> m_file;
    Progress m_progress;
    Completion m_done;
    Clock *m_clock = nullptr;
    int m_deadline = 0;
    bool m_cancelled = false;
    bool m_timedOut = false;
    bool m_badStatus = false;
    bool m_finished = false;
    std::optional<AudioJobError> m_writeError;
};
