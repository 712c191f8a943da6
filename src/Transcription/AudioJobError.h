#pragma once

#include "Platform/WebFailure.h"

#include <QString>
#include <optional>

// Why a download (of episode audio or of a model file) ended without a file.
struct AudioJobError
{
    enum Kind { BadURL, Cancelled, Transfer, EpisodeGone, Unsaved };

    Kind kind = Transfer;
    std::optional<WebFailure> failure; // what ended a Transfer
    QString storeFailure; // why the library did not save an Unsaved download

    bool isCancellation() const { return kind == Cancelled; }
    bool operator==(const AudioJobError &other) const { return kind == other.kind; }

    // The message a person sees: the network's failures in words of what to do, the rest as they are.
    QString description() const;

    static AudioJobError of(Kind kind)
    {
        AudioJobError e;
        e.kind = kind;
        return e;
    }
    // A cancelled transfer is a Cancelled error.
    static AudioJobError transfer(const WebFailure &failure)
    {
        AudioJobError e = of(failure.isCancellation() ? Cancelled : Transfer);
        e.failure = failure;
        return e;
    }
    // The file came in whole, but the library could not record it.
    static AudioJobError unsaved(const QString &storeFailure)
    {
        AudioJobError e = of(Unsaved);
        e.storeFailure = storeFailure;
        return e;
    }
};
