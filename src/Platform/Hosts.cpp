/*
 * Builds the table of server addresses on first use and keeps one mutable copy, so a change made
 * through current() reaches every later reader.
 */
#include "Platform/Hosts.h"

#include <QtGlobal>

namespace {

QUrl modelHubAddress()
{
    // An unset or malformed value, or a bare host name without a scheme, falls through to the
    // default.
    const QUrl mirror(qEnvironmentVariable("HF_ENDPOINT"), QUrl::StrictMode);
    if (mirror.isValid() && (mirror.scheme() == QLatin1String("https") || mirror.scheme() == QLatin1String("http"))
        && !mirror.host().isEmpty())
        return mirror;
    return QUrl(QStringLiteral("https://huggingface.co"));
}

} // namespace

Hosts Hosts::defaults()
{
    return Hosts {
        QUrl(QStringLiteral("https://itunes.apple.com")),
        QUrl(QStringLiteral("https://api.anthropic.com")),
        QUrl(QStringLiteral("https://api.openai.com")),
        QUrl(QStringLiteral("https://generativelanguage.googleapis.com")),
        QUrl(QStringLiteral("https://tuvo.app")),
        modelHubAddress(),
    };
}

Hosts &Hosts::current()
{
    static Hosts hosts = defaults();
    return hosts;
}

QString Hosts::base(const QUrl &host)
{
    QString text = host.toString(QUrl::FullyEncoded);
    // A lone root slash goes too, so appending "/x" never yields "//x".
    while (text.endsWith(u'/'))
        text.chop(1);
    return text;
}
