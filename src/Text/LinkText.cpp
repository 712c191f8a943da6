#include "Text/LinkText.h"

#include "Platform/Hosts.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

QString LinkText::richText(const QString &plain)
{
    static const QRegularExpression address(QStringLiteral(R"(https?://[^\s<>"]+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression trailing(QStringLiteral(R"([.,;:!?)\]'’”]+$)"));
    QString out;
    qsizetype at = 0;
    for (auto it = address.globalMatch(plain); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QString link = match.captured();
        link.remove(trailing);
        out += plain.mid(at, match.capturedStart() - at).toHtmlEscaped();
        at = match.capturedStart() + link.size();
        if (!isWebLink(link)) {
            out += link.toHtmlEscaped();
            continue;
        }
        const QString href = QString::fromUtf8(QUrl(link, QUrl::TolerantMode).toEncoded()).toHtmlEscaped();
        out += QStringLiteral("<a href=\"%1\">%2</a>").arg(href, link.toHtmlEscaped());
    }
    out += plain.mid(at).toHtmlEscaped();
    out.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return out;
}

bool LinkText::isWebLink(const QString &url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !parsed.host().isEmpty();
}

QString LinkText::websitePage(const QString &page)
{
    return Hosts::base(Hosts::current().website) + u'/' + page;
}

bool LinkText::openWebLink(const QString &url)
{
    if (!isWebLink(url))
        return false;
    return QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}
