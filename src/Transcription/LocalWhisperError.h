#pragma once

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
        auto megabytes = [](qint64 bytes) {
            return bytes < 1 ? QStringLiteral("\u2014") : QString::asprintf("%.1f MB", double(bytes) / 1048576.0);
        };
        switch (kind) {
        case InsufficientDiskSpace:
            return QStringLiteral("Need ") + megabytes(needed) + QStringLiteral(" free; only ") + megabytes(available)
                + QStringLiteral(" available.");
        case ModelDownloadFailed:
            return QStringLiteral("Model download failed: ") + reason;
        case TranscribeFailed:
            return QStringLiteral("Transcribe failed: ") + reason;
        case Cancelled:
            return QStringLiteral("Transcription cancelled.");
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
