#include "Text/LinkText.h"

#include "Platform/Hosts.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

QList<LinkText::Span> LinkText::addresses(const QString &plain)
{
    static const QRegularExpression address(QStringLiteral(R"(https?://[^\s<>"]+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression trailing(QStringLiteral(R"([.,;:!?)\]'’”]+$)"));
    QList<Span> spans;
    for (auto it = address.globalMatch(plain); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QRegularExpressionMatch closing = trailing.match(match.capturedView());
        spans.append({ match.capturedStart(), match.capturedLength() - closing.capturedLength() });
    }
    return spans;
}

QString LinkText::richText(const QString &plain, const QColor &linkColor)
{
    const QString style = QStringLiteral("color:%1").arg(linkColor.name());
    QString out;
    qsizetype at = 0;
    for (const Span &span : addresses(plain)) {
        const QString link = plain.mid(span.start, span.length);
        out += plain.mid(at, span.start - at).toHtmlEscaped();
        at = span.start + span.length;
        if (!isWebLink(link)) {
            out += link.toHtmlEscaped();
            continue;
        }
        const QString href = QString::fromUtf8(QUrl(link, QUrl::TolerantMode).toEncoded()).toHtmlEscaped();
        out += QStringLiteral("<a href=\"%1\" style=\"%2\">%3</a>").arg(href, style, link.toHtmlEscaped());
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
