#include "Platform/Hosts.h"

Hosts Hosts::defaults()
{
    return Hosts {
        QUrl(QStringLiteral("https://itunes.apple.com")),
        QUrl(QStringLiteral("https://api.anthropic.com")),
        QUrl(QStringLiteral("https://api.openai.com")),
        QUrl(QStringLiteral("https://generativelanguage.googleapis.com")),
        QUrl(QStringLiteral("https://tuvo.app")),
        // The English recogniser that Debian's pocketsphinx-en-us installs; scripts/setup provides it.
        QUrl::fromLocalFile(QStringLiteral("/usr/share/pocketsphinx/model/en-us")),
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
    while (text.endsWith(u'/'))
        text.chop(1);
    return text;
}
