/*
 * Turns an episode description into chapters: computeChapters strips the markup, finds the time
 * stamps, keeps those that rise in time, and hands the text between one stamp and the next to
 * cleanTitle. Fewer than two usable stamps give no chapters. In front of it, chapters keeps
 * results in one process-wide table under a mutex, keyed by duration and description.
 */
#include "Text/ChapterParser.h"

#include "Text/Format.h"
#include "Text/Graphemes.h"
#include "Text/HTMLStripper.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>

namespace {

// `start` and `end` bound the stamp itself in the plain text, `end` exclusive. A title runs from
// one hit's `end` to the next hit's `start`.
struct Hit
{
    double t;
    qsizetype start;
    qsizetype end;
};

// `entries` may be read or changed only while `lock` is held.
struct Cache
{
    QMutex lock;
    QHash<QString, QList<Chapter>> entries;
};

// Created on first use; the language makes that initialization happen once even when threads race
// for it.
Cache &cache()
{
    static Cache shared;
    return shared;
}

// Durations that are not finite 64-bit numbers filter no stamp, so sharing a key with their clamped
// value gives the same chapters.
QString cacheKey(const QString &description, double episodeDuration)
{
    // The number comes first and ends at the first "::", so colons in the description cannot make
    // two different pairs share a key, as in "1800::" and the text.
    return QString::number(Fmt::wholeSeconds(episodeDuration)) + QLatin1String("::") + description;
}

const QRegularExpression &stampExpression()
{
    // \d and \s take any Unicode digit and space, as the stamps of non-Latin descriptions need.
    static const QRegularExpression re = [] {
        // The separator after a stamp is checked but not consumed, so in "00:00 01:30" the one
        // space can also introduce the second stamp. The first piece has at most two digits and
        // needs a separator before it, so "100:00" does not match at all.
        QRegularExpression made(
            QStringLiteral(
                R"((?:^|[\s,，、。;；()\.\[\]【】])((?:\d{1,2}:)?\d{1,2}:\d{1,2})(?=[\s\-—–·:|\.,，。)\]】]|$))"),
            QRegularExpression::UseUnicodePropertiesOption);
        made.optimize();
        return made;
    }();
    return re;
}

// A stamp's piece as a number of ASCII digits only; fullwidth digits match the expression but do not
// read.
std::optional<int> asciiNumber(QStringView piece)
{
    // The expression allows two digits a piece, so the value cannot overflow.
    int value = 0;
    for (QChar c : piece) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// "12:34" gives 12 * 60 + 34 = 754 and "1:02:03" gives 3600 + 120 + 3 = 3723. With fewer than two
// readable pieces there is no time.
std::optional<double> stampSeconds(QStringView stamp)
{
    QList<int> numbers;
    for (QStringView piece : stamp.split(u':', Qt::SkipEmptyParts)) {
        if (const std::optional<int> n = asciiNumber(piece))
            numbers << *n;
    }
    if (numbers.size() == 2)
        return numbers[0] * 60.0 + numbers[1];
    if (numbers.size() == 3)
        return numbers[0] * 3600.0 + numbers[1] * 60.0 + numbers[2];
    return std::nullopt;
}

// Matches characters of a single UTF-16 unit; an emoji or a letter with a combining mark is longer
// and so is not taken for a separator.
bool isIn(QStringView character, QStringView set)
{
    return character.size() == 1 && set.contains(character.front());
}

bool isWhiteSpace(QStringView character)
{
    return !character.isEmpty() && character.front().isSpace();
}

QString joined(const QList<QStringView> &characters, qsizetype from, qsizetype to)
{
    QString out;
    for (qsizetype i = from; i < to; ++i)
        out += characters.at(i);
    return out;
}

} // namespace

QList<Chapter> ChapterParser::chapters(const QString &description, double episodeDuration)
{
    if (description.isEmpty())
        return {};
    const QString key = cacheKey(description, episodeDuration);
    Cache &shared = cache();
    {
        QMutexLocker locker(&shared.lock);
        const auto found = shared.entries.constFind(key);
        if (found != shared.entries.cend())
            return *found;
    }
    // Computed outside the lock: two threads missing on one key both compute, and the later store wins
    // with an equal result.
    QList<Chapter> result = computeChapters(description, episodeDuration);
    // The table holds at most 64 entries: the insert that finds it full empties it and leaves one.
    // Descriptions without chapters are stored too, as empty lists, and are not parsed again.
    QMutexLocker locker(&shared.lock);
    // Emptying the whole table when full keeps no usage order to maintain.
    if (shared.entries.size() >= cacheLimit)
        shared.entries.clear();
    shared.entries.insert(key, result);
    return result;
}

QList<Chapter> ChapterParser::computeChapters(const QString &description, double episodeDuration)
{
    QString text = HTMLStripper::toPlainText(description);
    // Lets "01：30" match as a stamp; fullwidth colons inside titles become plain ones as well.
    text.replace(u'：', u':');

    const QRegularExpression &re = stampExpression();
    if (!re.isValid())
        return {};
    QList<QRegularExpressionMatch> matches;
    for (QRegularExpressionMatchIterator it = re.globalMatch(text); it.hasNext();)
        matches << it.next();
    if (matches.size() < 2)
        return {};

    QList<Hit> hits;
    for (const QRegularExpressionMatch &match : std::as_const(matches)) {
        const std::optional<double> t = stampSeconds(match.capturedView(1));
        if (!t)
            continue;
        // A minute of tolerance: for 1800 seconds, 1860 stays and 1861 goes. This comes before the
        // order check, since a stamp far too late would otherwise become the last hit and shut out
        // the real ones after it. A duration of 0 or less filters nothing.
        if (episodeDuration > 0 && *t > episodeDuration + 60)
            continue;
        // Stamps that repeat or go back in time are not chapters; their text stays in the title before.
        if (!hits.isEmpty() && *t <= hits.last().t)
            continue;
        hits << Hit { *t, match.capturedStart(1), match.capturedEnd(1) };
    }
    if (hits.size() < 2)
        return {};

    QList<Chapter> out;
    for (qsizetype i = 0; i < hits.size(); ++i) {
        const qsizetype end = i + 1 < hits.size() ? hits.at(i + 1).start : text.size();
        const QString raw = text.mid(hits.at(i).end, end - hits.at(i).end);
        if (raw.isEmpty())
            continue;
        // A stamp without a usable title is dropped, so the list can end up shorter than the hits,
        // even empty.
        if (const std::optional<QString> title = cleanTitle(raw))
            out << Chapter { hits.at(i).t, *title };
    }
    return out;
}

std::optional<QString> ChapterParser::cleanTitle(const QString &raw)
{
    static constexpr QStringView leadingSeparators = u"-·.:|—–,，";
    static constexpr QStringView sentenceEnds = u"。！？!?";
    static constexpr QStringView trailingSeparators = u"。！？!?., ，\n\t";
    constexpr qsizetype maxLength = 80;

    // The character views point into this string, so it must live as long as they do.
    const QString trimmed = raw.trimmed();
    QList<QStringView> characters = Graphemes::split(trimmed);
    qsizetype first = 0;
    // White space is skipped only after a separator, which clears mixed runs: "- | Intro" becomes
    // "Intro".
    while (first < characters.size() && isIn(characters.at(first), leadingSeparators)) {
        ++first;
        while (first < characters.size() && isWhiteSpace(characters.at(first)))
            ++first;
    }
    characters = characters.mid(first);

    // Lengths count whole visible characters, so a cut does not split one. A 100-character title
    // with its first "?" at index 30 keeps the 30 before it; without a sentence mark it keeps 80.
    if (characters.size() > maxLength) {
        qsizetype cut = maxLength;
        for (qsizetype i = 0; i < characters.size(); ++i) {
            if (isIn(characters.at(i), sentenceEnds)) {
                cut = i;
                break;
            }
        }
        characters = characters.mid(0, cut);
    }

    qsizetype last = characters.size();
    while (last > 0 && isIn(characters.at(last - 1), trailingSeparators))
        --last;

    const QString title = joined(characters, 0, last).trimmed();
    // A single remaining character is too little for a title.
    if (Graphemes::count(title) < 2)
        return std::nullopt;
    return title;
}

qsizetype ChapterParser::cacheSize()
{
    QMutexLocker locker(&cache().lock);
    return cache().entries.size();
}

bool ChapterParser::isCached(const QString &description, double episodeDuration)
{
    // Built as in chapters, so both agree on what counts as the same entry.
    const QString key = cacheKey(description, episodeDuration);
    QMutexLocker locker(&cache().lock);
    return cache().entries.contains(key);
}
