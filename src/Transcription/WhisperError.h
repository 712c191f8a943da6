#pragma once

#include "Platform/WebFailure.h"

#include <QString>
#include <optional>

// Why a cloud transcription ended without lines.
struct WhisperError
{
    enum Kind { Http, MissingKey, InvalidKey, Transport, Reply, File, Cancelled };

    Kind kind = Transport;
    int status = 0;
    QString body; // the start of the endpoint's reply for Http; the reason otherwise
    std::optional<WebFailure> failure; // what ended a Transport

    bool isCancellation() const { return kind == Cancelled; }
    QString description() const;

    static WhisperError transport(const WebFailure &failure)
    {
        WhisperError e = of(Transport);
        e.failure = failure;
        return e;
    }
    static WhisperError of(Kind kind, QString reason = {})
    {
        WhisperError e;
        e.kind = kind;
        e.body = std::move(reason);
        return e;
    }
};
