// Seeds a small library into the store of the current XDG folders, starts the real window and saves one
// PNG of every page into the folder given as the only argument. Run it through scripts/screenshots,
// which gives it throwaway folders and a virtual display. Any QML warning or error printed on the way
// (a binding loop, an undefined property, a failed load, a type error) makes it exit with 1, so a page
// that breaks at run time fails CI.

#include "Artwork/CachedImage.h"
#include "Models/AppSettingsRecord.h"
#include "Models/Concept.h"
#include "Models/CuratedCanon.h"
#include "Models/Episode.h"
#include "Models/Highlight.h"
#include "Models/QueueItem.h"
#include "Models/Show.h"
#include "Models/TranscriptLineModel.h"
#include "Platform/Hosts.h"
#include "SpeechAudio.h"
#include "Storage/ModelContext.h"
#include "Stores/AppView.h"
#include "Stores/ConceptLibrary.h"
#include "Stores/TaskCenter.h"
#include "Text/IDFactory.h"
#include "Transcription/LocalWhisperModel.h"
#include "Transcription/PocketSphinxBackend.h"
#include "app/TuvoApp.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QPainter>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

struct SeedShow
{
    const char *id;
    const char *title;
    const char *host;
    const char *category;
    QColor art; // an invalid colour leaves the show without artwork, so its tile shows the fallback
};

const SeedShow kShows[] = {
    { "show_slowcraft", "Slow Craft", "Mara Lind", "Arts", QColor(0x2f, 0x5d, 0x50) },
    { "show_deepfield", "Deep Field Notes", "Ilan Brook", "Science", QColor() },
    { "show_kitchen", "The Kitchen Table", "Rosa Imre", "Society & Culture", QColor(0x8e, 0x3d, 0x18) },
    { "show_quiet", "quiet mornings", "Teo Varga", "Health & Fitness", QColor() },
};

// The shows of the loopback directory's chart and search, none of them subscribed; their ids start at
// kDirectoryIds.
const SeedShow kDirectory[] = {
    { "dir_signal", "Signal & Noise", "Hana Okabe", "Technology", QColor(0x1d, 0x3a, 0x5f) },
    { "dir_longform", "The Long Form Hour", "Pia Marten", "Society & Culture", QColor(0x6b, 0x2d, 0x4a) },
    { "dir_field", "Field Recordings", "Oskar Veil", "Science", QColor(0x3e, 0x5b, 0x2a) },
    { "dir_margins", "In the Margins", "Lena Ruiz", "Arts", QColor(0x8a, 0x5a, 0x1c) },
    { "dir_quiet", "Quiet Machines", "Tomas Ek", "Technology", QColor(0x2b, 0x2b, 0x3a) },
    { "dir_table", "Second Table", "Ada Mensah", "Business", QColor(0x5c, 0x3b, 0x28) },
    { "dir_tides", "Tides & Tables", "Rui Lago", "Science", QColor(0x1f, 0x5c, 0x5c) },
    { "dir_studio", "Studio Hours", "Mina Cho", "Arts", QColor(0x4a, 0x3f, 0x6b) },
};
constexpr qint64 kDirectoryIds = 9100;

const char *kLines[] = {
    "Welcome back. Today we talk about attention and how it shapes the work we make.",
    "Most of what we call focus is really a decision about what to ignore.",
    "I keep a notebook by the bench, and every mistake goes into it with the date.",
    "The interesting part is that the mistakes repeat in seasons, not in days.",
    "When the light changes in autumn I make the same three errors every year.",
    "So the craft is less about skill and more about noticing the pattern.",
    "Let's take a question from a listener about deliberate practice.",
    "She asks whether ten thousand hours still holds. I think the number misleads.",
    "What matters is feedback that arrives quickly enough to change the next attempt.",
    "That's where the notebook helps: it shortens the loop between doing and knowing.",
};

// Writes a cover named `id` into the folder the local site serves under /art/, and gives its address there.
QString writeArtwork(
    const QString &folder, const QUrl &site, const QString &id, const QString &title, const QColor &art)
{
    QImage image(512, 512, QImage::Format_RGB32);
    image.fill(art);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(art.lighter(150));
    p.drawEllipse(QPointF(360, 170), 120, 120);
    p.setBrush(art.darker(140));
    p.drawRect(0, 380, 512, 132);
    p.setPen(QColor(255, 255, 255, 230));
    QFont font(QStringLiteral("Noto Serif"));
    font.setItalic(true);
    // As large as fits on one line, up to the size of the seeded covers.
    for (int size = 64; size > 20; size -= 4) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(title) <= 440)
            break;
    }
    p.setFont(font);
    p.drawText(QRect(40, 392, 440, 100), Qt::AlignLeft | Qt::AlignVCenter, title);
    p.end();
    const QString name = id + QStringLiteral(".png");
    image.save(QDir(folder).filePath(name));
    return site.resolved(QUrl(QStringLiteral("/art/") + name)).toString();
}

QString feedUrl(const QUrl &site, const SeedShow &s)
{
    return site.resolved(QUrl(QStringLiteral("/feeds/") + QString::fromLatin1(s.id) + QStringLiteral(".xml")))
        .toString();
}
QString showId(const QUrl &site, const SeedShow &s)
{
    return QStringLiteral("show_") + IDFactory::djb2(feedUrl(site, s));
}
QString guid(const SeedShow &s, int e)
{
    return QString::fromLatin1(s.id) + QStringLiteral("-") + QString::number(e);
}
QString episodeId(const QUrl &site, const SeedShow &s, int e)
{
    return showId(site, s) + QStringLiteral("_ep_") + IDFactory::djb2(guid(s, e));
}
// The first show has twenty episodes, for its page to show a long list; the others six.
int episodeCount(const SeedShow &s)
{
    return &s == &kShows[0] ? 20 : 6;
}
QString episodeTitle(const SeedShow &s, int e)
{
    return QStringLiteral("%1 — part %2").arg(QString::fromUtf8(s.title)).arg(episodeCount(s) - e);
}
// The audio of the first show's third episode arrives in part and then all but stalls, so that a
// transcription of it stays at fetching the audio.
QString audioPath(const SeedShow &s, int e)
{
    return &s == &kShows[0] && e == 2 ? QStringLiteral("/audio/stalled.mp3")
                                      : QStringLiteral("/audio/") + guid(s, e) + QStringLiteral(".mp3");
}
// Publication dates fall on whole seconds, as a feed gives them.
QDateTime published(const QDateTime &base, int showIndex, int e)
{
    return base.addDays(-(showIndex * 3 + e * 7));
}
const char kEpisodeNotes[] = "Notes on attention, practice and the small habits behind good work.";
// The notes of an episode; the one that plays in the dock's shots lists its chapters too.
QString episodeNotes(int showIndex, int e)
{
    const QString notes = QString::fromLatin1(kEpisodeNotes);
    if (showIndex != 0 || e != 0)
        return notes;
    return notes
        + QStringLiteral("\n\n00:00 Welcome\n04:10 Attention as a choice\n12:30 The notebook of mistakes\n"
                         "21:00 A listener's question");
}

// Ten minutes of silence as 8 kHz, 8-bit mono WAV: audio the player can really open and seek in.
QByteArray silentWav()
{
    constexpr quint32 rate = 8000;
    constexpr quint32 samples = rate * 600;
    auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
    auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char *>(&v), 2); };
    return "RIFF" + le32(36 + samples) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(rate) + le32(rate) + le16(1)
        + le16(8) + "data" + le32(samples) + QByteArray(samples, char(0x80));
}

// The feed of a seeded show, with the same items the library holds, so the refresh finds nothing new.
// A directory show's feed also describes the channel, for its preview.
QByteArray feed(const SeedShow &s, int showIndex, const QDateTime &base, const QUrl &site, bool described)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\" "
                     "xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\"><channel><title>";
    xml += QString::fromUtf8(s.title).toHtmlEscaped().toUtf8() + "</title><itunes:author>" + QByteArray(s.host)
        + "</itunes:author>";
    if (described)
        xml += "<description>"
            + QStringLiteral("Long conversations about %1 with the people who do the work, "
                             "recorded slowly and edited lightly. New episodes every other week.")
                  .arg(QString::fromUtf8(s.category).toLower())
                  .toHtmlEscaped()
                  .toUtf8()
            + "</description>";
    for (int e = 0; e < episodeCount(s); ++e) {
        xml += "<item><title>" + episodeTitle(s, e).toHtmlEscaped().toUtf8() + "</title><guid>" + guid(s, e).toUtf8()
            + "</guid><pubDate>"
            + QLocale::c()
                  .toString(published(base, showIndex, e), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
                  .toUtf8()
            + "</pubDate><description>" + episodeNotes(showIndex, e).toHtmlEscaped().toUtf8()
            + "</description><itunes:duration>" + QByteArray::number(1800 + 600 * (e % 6))
            + "</itunes:duration><enclosure url=\"" + site.resolved(QUrl(audioPath(s, e))).toEncoded()
            + "\" type=\"audio/mpeg\"/></item>";
    }
    return xml + "</channel></rss>\n";
}

// Thirty concepts over the five clusters for the knowledge page: the episodes without a summary name a
// few each as if analysed, and the library is rebuilt from them; one concept has a definition.
void seedConcepts(ModelContext *ctx)
{
    static const char *const names[] = { "Sleep", "Memory", "Circadian rhythm", "Caffeine", "Neuroplasticity",
        "Exercise", "Cortisol", "Perception", "Consciousness", "Prediction", "Cognitive load", "Self-talk",
        "Mind wandering", "Sound design", "Field recording", "Mixing", "Voice memos", "Audio production", "Writing",
        "Reading lists", "Note-taking", "Essays", "Editing", "Index cards", "Slow web", "Flow", "Habits" };
    const int n = int(std::size(names));
    int k = 0;
    for (Episode *episode : ctx->fetch<Episode>({ {}, {}, QStringLiteral("pk ASC") })) {
        if (!episode->aiConcepts().isEmpty())
            continue;
        // Three names in turn, and one of the first few again in every other episode, so counts differ.
        QStringList picked;
        for (const int i : { (3 * k) % n, (3 * k + 1) % n, (3 * k + 2) % n })
            picked.append(QString::fromUtf8(names[i]));
        if (k % 2 == 0 && !picked.contains(QString::fromUtf8(names[k % 7])))
            picked.append(QString::fromUtf8(names[k % 7]));
        episode->setAiConcepts(picked);
        ++k;
    }
    ConceptLibrary::rebuild(ctx);
    for (Concept *sleep : ctx->fetch<Concept>({ QStringLiteral("name = ?"), { QStringLiteral("Sleep") } }))
        sleep->setAiDefinition(QStringLiteral("The nightly state in which the brain consolidates memories and "
                                              "clears the day's waste; the hosts treat it as the ground every "
                                              "other habit stands on."));
}

bool seed(const QString &artFolder, const QUrl &site, const QDateTime &base)
{
    QString error;
    auto ctx = ModelContext::open(ModelContext::defaultStorePath(), &error);
    if (!ctx) {
        std::fprintf(stderr, "screenshots: %s\n", qUtf8Printable(error));
        return false;
    }
    const QDateTime now = base;
    int showIndex = 0;
    for (const SeedShow &s : kShows) {
        auto *show = new Show(showId(site, s), QString::fromUtf8(s.title), QString::fromUtf8(s.host), feedUrl(site, s),
            s.art.isValid()
                ? writeArtwork(artFolder, site, QString::fromLatin1(s.id), QString::fromUtf8(s.title), s.art)
                : QString(),
            QString::fromUtf8(s.host), QStringLiteral("A show about ") + QString::fromUtf8(s.category).toLower() + u'.',
            QString::fromUtf8(s.category), {}, now.addDays(-40 + showIndex));
        ctx->insert(show);
        for (int e = 0; e < episodeCount(s); ++e) {
            auto *ep = new Episode(episodeId(site, s, e), guid(s, e), episodeTitle(s, e), published(base, showIndex, e),
                1800 + 600 * (e % 6), site.resolved(QUrl(audioPath(s, e))).toString(), episodeNotes(showIndex, e));
            ep->setShow(show);
            ep->setPlayed(e == 1 ? 0.35 : (e == 4 ? 1.0 : 0.0));
            ep->setDownloaded(e % 4 == 3);
            ctx->insert(ep);
            if (e == 0 && showIndex < 2) {
                ep->setTranscribed(true);
                ep->setTranscribedAt(now.addDays(-1));
                ep->setAiSummary(
                    QStringLiteral("A conversation about attention as a choice of what to ignore, and about "
                                   "keeping a notebook of mistakes to shorten the feedback loop."));
                ep->setAiTakeaways({ QStringLiteral("Focus is a decision about what to ignore."),
                    QStringLiteral("Mistakes repeat in seasons."), QStringLiteral("Fast feedback beats long hours.") });
                ep->setAiTakeawayTimes({ 14, 52, 96 });
                ep->setAiConcepts({ QStringLiteral("Attention"), QStringLiteral("Deliberate practice"),
                    QStringLiteral("Feedback loop") });
                for (int l = 0; l < int(std::size(kLines)); ++l) {
                    auto *line = new TranscriptLineModel(l * 12, QString::fromUtf8(kLines[l]),
                        l % 3 == 0 ? QStringLiteral("Speaker 1") : QStringLiteral("Speaker 2"), l);
                    line->setEpisode(ep);
                    ctx->insert(line);
                }
                auto *hl = new Highlight(QStringLiteral("hl_") + QUuid::createUuid().toString(QUuid::WithoutBraces), 12,
                    QString::fromUtf8(kLines[1]), {}, now.addDays(-showIndex));
                hl->setEpisode(ep);
                ctx->insert(hl);
            }
        }
        ++showIndex;
    }
    // A queue of four: the head, then three for "Up next".
    const std::pair<int, int> queued[] = { { 1, 1 }, { 0, 3 }, { 2, 0 }, { 3, 2 } };
    qint64 position = 0;
    for (const auto &[showAt, e] : queued) {
        auto *item = new QueueItem(
            episodeId(site, kShows[showAt], e), position, QStringLiteral("manual"), now.addSecs(-3600 + position));
        item->setEpisode(ctx->fetchById<Episode>(episodeId(site, kShows[showAt], e)));
        ctx->insert(item);
        position += 1000;
    }
    seedConcepts(ctx.get());
    ctx->insert(new AppSettingsRecord(QStringLiteral("userName"), QStringLiteral("Ada"), {}, {}));
    if (!ctx->save(&error)) {
        std::fprintf(stderr, "screenshots: %s\n", qUtf8Printable(error));
        return false;
    }
    return true;
}

// A directory record as the public podcast directory gives it.
QJsonObject directoryRecord(qint64 id, const QString &name, const QString &host, const QString &genre,
    const QString &feedUrl, const QString &artworkUrl)
{
    return { { QStringLiteral("collectionId"), id }, { QStringLiteral("collectionName"), name },
        { QStringLiteral("artistName"), host }, { QStringLiteral("primaryGenreName"), genre },
        { QStringLiteral("feedUrl"), feedUrl }, { QStringLiteral("artworkUrl600"), artworkUrl } };
}

// The outside world on the loopback interface: the seeded and the directory's shows' feeds and covers,
// the directory (a chart, search and lookup, also of the catalogue's shows), the web site's update
// manifest, "not found" until an offer is wanted so that the pages are shot without the update chip, and
// the model hub's manifests (whose files are not served, so nothing is downloaded).
class LocalSite : public QTcpServer
{
public:
    bool offering = false;
    QDateTime base;
    QString artwork;
    qint64 modelPackageBytes = -1;
    // The audio served at `speechPath`: spoken sentences, so that an on-device transcription of it
    // streams real lines.
    QByteArray speechPath;
    QByteArray speech;

    LocalSite()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    if (!request.contains("\r\n\r\n"))
                        return;
                    const QList<QByteArray> target = request.split(' ').value(1).split('?');
                    if (target.value(0) == "/audio/stalled.mp3") {
                        socket->write("HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Length: 1000000\r\n\r\n"
                            + QByteArray(400000, '\0'));
                        // Then a byte now and then: the download neither ends nor times out, and its
                        // progress, which the screens take at most every 0.1 s, comes to rest at 40%.
                        auto *trickle = new QTimer(socket);
                        connect(trickle, &QTimer::timeout, socket, [socket] { socket->write(QByteArray(1, '\0')); });
                        trickle->start(200);
                        return;
                    }
                    if (target.value(0) == "/v1/audio/transcriptions")
                        return; // a cloud transcription that is still running when the shot is taken
                    const auto [found, whole] = reply(target.value(0), QUrlQuery(QString::fromLatin1(target.value(1))));
                    // The player seeks in the audio with byte ranges ("Range: bytes=N-").
                    static const QRegularExpression range(
                        QStringLiteral("\\r\\nrange: *bytes=(\\d+)-"), QRegularExpression::CaseInsensitiveOption);
                    const QRegularExpressionMatch asked = range.match(QString::fromLatin1(request));
                    const qsizetype from = asked.hasMatch() ? asked.captured(1).toLongLong() : 0;
                    const bool partial = found && asked.hasMatch() && from < whole.size();
                    const QByteArray body = partial ? whole.mid(from) : whole;
                    socket->write((partial ? "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes "
                                              + QByteArray::number(from) + '-' + QByteArray::number(whole.size() - 1)
                                              + '/' + QByteArray::number(whole.size()) + "\r\n"
                                          : found ? QByteArray("HTTP/1.1 200 OK\r\n")
                                                  : QByteArray("HTTP/1.1 404 Not Found\r\n"))
                        + QByteArray("Accept-Ranges: bytes\r\nConnection: close\r\nContent-Length: ")
                        + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QUrl address() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(serverPort())); }
    QString at(const QString &path) const { return address().resolved(QUrl(path)).toString(); }

private:
    QJsonObject directoryShow(int i) const
    {
        const SeedShow &s = kDirectory[i];
        const QString id = QString::fromLatin1(s.id);
        return directoryRecord(kDirectoryIds + i, QString::fromUtf8(s.title), QString::fromUtf8(s.host),
            QString::fromUtf8(s.category), at(QStringLiteral("/feeds/") + id + QStringLiteral(".xml")),
            at(QStringLiteral("/art/") + id + QStringLiteral(".png")));
    }
    static QByteArray results(const QJsonArray &list)
    {
        return QJsonDocument(
            QJsonObject { { QStringLiteral("resultCount"), list.size() }, { QStringLiteral("results"), list } })
            .toJson(QJsonDocument::Compact);
    }
    QByteArray lookup(const QStringList &ids) const
    {
        QJsonArray list;
        for (const QString &text : ids) {
            const qint64 id = text.toLongLong();
            if (id >= kDirectoryIds && id < kDirectoryIds + qint64(std::size(kDirectory)))
                list.append(directoryShow(int(id - kDirectoryIds)));
            for (const CuratedCluster &cluster : CuratedCanon::ai().clusters)
                for (const CuratedShow &show : cluster.shows)
                    if (show.itunesId == id)
                        list.append(directoryRecord(id, show.title, show.host, QStringLiteral("Technology"),
                            show.feedUrl, at(QStringLiteral("/art/canon_%1.png").arg(id))));
        }
        return results(list);
    }

    std::pair<bool, QByteArray> reply(const QByteArray &path, const QUrlQuery &query) const
    {
        if (path.startsWith("/models/") && path.endsWith("/manifest.json") && modelPackageBytes >= 0)
            return { true,
                QJsonDocument(QJsonObject { { QStringLiteral("files"),
                                  QJsonArray { QJsonObject { { QStringLiteral("path"), QStringLiteral("package") },
                                      { QStringLiteral("size"), double(modelPackageBytes) } } } } })
                    .toJson(QJsonDocument::Compact) };
        if (path == "/v1/messages") // the provider's answer to a question about the seeded episode
            return { true,
                R"({"content":[{"type":"text","text":"{\"answer\":\"Keep a dated notebook of mistakes: they )"
                R"(come back in seasons, so the notebook shortens the loop between doing and knowing.\",)"
                R"(\"citations\":[{\"line\":2,\"t\":24},{\"line\":9,\"t\":108}]}"}]})" };
        if (path == "/version.json" && offering)
            return { true,
                "{\"version\":\"9.4.0\",\"downloadURL\":\"https://tuvo.example/download\","
                "\"releaseNotes\":\"Faster transcript search and a calmer player.\"}" };
        if (path.endsWith("/rss/toppodcasts/limit=24/json")) {
            QJsonArray entries;
            for (int i = 0; i < int(std::size(kDirectory)); ++i)
                entries.append(QJsonObject { { QStringLiteral("id"),
                    QJsonObject { { QStringLiteral("attributes"),
                        QJsonObject { { QStringLiteral("im:id"), QString::number(kDirectoryIds + i) } } } } } });
            return { true,
                QJsonDocument(
                    QJsonObject { { QStringLiteral("feed"), QJsonObject { { QStringLiteral("entry"), entries } } } })
                    .toJson(QJsonDocument::Compact) };
        }
        if (path == "/lookup")
            return { true, lookup(query.queryItemValue(QStringLiteral("id")).split(u',')) };
        if (path == "/search") {
            QJsonArray list;
            for (int i = 0; i < int(std::size(kDirectory)); ++i)
                list.append(directoryShow(i));
            return { true, results(list) };
        }
        if (!speechPath.isEmpty() && path == speechPath)
            return { true, speech };
        if (path.startsWith("/audio/")) {
            static const QByteArray audio = silentWav();
            return { true, audio };
        }
        for (int i = 0; i < int(std::size(kShows)); ++i)
            if (path == "/feeds/" + QByteArray(kShows[i].id) + ".xml")
                return { true, feed(kShows[i], i, base, address(), false) };
        for (int i = 0; i < int(std::size(kDirectory)); ++i)
            if (path == "/feeds/" + QByteArray(kDirectory[i].id) + ".xml")
                return { true, feed(kDirectory[i], i, base, address(), true) };
        // Covers by name: letters, digits and underscores only, so nothing outside the folder is read.
        static const QRegularExpression cover(QStringLiteral("^/art/([a-z0-9_]+)\\.png$"));
        const QRegularExpressionMatch match = cover.match(QString::fromLatin1(path));
        if (match.hasMatch()) {
            QFile file(QDir(artwork).filePath(match.captured(1) + QStringLiteral(".png")));
            if (file.open(QIODevice::ReadOnly))
                return { true, file.readAll() };
        }
        return { false, {} };
    }
};

// QML reports its problems as warnings: through the qml and js categories (console output, some engine
// messages), or in the default category with the .qml or .js file as the message's location or start.
bool isQmlProblem(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return false;
    const QLatin1StringView category(context.category ? context.category : "");
    if (category == QLatin1StringView("qml") || category == QLatin1StringView("js")
        || category.startsWith(QLatin1StringView("qt.qml")))
        return true;
    const QString file = QString::fromUtf8(context.file ? context.file : "");
    if (file.endsWith(QLatin1StringView(".qml")) || file.endsWith(QLatin1StringView(".js")))
        return true;
    static const QRegularExpression qmlLocation(QStringLiteral("^(qrc|file):\\S+\\.(qml|js)(:\\d+)"));
    return qmlLocation.match(message).hasMatch() || message.startsWith(QLatin1StringView("QQml"))
        || message.startsWith(QLatin1StringView("QML "));
}

int qmlProblems = 0;
QtMessageHandler printMessage = nullptr;

void countQmlProblems(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (isQmlProblem(type, context, message))
        ++qmlProblems;
    printMessage(type, context, message);
}

// What a shot waits for: a QML expression that gives true, run in the window's content, or, with `item`
// set, on any object of that name (the inner parts of a page are reached by their object names).
struct Ready
{
    QString expression;
    const char *item = nullptr;
};

// One step of the visit: what the pointer or the local site does first (`act`), QML run in the window's
// content, then what must hold before its picture is taken. A step without a picture prepares the next.
struct Step
{
    QString shot;
    QString run = {};
    QList<Ready> ready = {};
    std::function<void()> act = {};
    int height = 0; // a taller window, so that one picture holds the whole page
};

// How long one step may take to come ready on a slow or loaded machine before the run fails.
constexpr qint64 kStepLimitMs = 120'000;
constexpr int kPollMs = 50;

void forEachItem(QQuickItem *item, const std::function<void(QQuickItem *)> &visit)
{
    visit(item);
    for (QQuickItem *child : item->childItems())
        forEachItem(child, visit);
}

// Every item of the window and every other object beside them named `name`: popups and menus are
// objects beside the items, and delegates are items without an object parent.
QList<QObject *> objectsNamed(QQuickItem *root, const char *name)
{
    QList<QObject *> found;
    const QLatin1StringView wanted(name);
    forEachItem(root, [&](QQuickItem *item) {
        if (item->objectName() == wanted)
            found.append(item);
        for (QObject *object : item->findChildren<QObject *>(wanted, Qt::FindDirectChildrenOnly))
            if (!qobject_cast<QQuickItem *>(object))
                found.append(object);
    });
    return found;
}

// The expression on `scope`, quietly: one that cannot be evaluated yet (its page is still loading) is
// not ready, and its error becomes the reason.
bool evaluatesTrue(QObject *scope, const QString &expression, QString *why)
{
    QQmlContext *context = qmlContext(scope);
    if (!context)
        return false;
    QQmlExpression check(context, scope, expression);
    const QVariant value = check.evaluate();
    if (check.hasError()) {
        *why = check.error().description();
        return false;
    }
    return value.toBool();
}

void moveMouse(QQuickWindow *window, const QPointF &at)
{
    QMouseEvent move(QEvent::MouseMove, at, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QGuiApplication::sendEvent(window, &move);
}

// The pointer rests over the item named `name`, a fraction of its width from its left end, halfway down.
void hoverOver(QQuickWindow *window, const char *name, double fraction)
{
    for (QObject *object : objectsNamed(window->contentItem(), name))
        if (auto *item = qobject_cast<QQuickItem *>(object); item && item->isVisible()) {
            moveMouse(window, item->mapToScene(QPointF(item->width() * fraction, item->height() / 2)));
            return;
        }
}

// Runs the steps one after another, each as soon as what its picture needs holds: the window shown at
// the step's size, the page switch over, every cover on screen arrived and faded in, and the step's
// own conditions. A step that does not come ready within the limit ends the run with the reason.
class Visit : public QObject
{
public:
    Visit(QQuickWindow *window, QObject *content, const QString &out, QList<Step> steps)
        : m_window(window), m_content(content), m_out(out), m_steps(std::move(steps)), m_normal(window->size())
    {
        connect(&m_poll, &QTimer::timeout, this, &Visit::poll);
    }

    // Calls `done` with the exit code once every picture is taken, or at the first failure.
    void start(std::function<void(bool)> done)
    {
        m_done = std::move(done);
        begin();
        m_poll.start(kPollMs);
    }

private:
    const Step &step() const { return m_steps[m_next]; }

    void begin()
    {
        m_window->resize(step().height > 0 ? QSize(m_normal.width(), step().height) : m_normal);
        if (step().act)
            step().act();
        if (!step().run.isEmpty()) {
            QQmlExpression run(qmlContext(m_content), m_content, step().run);
            run.evaluate();
            if (run.hasError())
                qWarning("QML %s", qUtf8Printable(run.error().toString()));
        }
        m_waited.start();
    }

    // The first thing the step still waits for, or nothing once its picture can be taken.
    std::optional<QString> waitingFor()
    {
        const QSize size = step().height > 0 ? QSize(m_normal.width(), step().height) : m_normal;
        if (!m_window->isExposed() || m_window->size() != size)
            return QStringLiteral("the window shown at %1×%2").arg(size.width()).arg(size.height());
        QList<Ready> ready
            = { { QStringLiteral("shownIdentifier === viewIdentifier") }, { QStringLiteral("!busy"), "pageStack" } };
        ready += step().ready;
        for (const Ready &r : ready) {
            QString why;
            if (!holds(r, &why))
                return r.expression + (r.item ? QStringLiteral(" on %1").arg(QLatin1StringView(r.item)) : QString())
                    + (why.isEmpty() ? QString() : QStringLiteral(" (") + why + u')');
        }
        std::optional<QString> cover;
        forEachItem(m_window->contentItem(), [&](QQuickItem *item) {
            auto *image = qobject_cast<CachedImage *>(item);
            if (!cover && image && image->isVisible() && !image->source().isEmpty()
                && (!image->hasImage() || image->opacity() < 1))
                cover = QStringLiteral("the cover ") + image->source().toString();
        });
        return cover;
    }

    bool holds(const Ready &ready, QString *why)
    {
        if (!ready.item)
            return evaluatesTrue(m_content, ready.expression, why);
        const QList<QObject *> named = objectsNamed(m_window->contentItem(), ready.item);
        return std::any_of(
            named.begin(), named.end(), [&](QObject *object) { return evaluatesTrue(object, ready.expression, why); });
    }

    void poll()
    {
        const std::optional<QString> missing = waitingFor();
        if (missing) {
            if (!m_waited.hasExpired(kStepLimitMs))
                return;
            QString shot = step().shot;
            for (qsizetype i = m_next; shot.isEmpty() && i < m_steps.size(); ++i)
                shot = m_steps[i].shot;
            std::fprintf(stderr, "screenshots: the shot \"%s\" was not ready after %lld s: still waiting for %s\n",
                qUtf8Printable(shot), kStepLimitMs / 1000, qUtf8Printable(*missing));
            finish(false);
            return;
        }
        if (!step().shot.isEmpty()
            && !m_window->grabWindow().save(QDir(m_out).filePath(step().shot + QStringLiteral(".png")))) {
            std::fprintf(stderr, "screenshots: the shot \"%s\" could not be saved\n", qUtf8Printable(step().shot));
            finish(false);
            return;
        }
        if (++m_next == m_steps.size()) {
            finish(true);
            return;
        }
        begin();
    }

    void finish(bool ok)
    {
        m_poll.stop();
        m_done(ok);
    }

    QQuickWindow *m_window;
    QObject *m_content;
    QString m_out;
    QList<Step> m_steps;
    QSize m_normal;
    qsizetype m_next = 0;
    QTimer m_poll;
    QElapsedTimer m_waited;
    std::function<void(bool)> m_done;
};

} // namespace

int main(int argc, char *argv[])
{
    printMessage = qInstallMessageHandler(countQmlProblems);
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Tuvo"));
    QGuiApplication::setApplicationName(QStringLiteral("Tuvo"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: screenshots <output folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    LocalSite site;
    site.base = QDateTime::currentDateTimeUtc();
    site.base.setTime(QTime(site.base.time().hour(), 0));
    Hosts::current().website = site.address();
    Hosts::current().anthropic = site.address();
    Hosts::current().openai = site.address();
    Hosts::current().directory = site.address();
    // The default on-device model installed from Debian's package, for its "Downloaded" badge; the hub
    // then tells the others' size.
    const QString debianModels = Hosts::defaults().modelHub.toLocalFile();
    PocketSphinxBackend().downloadModel(LocalWhisperModels::id(LocalWhisperModel::Highest),
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
            .filePath(QStringLiteral("Tuvo/Orvane")),
        {}, CancelToken(), nullptr);
    site.modelPackageBytes = PocketSphinxBackend::folderPackageBytes(debianModels);
    Hosts::current().modelHub = site.address().resolved(QUrl(QStringLiteral("/models/")));

    const QString artwork = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                .filePath(QStringLiteral("artwork"));
    QDir().mkpath(artwork);
    // Minutes of speech for the episode transcribed on the device, so the shot catches it mid-way.
    const QString speechFile = QDir(artwork).filePath(QStringLiteral("speech.wav"));
    SpeechAudio::make(speechFile,
        { QStringLiteral("Every maker keeps a notebook of small failures."),
            QStringLiteral("The table was built from one old oak tree."),
            QStringLiteral("We talked about patience and about sharp tools.") },
        0.8, 240);
    if (QFile speech(speechFile); speech.open(QIODevice::ReadOnly))
        site.speech = speech.readAll();
    site.speechPath = audioPath(kShows[1], 3).toUtf8();
    site.artwork = artwork;
    if (!seed(artwork, site.address(), site.base))
        return 1;
    for (const SeedShow &s : kDirectory)
        writeArtwork(artwork, site.address(), QString::fromLatin1(s.id), QString::fromUtf8(s.title), s.art);
    int canonIndex = 0;
    for (const CuratedCluster &cluster : CuratedCanon::ai().clusters)
        for (const CuratedShow &show : cluster.shows)
            writeArtwork(artwork, site.address(), QStringLiteral("canon_%1").arg(show.itunesId), show.title,
                QColor::fromHsv((canonIndex++ * 47) % 360, 120, 110));

    TuvoApp tuvo;
    if (!tuvo.start())
        return 1;
    // A transcription in the background, for the task pill.
    TaskItem task;
    task.kind = TaskItem::Kind::TranscribeLocal;
    task.title = episodeTitle(kShows[2], 0);
    task.subtitle = QStringLiteral("Transcribing · 62%");
    task.progress = 0.62;
    task.status = TaskItem::Status::Running;
    task.episodeID = episodeId(site.address(), kShows[2], 0);
    TaskCenter::shared().add(task);

    QQuickWindow *window = tuvo.window();
    QObject *content = window->property("content").value<QObject *>();

    const QUrl here = site.address();
    const QMetaEnum kinds = QMetaEnum::fromType<AppView::Kind>();
    auto goTo = [&](AppView::Kind kind, const QString &text = {}) {
        return QStringLiteral("store.goTo(AppView.%1, \"%2\")").arg(QLatin1StringView(kinds.valueToKey(kind)), text);
    };
    const QString lookUp = QStringLiteral("(function (ids) { return ids.map(id => { const l = Qt.createQmlObject("
                                          "'import Tuvo; EpisodeLookup {}', environment); l.context = modelContext; "
                                          "l.episodeId = id; return l.episode; }); })");
    const QString analysed = episodeId(here, kShows[0], 0);
    const QString stalled = episodeId(here, kShows[0], 2);
    auto playing = [](int from) {
        return Ready { QStringLiteral("store.player.isPlaying && store.player.currentTime >= %1").arg(from) };
    };
    auto settingsCard = [](const char *card) {
        return QStringLiteral("Math.min(page.%1.y, page.scroll.flickable.contentHeight - page.scroll.height)")
            .arg(QLatin1StringView(card));
    };

    // Every page, then the update offer with a toast, then the update alert. The discovery pages and the
    // home page are shot taller, so one picture holds their sections.
    QList<Step> steps = {
        { QStringLiteral("listen-now"), goTo(AppView::ListenNow), {}, {}, 1540 },
        { QStringLiteral("browse"), goTo(AppView::Browse), { { QStringLiteral("page.chart.results.rowCount() > 0") } },
            {}, 2480 },
        // The chart's first show, previewed from the browse page.
        { QStringLiteral("preview"),
            QStringLiteral("page.open(page.chart.results.data(page.chart.results.index(0, 0), %1))")
                .arg(Qt::UserRole + 1),
            { { QStringLiteral("visible"), "previewEpisodes" } } },
        { QStringLiteral("library"), goTo(AppView::Library) },
        // The map with a concept selected, the timeline, and the drawer of a concept with a definition.
        { {}, goTo(AppView::Knowledge) },
        { QStringLiteral("knowledge"), QStringLiteral("page.selected = \"Perception\""),
            { { QStringLiteral("visible"), "galaxy" }, { QStringLiteral("visible"), "drawer" } } },
        { QStringLiteral("knowledge-timeline"), QStringLiteral("page.selected = \"\"; page.mode = \"timeline\""),
            { { QStringLiteral("visible"), "timeline" } } },
        { QStringLiteral("knowledge-drawer"), QStringLiteral("page.mode = \"galaxy\"; page.selected = \"Sleep\""),
            { { QStringLiteral("visible"), "galaxy" }, { QStringLiteral("visible"), "drawer" },
                { QStringLiteral("page.selectedConcept !== null && page.selectedConcept.name === \"Sleep\"") } } },
        // The settings page, then scrolled to its transcription card and to its about card.
        { QStringLiteral("settings"), goTo(AppView::Settings) },
        { QStringLiteral("settings-transcription"),
            QStringLiteral("page.scroll.flickable.contentY = ") + settingsCard("transcriptionCard"),
            { { QStringLiteral("page.scroll.flickable.contentY === ") + settingsCard("transcriptionCard") } } },
        { QStringLiteral("settings-about"),
            QStringLiteral("page.scroll.flickable.contentY = ") + settingsCard("aboutCard"),
            { { QStringLiteral("page.scroll.flickable.contentY === ") + settingsCard("aboutCard") } } },
        // On the show page, a transcription of the episode whose audio stalls, shot once 40% of it came.
        { QStringLiteral("show"),
            goTo(AppView::Show, showId(here, kShows[0]))
                + QStringLiteral("; transcribes.startTranscribe(page.show.episodes.find(e => e.id === \"%1\"), "
                                 "store.settings, modelContext, () => {}, () => {})")
                      .arg(stalled),
            { { QStringLiteral("visible && progress > 0.1"), "jobRing" } } },
        { QStringLiteral("episode"), goTo(AppView::Episode, stalled) },
        { QStringLiteral("search"), goTo(AppView::Search, QStringLiteral("craft")), {}, {}, 1640 },
        // The episode page: playing and followed, asked about, shared, and transcribing on the device.
        { QStringLiteral("episode-analysed"),
            goTo(AppView::Episode, analysed)
                + QStringLiteral(
                    "; const playing = %1([\"%2\"])[0]; playing.position = 30; store.startPlaying(playing)")
                      .arg(lookUp, analysed),
            { playing(30) } },
        { QStringLiteral("episode-ask"),
            QStringLiteral("const s = store.settings; s.anthropicKey = \"sk-shots\"; s.openaiKey = \"sk-shots\"; "
                           "s.transcribeEngine = \"openai\"; store.saveSettings(s); "
                           "page.aiTab = \"ask\"; store.insight(\"%1\").ask(\"What is the notebook for?\")")
                .arg(analysed),
            { { QStringLiteral("page.insight.askAnswer !== \"\"") } } },
        { QStringLiteral("episode-share"), QStringLiteral("page.openShareMenu()"),
            { { QStringLiteral("opened"), "shareMenu" } } },
        // The player stops first, so the dock's shot starts its episode afresh.
        { QStringLiteral("episode-transcribing"),
            QStringLiteral("store.player.teardown(); %1; const s = store.settings; s.transcribeEngine = \"local\"; "
                           "s.localWhisperPicked = true; s.localWhisperModel = \"%2\"; store.saveSettings(s); "
                           "page.startTranscribe()")
                .arg(goTo(AppView::Episode, episodeId(here, kShows[1], 3)),
                    LocalWhisperModels::id(LocalWhisperModel::Highest)),
            { { QStringLiteral("count >= 4"), "transcriptList" } } },
        // The dock playing an episode with chapters, the pointer over its seek bar; then its queue.
        { {},
            goTo(AppView::ListenNow)
                + QStringLiteral(
                    "; const playing = %1([\"%2\"])[0]; playing.position = 320; store.startPlaying(playing)")
                      .arg(lookUp, episodeId(here, kShows[0], 0)),
            { playing(320), { QStringLiteral("visible && width > 0"), "scrubber" } } },
        { QStringLiteral("dock"), {}, { { QStringLiteral("visible"), "hoverTooltip" } },
            [&] { hoverOver(window, "scrubber", 0.42); } },
        { QStringLiteral("queue"),
            QStringLiteral("%1([\"%2\", \"%3\", \"%4\", \"%5\"]).forEach(e => store.enqueue(e, \"manual\", true))")
                .arg(lookUp, episodeId(here, kShows[0], 1), episodeId(here, kShows[2], 0),
                    episodeId(here, kShows[1], 2), episodeId(here, kShows[3], 1)),
            { { QStringLiteral("queuePopover.opened"), "playerDock" }, { QStringLiteral("count > 0"), "queueList" } },
            [&] {
                moveMouse(window, QPointF(5, 5));
                for (QObject *dock : objectsNamed(window->contentItem(), "playerDock"))
                    QMetaObject::invokeMethod(dock->property("queuePopover").value<QObject *>(), "open");
            } },
        // The queue closes, and the site offers an update only from here on, so the pages before are shot
        // without the chip. The toast, which lasts three seconds, comes only once the chip is in place.
        { {}, goTo(AppView::ListenNow) + QStringLiteral("; updater.checkNow()"),
            { { QStringLiteral("updater.hasUpdate") }, { QStringLiteral("opacity === 1 && y === 14"), "updateChip" } },
            [&] {
                site.offering = true;
                for (QObject *dock : objectsNamed(window->contentItem(), "playerDock"))
                    QMetaObject::invokeMethod(dock->property("queuePopover").value<QObject *>(), "close");
            } },
        { QStringLiteral("update-offer"), QStringLiteral("store.toast(\"Subscribed to Slow Craft\")"),
            { { QStringLiteral("visible"), "toastText" } } },
        { QStringLiteral("update-alert"), QStringLiteral("showingUpdateAlert = true"),
            { { QStringLiteral("visible"), "updateMessage" } } },
    };
    Visit visit(window, content, out, steps);
    visit.start([&](bool ok) {
        if (qmlProblems > 0)
            std::fprintf(stderr, "screenshots: %d QML warning(s) or error(s) while visiting the pages\n", qmlProblems);
        app.exit(ok && qmlProblems == 0 ? 0 : 1);
    });
    return app.exec();
}
