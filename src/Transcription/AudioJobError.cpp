/*
 * Chooses the message a person sees for a failed download. The job's own kinds are answered in the
 * first switch; a Transfer goes on to a second one over the kind of its WebFailure.
 */
#include "Transcription/AudioJobError.h"

#include <QCoreApplication>

QString AudioJobError::description() const
{
    switch (kind) {
    case BadURL:
        return QCoreApplication::translate("AudioJobError", "Bad audio URL");
    case Cancelled:
        return QCoreApplication::translate("AudioJobError", "Cancelled");
    case EpisodeGone:
        return QCoreApplication::translate("AudioJobError", "The episode was removed.");
    case Unsaved:
        return QCoreApplication::translate("AudioJobError", "Couldn't save the download: %1").arg(storeFailure);
    // Leaves the switch, since the wording depends on `failure`.
    case Transfer:
        break;
    }
    // An error made with of(Transfer) has no failure and gives an empty message.
    if (!failure)
        return {};
    using K = WebFailure::Kind;
    switch (failure->kind()) {
    case K::Blocked:
        return QCoreApplication::translate("AudioJobError", "Downloads are blocked on this network.");
    case K::BadStatus:
    case K::BadReply:
        return QCoreApplication::translate("AudioJobError", "The server returned a bad response.");
    case K::Offline:
        return QCoreApplication::translate("AudioJobError", "No internet connection.");
    case K::ConnectionLost:
        return QCoreApplication::translate("AudioJobError", "Connection lost mid-download. Click Retry.");
    case K::Refused:
    case K::HostNotFound:
        return QCoreApplication::translate("AudioJobError", "Couldn't reach the host. The feed may be down.");
    case K::TimedOut:
    case K::TooSlow:
        return QCoreApplication::translate("AudioJobError", "Network timed out. Try again.");
    case K::WrongContent:
        return QCoreApplication::translate("AudioJobError", "The address sent something that is not audio.");
    // fileFailure() is dereferenced unchecked, so a failure of kind File must carry one.
    case K::File:
        return QCoreApplication::translate("AudioJobError", "Couldn't save the audio: %1.")
            .arg(failure->fileFailure()->reason());
    // Kinds without wording here keep WebFailure's own description. A cancelled failure wrapped by
    // AudioJobError::transfer doesn't get this far, as its kind is Cancelled.
    default:
        return failure->description();
    }
}
