#include "Transcription/AudioJobError.h"

#include <QCoreApplication>

QString AudioJobError::description() const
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
    case File:
        return detail;
    case Network:
        break;
    }
    switch (network) {
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return QCoreApplication::translate("AudioJobError", "Downloads are blocked on this network.");
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolUnknownError:
        return QCoreApplication::translate("AudioJobError", "The server returned a bad response.");
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        return QCoreApplication::translate("AudioJobError", "No internet connection.");
    case QNetworkReply::RemoteHostClosedError:
        return QCoreApplication::translate("AudioJobError", "Connection lost mid-download. Click Retry.");
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
        return QCoreApplication::translate("AudioJobError", "Couldn't reach the host. The feed may be down.");
    case QNetworkReply::TimeoutError:
        return QCoreApplication::translate("AudioJobError", "Network timed out. Try again.");
    default:
        return detail;
    }
}
