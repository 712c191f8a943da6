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

    QString description() const
    {
        switch (kind) {
        case BadURL:
            return QStringLiteral("Bad audio URL");
        case Cancelled:
            return QStringLiteral("Cancelled");
        case BadStatus:
            return QStringLiteral("The server returned a bad response.");
        case EpisodeGone:
            return QStringLiteral("The episode was removed.");
        case Network:
        case File:
            break;
        }
        return detail;
    }

    static AudioJobError of(Kind kind, QString detail = {})
    {
        AudioJobError e;
        e.kind = kind;
        e.detail = std::move(detail);
        return e;
    }
};
