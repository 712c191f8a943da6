#include "Feeds/RSSError.h"

#include <QCoreApplication>

RSSError RSSError::transport(QNetworkReply::NetworkError code, const QString &message)
{
    RSSError error(Kind::Transport);
    error.m_networkError = code;
    error.m_message = message;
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
        return m_message;
    case Kind::TooLarge:
        return QCoreApplication::translate("RSSError", "Feed is too large (over 64 MB once unpacked).");
    case Kind::TooSlow:
        return QCoreApplication::translate("RSSError", "Feed took too long to download (over 5 minutes).");
    }
    return {};
}
