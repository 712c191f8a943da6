#pragma once

#include <QString>

// Why a cloud transcription ended without lines.
struct WhisperError
{
    enum Kind { Http, MissingKey, InvalidKey, Transport, Reply, File, Cancelled };

    Kind kind = Transport;
    int status = 0;
    QString body; // the start of the endpoint's reply for Http; the reason otherwise

    bool isCancellation() const { return kind == Cancelled; }
    QString description() const;

    static WhisperError of(Kind kind, QString reason = {})
    {
        WhisperError e;
        e.kind = kind;
        e.body = std::move(reason);
        return e;
    }
};
