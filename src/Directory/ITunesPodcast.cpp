/*
 * Reads one directory result from JSON into a podcast, or refuses it whole. fromJson passes the
 * keys through a Reader, which notes a failure and lets reading go on; only at the end does its ok
 * flag decide whether the podcast is returned.
 */
#include "Directory/ITunesPodcast.h"

#include <limits>

namespace {

// A JSON number that is a whole 64-bit integer.
std::optional<qint64> integerOf(const QJsonValue &value)
{
    // Stands for no integer: toInteger hands it back for a fraction such as 12.5 or a number out
    // of range. The smallest qint64 thus reads as none as well.
    constexpr qint64 kNone = std::numeric_limits<qint64>::min();
    const qint64 integer = value.isDouble() ? value.toInteger(kNone) : kNone;
    return integer == kNone ? std::nullopt : std::optional<qint64>(integer);
}

// Reads the keys of one object and remembers whether any failed. It holds a reference, so the
// object must outlive it; error may be null.
struct Reader
{
    const QJsonObject &object;
    QString *error;
    bool ok = true;

    void fail(const QString &key, const char *why)
    {
        // Only the first failure is reported; later ones leave its text alone.
        if (ok && error)
            *error = QStringLiteral("\"%1\" %2").arg(key, QLatin1StringView(why));
        ok = false;
    }

    QString requiredText(const QString &key)
    {
        const QJsonValue v = object.value(key);
        if (!v.isString())
            fail(key, v.isUndefined() ? "is missing" : "is not text");
        return v.toString();
    }
    std::optional<QString> optionalText(const QString &key)
    {
        const QJsonValue v = object.value(key);
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        if (!v.isString())
            fail(key, "is not text");
        return v.toString();
    }
    std::optional<qint64> optionalInteger(const QString &key)
    {
        const QJsonValue v = object.value(key);
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        const auto integer = integerOf(v);
        // Absent and null have returned by now, so none here means a wrong type or no whole 64-bit
        // number.
        if (!integer)
            fail(key, "is not a whole number");
        return integer;
    }
};

} // namespace

std::optional<ITunesPodcast> ITunesPodcast::fromJson(const QJsonValue &value, QString *error)
{
    if (!value.isObject()) {
        if (error)
            *error = QStringLiteral("a result is not an object");
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    Reader r { object, error };
    ITunesPodcast p;
    const QJsonValue id = object.value(QLatin1StringView("collectionId"));
    if (const auto integer = integerOf(id))
        p.collectionId = *integer;
    else
        r.fail(QStringLiteral("collectionId"), id.isUndefined() ? "is missing" : "is not a whole number");
    p.collectionName = r.requiredText(QStringLiteral("collectionName"));
    p.artistName = r.requiredText(QStringLiteral("artistName"));
    p.feedUrl = r.optionalText(QStringLiteral("feedUrl"));
    p.artworkUrl600 = r.optionalText(QStringLiteral("artworkUrl600"));
    p.artworkUrl100 = r.optionalText(QStringLiteral("artworkUrl100"));
    p.primaryGenreName = r.optionalText(QStringLiteral("primaryGenreName"));
    p.trackCount = r.optionalInteger(QStringLiteral("trackCount"));
    if (!r.ok)
        return std::nullopt;
    return p;
}
