#pragma once

#include <QNetworkReply>
#include <QString>

// Why a download (of episode audio or of a model file) ended without a file.
struct AudioJobError
{
    enum Kind { BadURL, Cancelled, Network, BadStatus, File, EpisodeGone };

    Kind kind = Network;
    QNetworkReply::NetworkError network = QNetworkReply::NoError;
    int httpStatus = 0;
    QString detail; // the platform's own wording, or the file system's

    bool isCancellation() const { return kind == Cancelled; }
    bool operator==(const AudioJobError &other) const { return kind == other.kind; }

    // The message a person sees: the network's failures in words of what to do, the rest as they are.
    QString description() const;

    static AudioJobError of(Kind kind, QString detail = {})
    {
        AudioJobError e;
        e.kind = kind;
        e.detail = std::move(detail);
        return e;
    }
};
