/*
 * Turns plain text into rich text with clickable web addresses, and opens such addresses on
 * request. One combined pattern finds addresses of three kinds; richText walks the resulting spans
 * from left to right, asks webTarget what each opens, and escapes every piece it copies. webTarget
 * and openWebLink share isWebLink as their test. Nothing is kept between calls except the compiled
 * patterns.
 */
#include "Text/LinkText.h"

#include "Platform/Hosts.h"
#include "Platform/WebAddress.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

QList<LinkText::Span> LinkText::addresses(const QString &plain)
{
    // One alternative per kind, none starting inside a word. Host names and mail addresses are taken in
    // Latin letters, so one written straight after Chinese text starts where the Latin letters do. A host
    // name without "www." needs a top-level domain people write in prose, so "Node.js" or "end.Then" is no
    // address.
    static const QString scheme = QStringLiteral(R"((?<![\p{Latin}0-9])(?<scheme>[a-z][a-z0-9+.\-]*://[^\s<>"]+))");
    // The empty `host` group captures nothing but still counts as captured, which tells this
    // alternative from the others. The lookbehind also bars ".", "-", "@" and "/", so no match
    // starts halfway through a host name or right after a mail address's "@". The lookahead after
    // the top-level domain keeps "example.community" from being read as "example.com".
    static const QString host
        = QStringLiteral(R"((?<![\p{Latin}0-9.\-@/])(?<host>)"
                         R"((?:www\.(?:[\p{Latin}0-9\-]+\.)+\p{Latin}{2,})"
                         R"(|(?:[\p{Latin}0-9\-]+\.)+(?:com|org|net|edu|gov|info|io|co|fm|ai|app|dev|)"
                         R"(tv|xyz|show|news|blog|uk|de|fr|eu|ca|au|jp|cn)))"
                         R"((?![\p{Latin}0-9\-])(?::[0-9]+)?(?:[/?#][^\s<>"]*)?))");
    static const QString mail
        = QStringLiteral(R"((?<![\p{Latin}0-9._%+\-@/]))"
                         R"((?<mail>[\p{Latin}0-9._%+\-]+@[\p{Latin}0-9\-]+(?:\.[\p{Latin}0-9\-]+)+))");
    static const QRegularExpression address(scheme + u'|' + host + u'|' + mail,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression trailing(QStringLiteral(R"([.,;:!?)\]'’”]+$)"));
    QList<Span> spans;
    for (auto it = address.globalMatch(plain); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QRegularExpressionMatch closing = trailing.match(match.capturedView());
        const Span::Kind kind = match.hasCaptured(u"scheme") ? Span::Kind::Scheme
            : match.hasCaptured(u"host")                     ? Span::Kind::Host
                                                             : Span::Kind::Mail;
        spans.append({ match.capturedStart(), match.capturedLength() - closing.capturedLength(), kind });
    }
    return spans;
}

QString LinkText::webTarget(const QString &text, Span::Kind kind)
{
    const QString target = kind == Span::Kind::Host ? QStringLiteral("https://") + text : text;
    return kind != Span::Kind::Mail && isWebLink(target) ? target : QString();
}

QString LinkText::richText(const QString &plain, const QColor &linkColor)
{
    const QString style = QStringLiteral("color:%1").arg(linkColor.name());
    QString out;
    // `at` is the end of the last span copied. This relies on spans coming in order without
    // overlap, as globalMatch yields them. Punctuation cut from a span lies behind `at`, so it
    // returns as ordinary text with the next piece.
    qsizetype at = 0;
    for (const Span &span : addresses(plain)) {
        const QString text = plain.mid(span.start, span.length);
        out += plain.mid(at, span.start - at).toHtmlEscaped();
        at = span.start + span.length;
        const QString target = webTarget(text, span.kind);
        if (target.isEmpty()) {
            out += text.toHtmlEscaped();
            continue;
        }
        // Encoded first, then escaped, because the address sits inside a quoted attribute: "&" in
        // a query becomes "&amp;".
        const QString href = QString::fromUtf8(QUrl(target, QUrl::TolerantMode).toEncoded()).toHtmlEscaped();
        // The three values go in with a single arg call. Chained calls would take a "%2F" inside
        // the address for the marker %2.
        out += QStringLiteral("<a href=\"%1\" style=\"%2\">%3</a>").arg(href, style, text.toHtmlEscaped());
    }
    out += plain.mid(at).toHtmlEscaped();
    // Has to follow the escaping, or the tags would be escaped too. No address contains a line
    // break, so only ordinary text is affected.
    out.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return out;
}

bool LinkText::isWebLink(const QString &url)
{
    return WebAddress::isWeb(QUrl(url, QUrl::TolerantMode));
}

QString LinkText::websitePage(const QString &page)
{
    // `page` is appended as it is after one slash, so pass it without a leading slash.
    return Hosts::base(Hosts::current().website) + u'/' + page;
}

bool LinkText::openWebLink(const QString &url)
{
    if (!isWebLink(url))
        return false;
    // Parsed in the same mode as in isWebLink, so the address tested is the address opened. The
    // result is also false when the system cannot open it.
    return QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}
