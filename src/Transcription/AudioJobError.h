#pragma once

#include <QCoreApplication>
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
            return QCoreApplication::translate("AudioJobError", "Bad audio URL");
        case Cancelled:
            return QCoreApplication::translate("AudioJobError", "Cancelled");
        case BadStatus:
            return QCoreApplication::translate("AudioJobError", "The server returned a bad response.");
        case EpisodeGone:
            return QCoreApplication::translate("AudioJobError", "The episode was removed.");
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
