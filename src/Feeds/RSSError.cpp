/*
 * Sorts a web failure into an error kind and turns every kind into the translated sentence for the
 * user. The failure stored by transport() is what description() later reads for Kind::Transport.
 */
#include "Feeds/RSSError.h"

#include <QCoreApplication>

RSSError RSSError::transport(const WebFailure &failure)
{
    const WebFailure::Kind kind = failure.kind();
    RSSError error(kind == WebFailure::Kind::TooLarge ? Kind::TooLarge
            : kind == WebFailure::Kind::TooSlow       ? Kind::TooSlow
                                                      : Kind::Transport);
    // Kept for TooLarge and TooSlow as well, so webFailure() returns the cause for them too.
    error.m_failure = failure;
    return error;
}

QString RSSError::description() const
{
    switch (m_kind) {
    case Kind::FetchFailed:
        return QCoreApplication::translate("RSSError", "Feed fetch failed (HTTP %1).").arg(m_httpStatus);
    case Kind::InvalidXML:
        return QCoreApplication::translate("RSSError", "Couldn't parse the feed.");
    case Kind::UnusableAddress:
        return QCoreApplication::translate("RSSError", "Only web addresses (http or https) can be used.");
    case Kind::NoChannel:
        return QCoreApplication::translate("RSSError", "Feed has no channel.");
    case Kind::Transport:
        // Dereferenced unchecked: the constructor is private and only transport() makes this kind,
        // always with a failure set.
        return m_failure->description();
    case Kind::TooLarge:
        // The 64 MB here and the 5 minutes below are fixed text that repeats kMaxBodyBytes and
        // kMaxFetchMs in RSSService.h, so change them together.
        return QCoreApplication::translate("RSSError", "Feed is too large (over 64 MB once unpacked).");
    case Kind::TooSlow:
        return QCoreApplication::translate("RSSError", "Feed took too long to download (over 5 minutes).");
    case Kind::Empty:
        return QCoreApplication::translate("RSSError", "The address gave an empty reply, not a feed.");
    case Kind::WebPage:
        return QCoreApplication::translate("RSSError", "The address gave a web page, not a feed.");
    case Kind::NotXml:
        return m_line > 0
            ? QCoreApplication::translate("RSSError", "The feed is not valid XML (error at line %1).").arg(m_line)
            : QCoreApplication::translate("RSSError", "The feed is not valid XML.");
    case Kind::EntityExpansion:
        return QCoreApplication::translate(
            "RSSError", "The feed is not valid XML: its entities expand too far to be read.");
    }
    return {};
}
