#include "Text/HTMLStripper.h"

#include "Storage/Schema.h"

#include <QRegularExpression>

namespace {

// Queries match a description as the user reads it, not the markup it may hold ("span" and "href"
// would match everything).
const Schema::TextFunction visible { "tuvo_visible", HTMLStripper::toPlainText };

struct Entity
{
    QLatin1StringView name;
    QChar replacement;
};

// Order matters: "&amp;" goes first, so "&amp;lt;" ends as "<".
constexpr Entity entities[] = {
    { QLatin1StringView("&nbsp;"), QChar(u' ') },
    { QLatin1StringView("&amp;"), QChar(u'&') },
    { QLatin1StringView("&lt;"), QChar(u'<') },
    { QLatin1StringView("&gt;"), QChar(u'>') },
    { QLatin1StringView("&quot;"), QChar(u'"') },
    { QLatin1StringView("&apos;"), QChar(u'\'') },
    { QLatin1StringView("&#39;"), QChar(u'\'') },
    { QLatin1StringView("&hellip;"), QChar(u'\u2026') },
    { QLatin1StringView("&mdash;"), QChar(u'\u2014') },
    { QLatin1StringView("&ndash;"), QChar(u'\u2013') },
    { QLatin1StringView("&ldquo;"), QChar(u'\u201C') },
    { QLatin1StringView("&rdquo;"), QChar(u'\u201D') },
    { QLatin1StringView("&lsquo;"), QChar(u'\u2018') },
    { QLatin1StringView("&rsquo;"), QChar(u'\u2019') },
};

QRegularExpression compiled(const char *pattern, QRegularExpression::PatternOptions options = {})
{
    QRegularExpression re(QString::fromLatin1(pattern), options | QRegularExpression::UseUnicodePropertiesOption);
    // Compiled up front so that threads sharing the expression only ever read it.
    re.optimize();
    return re;
}

} // namespace

QString HTMLStripper::toPlainText(const QString &html)
{
    if (!html.contains(u'<') && !html.contains(u'&'))
        return html;

    static const QRegularExpression lineBreak = compiled(R"(<br\s*/?>)", QRegularExpression::CaseInsensitiveOption);
    // The name need not end after the listed prefix, so <pre>, <link> and <track> count as blocks too.
    static const QRegularExpression block
        = compiled(R"(</?(p|div|li|ul|ol|h[1-6]|tr|article|section)[^>]*>)", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression anyTag = compiled(R"(<[^>]+>)");
    static const QRegularExpression manyLineFeeds = compiled(R"(\n{3,})");

    QString text = html;
    text.replace(lineBreak, QStringLiteral("\n"));
    text.replace(block, QStringLiteral("\n\n"));
    text.remove(anyTag);
    for (const Entity &entity : entities)
        text.replace(entity.name, QString(entity.replacement), Qt::CaseInsensitive);
    text.replace(manyLineFeeds, QStringLiteral("\n\n"));
    return text.trimmed();
}
