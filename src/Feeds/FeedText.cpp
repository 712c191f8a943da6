#include "Feeds/FeedText.h"

#include <cstring>

// Every step rewrites the text in place: none of them makes it longer, so a write position never passes
// the read position. Descriptions of large feeds add up to tens of megabytes, which is why this is not a
// chain of regular-expression replaces.

namespace {

bool isSpace(char16_t c)
{
    return c < 0x80 ? (c == u' ' || (c >= u'\t' && c <= u'\r')) : QChar::isSpace(c);
}

bool isLineBreak(char16_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isBlank(char16_t c)
{
    if (c < 0x80)
        return c == u' ' || c == u'\t';
    return QChar::category(char32_t(c)) == QChar::Separator_Space;
}

char16_t lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

struct Text
{
    char16_t *data;
    qsizetype size;
    // The first ">" at or after the last position searched from. The tag passes search from positions
    // that only grow, so remembering it keeps a text full of unclosed "<" linear instead of rescanning
    // to its end for each of them. Reset whenever the text is rewritten.
    mutable qsizetype nextClose = -1;

    qsizetype closeFrom(qsizetype i) const
    {
        if (nextClose < i) {
            const qsizetype at = QStringView(data + i, size - i).indexOf(u'>');
            nextClose = at < 0 ? size : i + at;
        }
        return nextClose;
    }

    qsizetype skipSpaces(qsizetype i) const
    {
        while (i < size && isSpace(data[i]))
            ++i;
        return i;
    }
    bool wordAt(qsizetype i, const char *word) const
    {
        for (; *word; ++word, ++i)
            if (i >= size || lower(data[i]) != char16_t(*word))
                return false;
        return true;
    }
    qsizetype closeAt(qsizetype from, qsizetype i) const
    {
        const qsizetype j = skipSpaces(i);
        return j < size && data[j] == u'>' ? j + 1 - from : 0;
    }
};

// Length of "<\s*br\s*/?\s*>" at i, or 0.
qsizetype lineBreakTagAt(const Text &t, qsizetype i)
{
    qsizetype j = t.skipSpaces(i + 1);
    if (!t.wordAt(j, "br"))
        return 0;
    j = t.skipSpaces(j + 2);
    if (j < t.size && t.data[j] == u'/')
        ++j;
    return t.closeAt(i, j);
}

// Length of "</\s*(p|div|li|h[1-6]|blockquote|tr)\s*>" at i, or 0.
qsizetype blockEndTagAt(const Text &t, qsizetype i)
{
    if (i + 1 >= t.size || t.data[i + 1] != u'/')
        return 0;
    const qsizetype name = t.skipSpaces(i + 2);
    for (const char *n : { "p", "div", "li", "blockquote", "tr" })
        if (t.wordAt(name, n))
            if (const qsizetype length = t.closeAt(i, name + qsizetype(strlen(n))))
                return length;
    if (name + 1 < t.size && lower(t.data[name]) == u'h' && t.data[name + 1] >= u'1' && t.data[name + 1] <= u'6')
        return t.closeAt(i, name + 2);
    return 0;
}

// Length of "<[^>]+>" at i, or 0.
qsizetype anyTagAt(const Text &t, qsizetype i)
{
    if (i + 1 >= t.size || t.data[i + 1] == u'>')
        return 0;
    const qsizetype close = t.closeFrom(i + 2);
    return close < t.size ? close + 1 - i : 0;
}

// Moves text[from, to) down to `write` and returns the new write position.
qsizetype keep(Text &t, qsizetype write, qsizetype from, qsizetype to)
{
    if (write != from)
        std::memmove(t.data + write, t.data + from, size_t(to - from) * sizeof(char16_t));
    return write + (to - from);
}

qsizetype next(const Text &t, qsizetype from, char16_t c)
{
    const qsizetype at = QStringView(t.data + from, t.size - from).indexOf(QChar(c));
    return at < 0 ? t.size : from + at;
}

// Replaces every leftmost, non-overlapping match, as a regular-expression replace would.
template<typename Match> void replaceTags(Text &t, Match match, QStringView replacement)
{
    t.nextClose = -1;
    qsizetype write = 0;
    qsizetype copied = 0;
    for (qsizetype at = next(t, 0, u'<'); at < t.size; at = next(t, at + 1, u'<')) {
        if (const qsizetype length = match(t, at)) {
            write = keep(t, write, copied, at);
            for (QChar c : replacement)
                t.data[write++] = c.unicode();
            copied = at + length;
            at = copied - 1;
        }
    }
    t.size = keep(t, write, copied, t.size);
}

// The three tag replaces in one pass, written to `out`. They give the same text as one after the other
// unless a tag holds another "<" before its ">" (then an earlier replace can change what a later one
// sees); false in that case, and nothing is decided.
bool replaceTagsAtOnce(const Text &t, QString &out)
{
    t.nextClose = -1;
    out.resize(t.size);
    char16_t *const begin = reinterpret_cast<char16_t *>(out.data());
    char16_t *write = begin;
    qsizetype copied = 0;
    auto copyTo = [&](qsizetype to) {
        std::memcpy(write, t.data + copied, size_t(to - copied) * sizeof(char16_t));
        write += to - copied;
    };
    for (qsizetype at = next(t, 0, u'<'); at < t.size; at = next(t, at + 1, u'<')) {
        qsizetype length = lineBreakTagAt(t, at);
        const char16_t *replacement = u"\n";
        if (!length) {
            length = blockEndTagAt(t, at);
            replacement = u"\n\n";
        }
        if (!length) {
            length = anyTagAt(t, at);
            replacement = u"";
            if (length && next(t, at + 1, u'<') < at + length)
                return false;
        }
        if (!length)
            continue;
        copyTo(at);
        for (; *replacement; ++replacement)
            *write++ = *replacement;
        copied = at + length;
        at = copied - 1;
    }
    copyTo(t.size);
    out.resize(write - begin);
    return true;
}

bool startsWith(const Text &t, qsizetype i, QLatin1StringView word)
{
    return i + word.size() <= t.size && QStringView(t.data + i, word.size()) == word;
}

// The seven entity replaces, applied one after the other over the whole text, in a single pass: only
// "&amp;" can make a new entity, and only one of the five replaced after it.
void decodeEntities(Text &t)
{
    static const std::pair<QLatin1StringView, char16_t> afterAmp[] = {
        { QLatin1StringView("lt;"), u'<' },
        { QLatin1StringView("gt;"), u'>' },
        { QLatin1StringView("quot;"), u'"' },
        { QLatin1StringView("#39;"), u'\'' },
        { QLatin1StringView("#x27;"), u'\'' },
    };
    qsizetype write = 0;
    qsizetype copied = 0;
    for (qsizetype at = next(t, 0, u'&'); at < t.size; at = next(t, copied, u'&')) {
        char16_t decoded = 0;
        qsizetype length = 0;
        if (startsWith(t, at, QLatin1StringView("&nbsp;"))) {
            decoded = u' ';
            length = 6;
        } else {
            qsizetype from = at + 1;
            if (startsWith(t, at, QLatin1StringView("&amp;")))
                from = at + 5;
            for (const auto &[name, character] : afterAmp) {
                if (startsWith(t, from, name)) {
                    decoded = character;
                    length = from + name.size() - at;
                    break;
                }
            }
            if (!decoded && from != at + 1) {
                decoded = u'&';
                length = 5;
            }
        }
        if (!decoded) {
            write = keep(t, write, copied, at + 1);
            copied = at + 1;
            continue;
        }
        write = keep(t, write, copied, at);
        t.data[write++] = decoded;
        copied = at + length;
    }
    t.size = keep(t, write, copied, t.size);
}

// Splits into lines, collapses blanks inside each, keeps at most one empty line in a row and trims.
void tidyLines(Text &t)
{
    qsizetype write = 0;
    bool wroteLine = false; // a line with text has been written
    bool emptyPending = false; // an empty line came since the last written one
    bool lineStarted = false; // the current line has text
    bool blankPending = false; // blanks came since the current line's last word
    qsizetype read = 0;
    while (read < t.size) {
        // A run of printable ASCII is neither blank nor line break, and is almost all of the text.
        const qsizetype run = read;
        while (read < t.size && char16_t(t.data[read] - 0x21) < 0x5e)
            ++read;
        qsizetype word = run;
        if (read == run) {
            const char16_t c = t.data[read];
            if (isLineBreak(c)) {
                if (!lineStarted)
                    emptyPending = true;
                lineStarted = blankPending = false;
                ++read;
                continue;
            }
            ++read;
            if (isBlank(c)) {
                blankPending = lineStarted;
                continue;
            }
        }
        if (!lineStarted) {
            if (wroteLine) {
                t.data[write++] = u'\n';
                if (emptyPending)
                    t.data[write++] = u'\n';
            }
            lineStarted = wroteLine = true;
            emptyPending = false;
        } else if (blankPending) {
            t.data[write++] = u' ';
        }
        blankPending = false;
        write = keep(t, write, word, read);
    }
    t.size = write;
}

} // namespace

QString FeedText::strip(QString result)
{
    Text t { reinterpret_cast<char16_t *>(result.data()), result.size() };
    QString once;
    if (result.contains(u'<') && replaceTagsAtOnce(t, once)) {
        result = std::move(once);
        t = Text { reinterpret_cast<char16_t *>(result.data()), result.size() };
    } else if (result.contains(u'<')) {
        replaceTags(t, lineBreakTagAt, u"\n");
        replaceTags(t, blockEndTagAt, u"\n\n");
        replaceTags(t, anyTagAt, u"");
    }
    decodeEntities(t);
    tidyLines(t);
    if (t.size < result.size()) {
        result.truncate(t.size);
        result.squeeze();
    }
    return result;
}
