#include "Feeds/RSSError.h"

RSSError RSSError::transport(QNetworkReply::NetworkError code, const QString &message)
{
    RSSError error(Kind::Transport);
    error.m_networkError = code;
    error.m_message = message;
    return error;
}

QString RSSError::errorDescription() const
{
    switch (m_kind) {
    case Kind::FetchFailed:
        return QStringLiteral("Feed fetch failed (HTTP %1).").arg(m_httpStatus);
    case Kind::InvalidXML:
        return QStringLiteral("Couldn't parse the feed.");
    case Kind::UnusableAddress:
        return QStringLiteral("Only web addresses (http or https) can be used.");
    case Kind::NoChannel:
        return QStringLiteral("Feed has no channel.");
    case Kind::Transport:
        return m_message;
    case Kind::TooLarge:
        return QStringLiteral("Feed is too large (over 64 MB once unpacked).");
    case Kind::TooSlow:
        return QStringLiteral("Feed took too long to download (over 5 minutes).");
    }
    return {};
}
