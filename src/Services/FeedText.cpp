/*
 * Turns feed HTML into plain text with hand-written scanners. FeedText::strip runs three
 * replacement passes, decodes a few entities and lets tidyLines settle the final spacing. Each
 * matcher takes the string and the index of a "<" and returns the length of its match, or 0 for
 * none; replaceTags builds on that contract. The passes must keep their order, because the last
 * one matches any tag and would remove line breaks and block ends before they became line feeds.
 */
#include "Services/FeedText.h"

namespace {

bool isRegexSpace(QChar c)
{
    return c.isSpace();
}

qsizetype skipSpaces(const QString &s, qsizetype i)
{
    while (i < s.size() && isRegexSpace(s[i]))
        ++i;
    return i;
}

bool matchesWordAt(const QString &s, qsizetype i, QLatin1StringView word)
{
    // Compares a prefix only, so callers must check what follows: "pre" matches the word "p" here.
    return i + word.size() <= s.size() && QStringView(s).mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Length of "<\s*br\s*/?\s*>" at i, or 0.
qsizetype lineBreakTagAt(const QString &s, qsizetype i)
{
    qsizetype j = skipSpaces(s, i + 1);
    if (!matchesWordAt(s, j, QLatin1StringView("br")))
        return 0;
    // For "<br />" at 0, the name ends at 3, the space is skipped to 4, the slash moves on to 5,
    // and the ">" there gives length 6.
    j = skipSpaces(s, j + 2);
    if (j < s.size() && s[j] == u'/')
        j = skipSpaces(s, j + 1);
    return j < s.size() && s[j] == u'>' ? j + 1 - i : 0;
}

// Length of "</\s*(p|div|li|h[1-6]|blockquote|tr)\s*>" at i, or 0.
qsizetype blockEndTagAt(const QString &s, qsizetype i)
{
    if (i + 1 >= s.size() || s[i + 1] != u'/')
        return 0;
    const qsizetype name = skipSpaces(s, i + 2);
    static const QLatin1StringView names[] = { QLatin1StringView("p"), QLatin1StringView("div"),
        QLatin1StringView("li"), QLatin1StringView("blockquote"), QLatin1StringView("tr") };
    // The ">" test tells "</p>" from "</pre>": the second matches the name "p" but fails here, and
    // the loop goes on to the next name.
    auto closesAt = [&](qsizetype afterName) {
        const qsizetype j = skipSpaces(s, afterName);
        return j < s.size() && s[j] == u'>' ? j + 1 - i : 0;
    };
    for (QLatin1StringView n : names)
        if (matchesWordAt(s, name, n))
            if (const qsizetype length = closesAt(name + n.size()))
                return length;
    if (name + 1 < s.size() && (s[name] == u'h' || s[name] == u'H') && s[name + 1] >= u'1' && s[name + 1] <= u'6')
        return closesAt(name + 2);
    return 0;
}

// Length of "<[^>]+>" at i, or 0.
qsizetype anyTagAt(const QString &s, qsizetype i)
{
    if (i + 1 >= s.size() || s[i + 1] == u'>')
        return 0;
    // A "<" with no ">" after it gives 0 and stays in the text, as in "5 < 6".
    const qsizetype end = s.indexOf(u'>', i + 2);
    return end < 0 ? 0 : end + 1 - i;
}

// Replaces every leftmost, non-overlapping match of a tag pattern, like a regular-expression replace.
template<typename Match> QString replaceTags(const QString &s, Match match, QStringView replacement)
{
    qsizetype from = s.indexOf(u'<');
    if (from < 0)
        return s;
    QString out;
    out.reserve(s.size());
    // End of the input already written to the output. A "<" that fails to match is not copied at
    // once; it goes out with the next stretch of plain text.
    qsizetype copied = 0;
    while (from >= 0) {
        if (const qsizetype length = match(s, from)) {
            out.append(QStringView(s).mid(copied, from - copied));
            out.append(replacement);
            copied = from + length;
            from = s.indexOf(u'<', copied);
        } else {
            from = s.indexOf(u'<', from + 1);
        }
    }
    out.append(QStringView(s).mid(copied));
    return out;
}

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// Line breaks are left out on purpose, since tidyLines treats them separately; no-break spaces do
// count.
bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Splits into lines, collapses blanks inside each, keeps at most one empty line in a row and trims.
QString tidyLines(const QString &s)
{
    QString out;
    out.reserve(s.size());
    bool wroteLine = false;
    bool emptyPending = false;
    const qsizetype n = s.size();
    qsizetype i = 0;
    // Running up to and including n handles a last line that ends without a break, and makes one
    // harmless round for empty input.
    while (i <= n) {
        qsizetype lineEnd = i;
        while (lineEnd < n && !isLineBreak(s[lineEnd]))
            ++lineEnd;
        bool lineStarted = false;
        qsizetype j = i;
        while (j < lineEnd) {
            while (j < lineEnd && isBlank(s[j]))
                ++j;
            const qsizetype word = j;
            while (j < lineEnd && !isBlank(s[j]))
                ++j;
            if (j == word)
                break;
            // The separator is written only once a later line proves to have a word, so empty
            // lines at either end leave nothing behind. "a\n\n\nb" becomes "a\n\nb".
            if (!lineStarted) {
                if (wroteLine)
                    out.append(emptyPending ? QStringView(u"\n\n") : QStringView(u"\n"));
                lineStarted = true;
                wroteLine = true;
                emptyPending = false;
            } else {
                out.append(u' ');
            }
            out.append(QStringView(s).mid(word, j - word));
        }
        if (!lineStarted)
            emptyPending = true;
        i = lineEnd + 1;
    }
    return out.trimmed();
}

} // namespace

QString FeedText::strip(const QString &html)
{
    // "<p>Hi<br>there</p><p>Bye</p>" leaves the three passes as "Hi\nthere\n\nBye\n\n", and
    // tidyLines drops the tail.
    QString text = replaceTags(html, lineBreakTagAt, u"\n");
    text = replaceTags(text, blockEndTagAt, u"\n\n");
    text = replaceTags(text, anyTagAt, u"");
    // Entities are decoded after the tags are gone, so an escaped "&lt;b&gt;" survives as the
    // visible text "<b>".
    if (text.contains(u'&')) {
        // The order matters: a twice-escaped "&amp;lt;" ends as "<".
        static const std::pair<QLatin1StringView, QLatin1StringView> entities[] = {
            { QLatin1StringView("&nbsp;"), QLatin1StringView(" ") },
            { QLatin1StringView("&amp;"), QLatin1StringView("&") },
            { QLatin1StringView("&lt;"), QLatin1StringView("<") },
            { QLatin1StringView("&gt;"), QLatin1StringView(">") },
            { QLatin1StringView("&quot;"), QLatin1StringView("\"") },
            { QLatin1StringView("&#39;"), QLatin1StringView("'") },
            { QLatin1StringView("&#x27;"), QLatin1StringView("'") },
        };
        for (const auto &[entity, character] : entities)
            text.replace(entity, character);
    }
    return tidyLines(text);
}
