#include "Platform/WebAddress.h"

bool WebAddress::isWeb(const QUrl &url)
{
    // QUrl keeps schemes in lower case, so "HTTPS:" is one too.
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == u"https" || scheme == u"http") && !url.host().isEmpty();
}

bool WebAddress::isSecureWeb(const QUrl &url)
{
    return isWeb(url) && url.scheme() == u"https";
}

QUrl WebAddress::fromText(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return isWeb(url) ? url : QUrl();
}
