/*
 * Turns version texts into lists of whole numbers and puts them in order. Parsing cuts the text
 * into pieces and keeps those that read as numbers.
 */
#include "Updates/SemVer.h"

#include <QString>
#include <algorithm>
#include <charconv>

namespace {
// A whole decimal number with an optional sign, nothing else.
std::optional<qint64> readWhole(QStringView piece)
{
    if (std::any_of(piece.begin(), piece.end(), [](QChar c) { return c.unicode() >= 0x80; }))
        return std::nullopt;
    const QByteArray latin = piece.toLatin1();
    const char *begin = latin.constData();
    const char *const end = begin + latin.size();
    // from_chars takes a minus but no plus, so the plus is stepped over by hand; without the
    // second test "+-5" would read as -5.
    if (begin != end && *begin == '+' && ++begin != end && *begin == '-')
        return std::nullopt;
    qint64 value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (begin == end || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}
} // namespace

std::optional<SemVer> SemVer::parse(QStringView text)
{
    QString cleaned = text.trimmed().toString();
    cleaned.remove(u'v');
    // "v1.4-beta.2" becomes "1.4-beta.2" and then the core "1.4", giving the parts 1 and 4.
    const QList<QStringView> dashPieces = QStringView(cleaned).split(u'-', Qt::SkipEmptyParts);
    const QStringView core = dashPieces.isEmpty() ? QStringView(cleaned) : dashPieces.first();
    SemVer version;
    for (QStringView piece : core.split(u'.', Qt::SkipEmptyParts))
        if (const auto number = readWhole(piece))
            version.parts.append(*number);
    if (version.parts.isEmpty())
        return std::nullopt;
    return version;
}

bool operator<(const SemVer &a, const SemVer &b)
{
    const qsizetype n = qMax(a.parts.size(), b.parts.size());
    for (qsizetype i = 0; i < n; ++i) {
        // For 1.2 against 1.2.1 the third step compares 0 with 1, so 1.2 comes first.
        const qint64 x = a.parts.value(i, 0);
        const qint64 y = b.parts.value(i, 0);
        if (x != y)
            return x < y;
    }
    return false;
}
