#include "Transcription/AudioJobError.h"

QString AudioJobError::description() const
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
    case File:
        return detail;
    case Network:
        break;
    }
    switch (network) {
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return QStringLiteral("Downloads are blocked on this network.");
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolUnknownError:
        return QStringLiteral("The server returned a bad response.");
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        return QStringLiteral("No internet connection.");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("Connection lost mid-download. Click Retry.");
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("Couldn't reach the host. The feed may be down.");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("Network timed out. Try again.");
    default:
        return detail;
    }
}
