/*
 * Turns stored dates, durations, rates, titles and descriptions into the strings and colours the
 * interface shows. Dates go through ICU objects that each thread builds once and keeps. Number
 * formatters replace non-finite input with fixed text before wholeSeconds() makes an integer of
 * the rest. label() works on what bounded() has already shortened, while segmented() strips markup
 * first, then splits sentences around web addresses and regroups them into paragraphs.
 */
#include "Text/Format.h"

#include "Platform/Clock.h"
#include "Text/Graphemes.h"
#include "Text/HTMLStripper.h"
#include "Text/LinkText.h"

#include <QStringList>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <unicode/calendar.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uchar.h>

namespace {

// Building a formatter loads the locale's symbols, many times the cost of formatting a date (a list of
// dates scrolled fast formats dozens a frame), so each thread keeps one per pattern.
QString formatWithPosixLocale(const QDateTime &date, bool withYear)
{
    // Index 1 is the pattern with the year. A formatter that cannot be built stays null for the
    // life of the thread, and its dates come out empty.
    thread_local const std::array<std::unique_ptr<icu::SimpleDateFormat>, 2> formats = [] {
        std::array<std::unique_ptr<icu::SimpleDateFormat>, 2> made;
        const char16_t *patterns[] = { u"MMM d", u"MMM d, yyyy" };
        for (size_t i = 0; i < made.size(); ++i) {
            UErrorCode status = U_ZERO_ERROR;
            auto format = std::make_unique<icu::SimpleDateFormat>(
                icu::UnicodeString(patterns[i]), icu::Locale("en_US_POSIX"), status);
            if (U_SUCCESS(status))
                made[i] = std::move(format);
        }
        return made;
    }();
    const icu::SimpleDateFormat *format = formats[withYear ? 1 : 0].get();
    if (!format)
        return {};
    icu::UnicodeString out;
    format->format(UDate(date.toMSecsSinceEpoch()), out);
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

// The year of an instant in the time zone the dates are formatted in. Qt's conversion to local time reads
// the zone's file again on each call, which a list of dates scrolled fast pays for on every row.
int localYear(const QDateTime &date)
{
    // Like the formatters, the calendar takes ICU's default time zone, so the year compared
    // matches the one printed. setTime() changes it, hence one per thread.
    thread_local const std::unique_ptr<icu::Calendar> calendar = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Calendar> made(icu::Calendar::createInstance(icu::Locale("en_US_POSIX"), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    if (!calendar)
        return date.toLocalTime().date().year();
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(UDate(date.toMSecsSinceEpoch()), status);
    const int year = calendar->get(UCAL_EXTENDED_YEAR, status);
    return U_SUCCESS(status) ? year : date.toLocalTime().date().year();
}

// Start and end colours. colorsFor() picks a row by hash modulo the row count, so adding, removing
// or moving rows changes the colours of existing titles.
constexpr const char *coverPalette[11][2] = {
    { "#1f2530", "#3a4759" },
    { "#3a2a1d", "#6b4626" },
    { "#2a1f3a", "#4d3a6b" },
    { "#0f1a1f", "#1f3a4a" },
    { "#3a1d1d", "#7a3a2e" },
    { "#141413", "#2e2e2c" },
    { "#2a2519", "#5a4a2e" },
    { "#1d2d3a", "#3a5a78" },
    { "#2e1d3a", "#5a3a78" },
    { "#1d3a2e", "#2e7a5a" },
    { "#3a2e1d", "#7a5a2e" },
};

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// The ASCII point is left out because sentencesOf() must first check whether it follows a number.
bool endsSentence(QStringView character)
{
    return character == u"。" || character == u"！" || character == u"？" || character == u"!" || character == u"?";
}

// A character represents a number when its first scalar has a Unicode numeric type: digits in any
// script, fractions, Roman and Han numerals.
bool isNumber(QStringView character)
{
    const char32_t scalar = character.toUcs4().value(0);
    return u_getIntPropertyValue(UChar32(scalar), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

// A point right after a number (2024., 10.5) belongs to it and does not end the sentence.
bool pointAfterNumber(const QString &trimmedSentence)
{
    const QList<QStringView> characters = Graphemes::split(trimmedSentence);
    int numbers = 0;
    // Looks at the last three characters, the point included, and wants two numbers: "in 2024."
    // ends in "24." and passes, "Part 5." ends in " 5." and does not.
    for (qsizetype i = std::max<qsizetype>(0, characters.size() - 3); i < characters.size(); ++i)
        numbers += isNumber(characters.at(i)) ? 1 : 0;
    return numbers >= 2;
}

QStringList sentencesOf(const QString &text)
{
    // A point or a question mark inside a web address never ends a sentence: the link made of the
    // address later must hold all of it.
    const QList<LinkText::Span> addresses = LinkText::addresses(text);
    auto address = addresses.cbegin();
    QStringList sentences;
    QString current;
    for (QStringView character : Graphemes::split(text)) {
        current += character;
        const qsizetype offset = character.data() - text.constData();
        // The cursor only moves forward, so the spans must come in ascending order. A span with
        // start 4 and length 10 covers offsets 4 to 13 and is left behind at 14.
        while (address != addresses.cend() && address->start + address->length <= offset)
            ++address;
        // The character is already in `current`; only the test for a sentence end is skipped.
        if (address != addresses.cend() && address->start <= offset)
            continue;
        if (endsSentence(character)) {
            sentences << current.trimmed();
            current.clear();
        } else if (character == u".") {
            const QString trimmed = current.trimmed();
            if (!pointAfterNumber(trimmed)) {
                sentences << trimmed;
                current.clear();
            }
        }
    }
    if (const QString last = current.trimmed(); !last.isEmpty())
        sentences << last;
    return sentences;
}

} // namespace

QString Fmt::date(const QDateTime &date)
{
    return Fmt::date(date, Clock::system());
}

QString Fmt::date(const QDateTime &date, const Clock *clock)
{
    // Calendar years are compared, not age: on 1 January, a date from the day before already shows
    // its year.
    const bool thisYear = localYear(date) == localYear(clock->now());
    return formatWithPosixLocale(date, !thisYear);
}

QString Fmt::cut(const QString &text, int count)
{
    const QString kept = Graphemes::prefix(text, count);
    // `kept` is a leading part of `text`, so a shorter length means something was cut.
    return kept.size() < text.size() ? kept + QChar(u'\u2026') : kept;
}

QString Fmt::bounded(const QString &text)
{
    auto isBidiControl = [](QChar c) {
        return (c.unicode() >= 0x202A && c.unicode() <= 0x202E) || (c.unicode() >= 0x2066 && c.unicode() <= 0x2069);
    };
    QString shown = text;
    if (shown.size() > boundedLength) {
        // Grapheme boundaries are local: a few characters past the cut decide the last one before it.
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, QStringView(text).first(boundedLength + 32));
        characters.setPosition(boundedLength);
        // A cut inside a cluster would leave part of a character, so it moves back to where that
        // character starts.
        if (!characters.isAtBoundary())
            characters.toPreviousBoundary();
        shown = text.first(std::max<qsizetype>(characters.position(), 0)) + QChar(u'\u2026');
    }
    if (std::any_of(shown.cbegin(), shown.cend(), isBidiControl))
        shown.removeIf(isBidiControl);
    return shown;
}

QString Fmt::label(const QString &text)
{
    auto breaksLine = [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
    };
    const QString shown = bounded(text);
    if (std::none_of(shown.cbegin(), shown.cend(), breaksLine))
        return shown;
    QString line;
    line.reserve(shown.size());
    bool inBreak = false;
    // "A \n\t B" becomes "A B": the break drops the blank before it, blanks after it are skipped,
    // and one space is written when "B" arrives. A break at either end therefore leaves no space.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown[i];
        if (breaksLine(c)) {
            // The blanks already written before the break belong to it.
            while (line.endsWith(u' '))
                line.chop(1);
            inBreak = true;
        } else if (inBreak && c == u' ') {
            continue;
        } else {
            if (inBreak && !line.isEmpty())
                line.append(u' ');
            inBreak = false;
            line.append(c);
        }
    }
    return line;
}

qint64 Fmt::wholeSeconds(double seconds)
{
    // Converting a double outside the 64-bit range is undefined, so such values are clamped first.
    constexpr double limit = 0x1p63;
    if (std::isnan(seconds))
        return 0;
    // 2^63 is exact as a double but one more than the largest qint64, so it must be clamped too;
    // -2^63 itself fits, hence the strict comparison below.
    if (seconds >= limit)
        return std::numeric_limits<qint64>::max();
    if (seconds < -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(seconds);
}

QString Fmt::dur(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0)
        return QStringLiteral("—");
    const qint64 s = wholeSeconds(seconds);
    // Rounded to the nearest minute, halves upwards: 89 seconds give "1m", 90 give "2m".
    qint64 minutes = std::llround(double(s % 3600) / 60.0);
    if (s < 3600)
        return QStringLiteral("%1m").arg(minutes);
    qint64 hours = s / 3600;
    // Rounding can fill the hour: 7190 seconds are 1 hour and 59.8 minutes, which becomes "2h 0m"
    // rather than "1h 60m".
    if (minutes == 60) {
        minutes = 0;
        ++hours;
    }
    return QStringLiteral("%1h %2m").arg(hours).arg(minutes);
}

QString Fmt::time(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        return QStringLiteral("0:00");
    // Truncated, unlike dur(): 59.9 still shows "0:59".
    const qint64 s = wholeSeconds(seconds);
    const int minutes = int(s % 3600 / 60);
    const int secs = int(s % 60);
    if (s < 3600)
        return QString::asprintf("%d:%02d", minutes, secs);
    return QString::asprintf("%lld:%02d:%02d", static_cast<long long>(s / 3600), minutes, secs);
}

QString Fmt::clock(double seconds, bool wide)
{
    if (!wide)
        return time(seconds);
    if (!std::isfinite(seconds) || seconds < 0)
        return QStringLiteral("00:00:00");
    const qint64 s = wholeSeconds(seconds);
    // Two digits are a minimum for the hours: 360000 seconds give "100:00:00".
    return QString::asprintf("%02lld:%02d:%02d", static_cast<long long>(s / 3600), int(s % 3600 / 60), int(s % 60));
}

QString Fmt::rate(double rate)
{
    if (!std::isfinite(rate))
        return QStringLiteral("—");
    // Whole rates skip "%g", which would write a million as "1e+06"; the bound keeps the cast
    // within range. Fractions get up to six significant digits.
    const QString number = rate == std::trunc(rate) && std::abs(rate) < 1e15
        ? QString::number(static_cast<long long>(rate))
        : QString::asprintf("%g", rate);
    return number + QStringLiteral("×");
}

QList<QColor> Fmt::colorsFor(const QString &title)
{
    quint64 h = 0;
    // Unsigned overflow wraps, so long titles are fine. "AB" gives 65 * 31 + 66 = 2081, and 2081 %
    // 11 = 2 picks the third row; an empty title gets the first.
    for (uint scalar : QStringView(title).toUcs4())
        h = h * 31 + scalar;
    const auto &pair = coverPalette[h % std::size(coverPalette)];
    return { color(QLatin1String(pair[0])), color(QLatin1String(pair[1])) };
}

QString Fmt::glyph(const QString &title)
{
    qsizetype start = 0;
    qsizetype end = title.size();
    const auto isBlank = [&title](qsizetype i) { return title.at(i) == u' ' || title.at(i) == u'\t'; };
    while (start < end && isBlank(start))
        ++start;
    while (end > start && isBlank(end - 1))
        --end;
    if (start == end)
        return QStringLiteral("·");
    // The range is not empty here, so first() has an element. Upper-casing can lengthen it: "ß"
    // gives "SS".
    return Graphemes::split(QStringView(title).sliced(start, end - start)).first().toString().toUpper();
}

QString Fmt::segmented(const QString &description)
{
    const QString text = HTMLStripper::toPlainText(description);
    if (text.contains(QLatin1String("\n\n")))
        return text;
    const QStringList sentences = sentencesOf(text);
    if (sentences.size() <= 3)
        return text;

    QStringList paragraphs;
    QStringList paragraph;
    qsizetype length = 0;
    for (const QString &sentence : sentences) {
        paragraph << sentence;
        length += Graphemes::count(sentence);
        // Checked after the sentence is added, so a paragraph may pass 180 characters and no
        // sentence is split: lengths of 100 and 90 close it after two.
        if (paragraph.size() == 3 || length >= 180) {
            paragraphs << paragraph.join(u' ');
            paragraph.clear();
            length = 0;
        }
    }
    if (!paragraph.isEmpty())
        paragraphs << paragraph.join(u' ');
    return paragraphs.join(QLatin1String("\n\n"));
}

QColor Fmt::color(const QString &hex)
{
    // hexDigit() and the "0X" test below know capitals only.
    QString digits = hex.toUpper();
    if (digits.startsWith(u'#'))
        digits.remove(0, 1);
    const QList<QStringView> characters = Graphemes::split(digits);
    // Short form, each digit doubled: "ABC" becomes "AABBCC".
    if (characters.size() == 3) {
        QString doubled;
        for (QStringView character : characters)
            doubled += character.toString() + character.toString();
        digits = doubled;
    }

    // Read like a hexadecimal scanner: skip leading white space, accept 0X, stop at the first non-digit,
    // saturate when the number does not fit in 64 bits.
    QStringView rest(digits);
    while (!rest.isEmpty() && rest.front().isSpace())
        rest = rest.sliced(1);
    // The prefix goes only when a digit follows; otherwise the scan reads the 0 and stops at the
    // X.
    if (rest.size() > 2 && rest.startsWith(u"0X") && hexDigit(rest.at(2)) >= 0)
        rest = rest.sliced(2);
    quint64 value = 0;
    for (QChar c : rest) {
        const int digit = hexDigit(c);
        if (digit < 0)
            break;
        // Another shift would push set bits out of the top, so the value saturates, which ends up
        // as white.
        if (value > std::numeric_limits<quint64>::max() >> 4) {
            value = std::numeric_limits<quint64>::max();
            break;
        }
        value = value << 4 | quint64(digit);
    }
    // Only the low 24 bits count: "FFD06A3A" gives the same colour as "D06A3A".
    return QColor::fromRgb(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
}
