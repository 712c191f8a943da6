/*
 * Carries one failure of an on-device transcription from where it arises to the user, as a kind
 * plus the figures or reason that description() puts into a translated sentence.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

struct LocalWhisperError
{
    enum Kind { InsufficientDiskSpace, ModelDownloadFailed, TranscribeFailed, Cancelled, FileSystem };

    Kind kind = TranscribeFailed;
    qint64 needed = 0;
    qint64 available = 0;
    QString reason;

    bool isCancellation() const { return kind == Cancelled; }

    QString description() const
    {
        /* An amount below 1 shows as a dash, so an unset 0 does not read as a size; 157286400 /
           1048576 gives "150.0 MB". */
        auto megabytes = [](qint64 bytes) {
            return bytes < 1 ? QStringLiteral("\u2014") : QString::asprintf("%.1f MB", double(bytes) / 1048576.0);
        };
        switch (kind) {
        case InsufficientDiskSpace:
            return QCoreApplication::translate("LocalWhisperError", "Need %1 free; only %2 available.")
                .arg(megabytes(needed), megabytes(available));
        case ModelDownloadFailed:
            return QCoreApplication::translate("LocalWhisperError", "Model download failed: %1").arg(reason);
        case TranscribeFailed:
            return QCoreApplication::translate("LocalWhisperError", "Transcribe failed: %1").arg(reason);
        case Cancelled:
            return QCoreApplication::translate("LocalWhisperError", "Transcription cancelled.");
        /* The reason is already a whole message here, so it goes out without a prefix. */
        case FileSystem:
            break;
        }
        return reason;
    }

    static LocalWhisperError of(Kind kind, QString reason = {})
    {
        LocalWhisperError e;
        e.kind = kind;
        e.reason = std::move(reason);
        return e;
    }
};
