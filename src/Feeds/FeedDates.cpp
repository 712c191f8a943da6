#include "Feeds/FeedDates.h"

#include "Text/Seconds.h"

#include <QTimeZone>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace {

const char16_t *const kPatterns[] = {
    u"EEE, dd MMM yyyy HH:mm:ss zzz",
    u"EEE, d MMM yyyy HH:mm:ss zzz",
    u"EEE, dd MMM yyyy HH:mm:ss Z",
    u"yyyy-MM-dd'T'HH:mm:ssZ",
    u"yyyy-MM-dd'T'HH:mm:ss.SSSZ",
};
constexpr int kPatternCount = int(std::size(kPatterns));

// ICU formatters keep parse state, so each thread builds its own set once and reuses it.
struct Formatters
{
    std::array<std::unique_ptr<icu::SimpleDateFormat>, kPatternCount> rss;
    Formatters()
    {
        const icu::Locale posix("en_US_POSIX");
        for (int i = 0; i < kPatternCount; ++i) {
            UErrorCode status = U_ZERO_ERROR;
            auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(kPatterns[i]), posix, status);
            if (U_FAILURE(status))
                continue;
            format->setLenient(false);
            format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString(u"GMT")));
            rss[size_t(i)] = std::move(format);
        }
    }
};

Formatters &formatters()
{
    thread_local Formatters f;
    return f;
}

int digits(QStringView s, qsizetype at, int count)
{
    if (at + count > s.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = s[at + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The common "Tue, 05 Mar 2024 10:00:00 GMT" / "+0000" shape, read without ICU because it is in almost
// every item of large feeds. Anything unusual (other zone names, odd widths, a weekday that does not
// match the date) is left to ICU, so this gives exactly what the first patterns would.
std::optional<QDateTime> parseCommonRfc822(QStringView s)
{
    static const char16_t *const days[] = { u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun" };
    static const char16_t *const months[]
        = { u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec" };
    if (s.size() < 28 || s[3] != u',' || s[4] != u' ')
        return std::nullopt;
    int weekday = 0;
    while (weekday < 7 && s.left(3) != QStringView(days[weekday]))
        ++weekday;
    qsizetype at = 5;
    const int dayWidth = s[6] == u' ' ? 1 : 2;
    const int day = digits(s, at, dayWidth);
    at += dayWidth;
    if (weekday == 7 || day < 1 || s[at] != u' ')
        return std::nullopt;
    int month = 0;
    while (month < 12 && s.mid(at + 1, 3) != QStringView(months[month]))
        ++month;
    at += 4;
    if (month == 12 || s.size() < at + 15 || s[at] != u' ')
        return std::nullopt;
    const int year = digits(s, at + 1, 4);
    const int hour = digits(s, at + 6, 2);
    const int minute = digits(s, at + 9, 2);
    const int second = digits(s, at + 12, 2);
    if (s[at + 5] != u' ' || s[at + 8] != u':' || s[at + 11] != u':' || s[at + 14] != u' ' || year < 1000 || hour < 0
        || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    const QStringView zone = s.mid(at + 15);
    int offsetSeconds = 0;
    if (zone == u"GMT") {
        offsetSeconds = 0;
    } else if (zone.size() == 5 && (zone[0] == u'+' || zone[0] == u'-')) {
        const int hh = digits(zone, 1, 2);
        const int mm = digits(zone, 3, 2);
        if (hh < 0 || mm < 0 || mm > 59)
            return std::nullopt;
        offsetSeconds = (zone[0] == u'-' ? -1 : 1) * (hh * 3600 + mm * 60);
    } else {
        return std::nullopt;
    }
    const QDate date(year, month + 1, day);
    if (!date.isValid() || date.dayOfWeek() != weekday + 1)
        return std::nullopt;
    return QDateTime(date, QTime(hour, minute, second), Qt::UTC).addSecs(-offsetSeconds);
}

// Whether ICU may be given `s`. Its parser holds numbers in 32-bit integers: past 35 fraction digits
// ("ss.SSS") the power of ten it scales them by wraps to zero and it divides by it (SIGFPE); shorter runs
// overflow into wrong times, and long years or texts only cost time. No date written by a feed needs a
// longer text or a longer number than these, so anything beyond them is no date at all.
bool fitsIcu(QStringView s)
{
    constexpr qsizetype kMaxLength = 100;
    constexpr int kMaxDigits = 4; // years, and "+hhmm" offsets
    constexpr int kMaxFractionDigits = 9;
    if (s.size() > kMaxLength)
        return false;
    int run = 0;
    bool fraction = false;
    char32_t previous = 0;
    for (const char32_t c : s.toUcs4()) {
        // ICU reads every decimal digit, not only ASCII ones.
        if (QChar::isDigit(c)) {
            if (run == 0)
                fraction = previous == U'.';
            if (++run > (fraction ? kMaxFractionDigits : kMaxDigits))
                return false;
        } else {
            run = 0;
        }
        previous = c;
    }
    return true;
}

std::optional<QDateTime> parseWithIcu(QStringView s)
{
    if (!fitsIcu(s))
        return std::nullopt;
    const icu::UnicodeString text(false, reinterpret_cast<const UChar *>(s.utf16()), int32_t(s.size()));
    for (const auto &format : formatters().rss) {
        if (!format)
            continue;
        icu::ParsePosition position(0);
        const UDate when = format->parse(text, position);
        if (position.getErrorIndex() < 0 && position.getIndex() == text.length())
            return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(when)), Qt::UTC);
    }
    return std::nullopt;
}

// The internet date-time form: 2024-03-05T10:00:00Z or with a "+hh:mm" offset.
std::optional<QDateTime> parseInternetDateTime(QStringView s)
{
    if (s.size() < 20 || s[4] != u'-' || s[7] != u'-' || s[10] != u'T' || s[13] != u':' || s[16] != u':')
        return std::nullopt;
    const QDate date(digits(s, 0, 4), digits(s, 5, 2), digits(s, 8, 2));
    const QTime time(digits(s, 11, 2), digits(s, 14, 2), digits(s, 17, 2));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QStringView zone = s.mid(19);
    int offsetSeconds = 0;
    if (zone == u"Z") {
        offsetSeconds = 0;
    } else if ((zone.size() == 6 && zone[3] == u':') || zone.size() == 5) {
        const int hh = digits(zone, 1, 2);
        const int mm = digits(zone, zone.size() == 6 ? 4 : 3, 2);
        if ((zone[0] != u'+' && zone[0] != u'-') || hh < 0 || mm < 0 || mm > 59)
            return std::nullopt;
        offsetSeconds = (zone[0] == u'-' ? -1 : 1) * (hh * 3600 + mm * 60);
    } else {
        return std::nullopt;
    }
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

// A whole text read as a C-locale floating-point number; none when anything is left over. Infinite and
// not-a-number readings are refused so that no stored duration becomes unusable.
std::optional<double> readNumber(QStringView s)
{
    char buffer[64];
    if (s.isEmpty() || s.size() >= qsizetype(sizeof buffer) || s[0].isSpace())
        return std::nullopt;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].unicode() >= 0x80)
            return std::nullopt;
        buffer[i] = char(s[i].unicode());
    }
    buffer[s.size()] = '\0';
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    char *end = nullptr;
    const double value = strtod_l(buffer, &end, cLocale);
    if (end != buffer + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<QDateTime> FeedDates::parseDate(QStringView text)
{
    if (auto date = parseCommonRfc822(text))
        return date;
    if (auto date = parseWithIcu(text))
        return date;
    return parseInternetDateTime(text);
}

double FeedDates::parseDuration(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    auto isBlank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    const QStringView trimmed = text.mid(from, to - from);
    if (trimmed.isEmpty())
        return 0;
    // A negative, infinite or absurd length is no length: it would only break every later use of it.
    auto known = [](double seconds) { return seconds >= 0 && seconds <= Seconds::kMax ? seconds : 0.0; };
    if (const auto seconds = readNumber(trimmed))
        return known(*seconds);
    // "h:m:s" or "m:s", empty pieces dropped, an unreadable piece counting as 0.
    double parts[3] = {};
    int count = 0;
    for (QStringView piece : trimmed.tokenize(u':', Qt::SkipEmptyParts)) {
        if (++count > 3)
            return 0;
        parts[count - 1] = readNumber(piece).value_or(0);
    }
    if (count == 2)
        return known(parts[0] * 60 + parts[1]);
    if (count == 3)
        return known(parts[0] * 3600 + parts[1] * 60 + parts[2]);
    return 0;
}
