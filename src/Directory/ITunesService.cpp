/*
 * Asks the podcast directory for shows by search term, by chart or by id, and reads its JSON
 * replies. A call builds an address, sends it through get, and hands done a DirectoryResult with
 * podcasts or an error. search and lookup need one exchange; top needs two, since only ids are
 * read from the chart and lookupIds then turns them into shows. Input that needs no request, or
 * can't form one, is answered through answerLater. The region and genre tables are constants.
 */
#include "Directory/ITunesService.h"

#include "Platform/AnswerLater.h"
#include "Platform/Hosts.h"
#include "Platform/WebRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {

// Path and query are parsed strictly, so callers must pass the query already percent-encoded.
QUrl directoryUrl(const QString &path, const QByteArray &query = {})
{
    QUrl url = Hosts::current().directory;
    url.setPath(path, QUrl::StrictMode);
    if (!query.isEmpty())
        url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

// RFC 3986 query-component characters stay, except the ones that would end or split the value
// ("&", "=", "+", "#"); everything else goes as percent-encoded UTF-8 bytes.
QByteArray encodeQueryValue(const QString &value)
{
    // For example, "rock & roll" becomes rock%20%26%20roll, so the ampersand can't start another
    // parameter.
    return value.toUtf8().toPercentEncoding("@!$'()*,;:/?");
}

// One GET; `read` gets the body of any reply that arrived, `done` the failure of one that did not.
void get(
    const QUrl &url, QObject *context, const ITunesService::Done &done, std::function<void(const QByteArray &)> read)
{
    WebRequest(url)
        .setMaxBytes(ITunesService::kMaxReplyBytes)
        .get(context, [done, read = std::move(read)](const WebReply &reply) {
            // transport turns a reply over the size cap into TooLarge, so no separate test is
            // needed here.
            if (reply.failure)
                done(DirectoryResult { {}, ITunesError::transport(*reply.failure) });
            else
                read(reply.body);
        });
}

// Parses a reply whose top level must be an object. error is written without a null test, so
// callers must pass one.
std::optional<QJsonObject> rootObject(const QByteArray &body, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("not JSON: ") + parseError.errorString();
        return std::nullopt;
    }
    if (!document.isObject()) {
        *error = QStringLiteral("the reply is not an object");
        return std::nullopt;
    }
    return document.object();
}

bool isAllDigits(const QString &text)
{
    // Compares with the ASCII digits, where QChar::isDigit would also let digits of other scripts
    // through; empty text fails.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool isAsciiLetters(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    });
}

// Asks for all the ids in one request. They are joined unescaped, as in id=12,34&entity=podcast,
// so they must be plain numbers.
void lookupIds(const QStringList &ids, QObject *context, const ITunesService::Done &done)
{
    get(directoryUrl(QStringLiteral("/lookup"), "id=" + ids.join(u',').toLatin1() + "&entity=podcast"), context, done,
        [done](const QByteArray &body) { done(ITunesService::readSearchReply(body)); });
}

QList<ITunesGenre> genreTable(std::initializer_list<std::pair<qint64, const char16_t *>> rows)
{
    QList<ITunesGenre> genres;
    for (const auto &[id, name] : rows)
        genres.append(ITunesGenre { id, QString::fromUtf16(name) });
    return genres;
}

} // namespace

// Reads the reply of a search or a lookup, which are read alike. One malformed result fails the
// whole reply, and the shows read before it are dropped with it.
DirectoryResult ITunesService::readSearchReply(const QByteArray &body)
{
    QString error;
    const auto root = rootObject(body, &error);
    if (!root)
        return { {}, ITunesError::decoding(error) };
    const QJsonValue results = root->value(QLatin1StringView("results"));
    if (!results.isArray())
        return { {}, ITunesError::decoding(QStringLiteral("\"results\" is missing or not a list")) };
    DirectoryResult out;
    for (const QJsonValue &value : results.toArray()) {
        auto podcast = ITunesPodcast::fromJson(value, &error);
        if (!podcast)
            return { {}, ITunesError::decoding(error) };
        // A show without a feed address is left out without an error, so fewer shows than results
        // may come back.
        if (podcast->feedUrl)
            out.podcasts.append(std::move(*podcast));
    }
    return out;
}

// Takes the show ids out of a chart reply, in its order. None means a malformed reply, with the
// reason in error, which must not be null; an empty list means a chart without ids.
std::optional<QStringList> ITunesService::readChartIds(const QByteArray &body, QString *error)
{
    const auto root = rootObject(body, error);
    if (!root)
        return std::nullopt;
    const QJsonValue feed = root->value(QLatin1StringView("feed"));
    if (!feed.isObject()) {
        *error = QStringLiteral("\"feed\" is missing or not an object");
        return std::nullopt;
    }
    const QJsonValue entries = feed.toObject().value(QLatin1StringView("entry"));
    QStringList ids;
    // A missing or null entry key counts as an empty chart, not as an error.
    if (entries.isUndefined() || entries.isNull())
        return ids;
    if (!entries.isArray()) {
        *error = QStringLiteral("\"entry\" is not a list");
        return std::nullopt;
    }
    for (const QJsonValue &entry : entries.toArray()) {
        const QJsonValue id = entry.toObject().value(QLatin1StringView("id"));
        if (!entry.isObject() || !id.isObject()) {
            *error = QStringLiteral("an entry has no \"id\" object");
            return std::nullopt;
        }
        const QJsonValue attributes = id.toObject().value(QLatin1StringView("attributes"));
        if (attributes.isUndefined() || attributes.isNull())
            continue;
        if (!attributes.isObject()) {
            *error = QStringLiteral("\"attributes\" is not an object");
            return std::nullopt;
        }
        const QJsonObject map = attributes.toObject();
        // Every attribute must be text, even the ones not used here, or the chart is refused.
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (!it.value().isString()) {
                *error = QStringLiteral("attribute \"%1\" is not text").arg(it.key());
                return std::nullopt;
            }
        }
        if (map.contains(QLatin1StringView("im:id")))
            ids.append(map.value(QLatin1StringView("im:id")).toString());
    }
    return ids;
}

void ITunesService::search(const QString &term, int limit, QObject *context, Done done)
{
    // An empty term counts as blank too, since all_of holds for an empty range.
    const bool blank = std::all_of(
        term.begin(), term.end(), [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; });
    if (blank) {
        answerLater<DirectoryResult>(context, done, {});
        return;
    }
    const QByteArray query
        = "media=podcast&entity=podcast&limit=" + QByteArray::number(limit) + "&term=" + encodeQueryValue(term);
    get(directoryUrl(QStringLiteral("/search"), query), context, done,
        [done](const QByteArray &body) { done(ITunesService::readSearchReply(body)); });
}

// Loads a chart in two steps: its ids, then the shows behind them. A failure or an empty chart in
// the first step goes to done at once, and no lookup is sent.
void ITunesService::top(const QString &country, std::optional<qint64> genreId, int limit, QObject *context, Done done)
{
    // The code is written into the path, so only a plain region code may form it.
    if (!isAsciiLetters(country)) {
        answerLater<DirectoryResult>(
            context, done, { {}, ITunesError::invalidAddress(QStringLiteral("region code ") + country) });
        return;
    }
    // For us, a limit of 50 and genre 1303 this builds
    // /us/rss/toppodcasts/limit=50/genre=1303/json.
    QString path = u'/' + country + QStringLiteral("/rss/toppodcasts/limit=") + QString::number(limit);
    if (genreId)
        path += QStringLiteral("/genre=") + QString::number(*genreId);
    path += QStringLiteral("/json");
    // The second request starts only when the first reply comes; a QPointer reads null if context
    // has been destroyed by then, where a raw pointer would dangle.
    const QPointer<QObject> guard(context);
    get(directoryUrl(path), context, done, [guard, done](const QByteArray &body) {
        QString error;
        const auto ids = ITunesService::readChartIds(body, &error);
        if (!ids) {
            done({ {}, ITunesError::decoding(error) });
            return;
        }
        if (ids->isEmpty()) {
            done({});
            return;
        }
        // The ids go into the next address as they are, so anything but digits stops the chart.
        for (const QString &id : *ids) {
            if (!isAllDigits(id)) {
                done({ {}, ITunesError::invalidAddress(QStringLiteral("chart id ") + id) });
                return;
            }
        }
        lookupIds(*ids, guard.data(), done);
    });
}

void ITunesService::lookup(const QList<qint64> &ids, QObject *context, Done done)
{
    if (ids.isEmpty()) {
        answerLater<DirectoryResult>(context, done, {});
        return;
    }
    QStringList texts;
    for (qint64 id : ids)
        texts.append(QString::number(id));
    lookupIds(texts, context, done);
}

const QList<ITunesRegion> &ITunesService::regions()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<ITunesRegion> table = {
        { QStringLiteral("cn"), QStringLiteral("中国") },
        { QStringLiteral("tw"), QStringLiteral("台湾") },
        { QStringLiteral("hk"), QStringLiteral("香港") },
        { QStringLiteral("us"), QStringLiteral("United States") },
        { QStringLiteral("jp"), QStringLiteral("日本") },
        { QStringLiteral("gb"), QStringLiteral("United Kingdom") },
    };
    return table;
}

const QList<ITunesGenre> &ITunesService::genresEN()
{
    static const QList<ITunesGenre> table = genreTable({
        { 1303, u"Comedy" },
        { 1310, u"Music" },
        { 1318, u"Technology" },
        { 1321, u"Business" },
        { 1324, u"Society & Culture" },
        { 1477, u"Science" },
        { 1487, u"News" },
        { 1488, u"True Crime" },
        { 1304, u"Education" },
        { 1545, u"Sports" },
        { 1314, u"Religion" },
    });
    return table;
}

// Not a plain translation of genresEN: 1301 and 1512 are only here, 1314 is only there, and the
// order differs.
const QList<ITunesGenre> &ITunesService::genresCN()
{
    static const QList<ITunesGenre> table = genreTable({
        { 1324, u"社会与文化" },
        { 1304, u"教育" },
        { 1303, u"喜剧" },
        { 1318, u"科技" },
        { 1321, u"商业" },
        { 1487, u"新闻" },
        { 1310, u"音乐" },
        { 1301, u"艺术" },
        { 1477, u"科学" },
        { 1488, u"犯罪实录" },
        { 1512, u"健康" },
        { 1545, u"体育" },
    });
    return table;
}

// Picks the genre table for a region: cn, tw, hk and jp get the Chinese names, any other code the
// English ones. The match is case-sensitive, so CN would get the English names.
const QList<ITunesGenre> &ITunesService::genres(const QString &regionCode)
{
    static const QStringList chinese
        = { QStringLiteral("cn"), QStringLiteral("tw"), QStringLiteral("hk"), QStringLiteral("jp") };
    return chinese.contains(regionCode) ? genresCN() : genresEN();
}
