#include "PageLibrary.h"

#include "Models/AppSettingsRecord.h"
#include "Models/Concept.h"
#include "Models/CuratedCanon.h"
#include "Models/Episode.h"
#include "Models/Highlight.h"
#include "Models/LocalWhisperModel.h"
#include "Models/QueueItem.h"
#include "Models/Show.h"
#include "Models/TranscriptLineModel.h"
#include "Platform/DataPaths.h"
#include "Platform/Hosts.h"
#include "SpeechAudio.h"
#include "Storage/ModelContext.h"
#include "Stores/AppView.h"
#include "Stores/ConceptLibrary.h"
#include "Stores/TaskCenter.h"
#include "Text/IDFactory.h"
#include "Transcription/WhisperBackend.h"
#include "WhisperTestModel.h"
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
#include <cstdio>
#include <functional>
#include <span>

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
    "I keep a notebook on the kitchen table, and every mistake goes into it with the date.",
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
QString seededShowId(const QUrl &site, const SeedShow &s)
{
    return QStringLiteral("show_") + IDFactory::djb2(feedUrl(site, s));
}
QString guid(const SeedShow &s, int e)
{
    return QString::fromLatin1(s.id) + QStringLiteral("-") + QString::number(e);
}
QString seededEpisodeId(const QUrl &site, const SeedShow &s, int e)
{
    return seededShowId(site, s) + QStringLiteral("_ep_") + IDFactory::djb2(guid(s, e));
}
// The first show has twenty episodes, for its page to show a long list; the others six.
int episodeCount(const SeedShow &s)
{
    return &s == &kShows[0] ? 20 : 6;
}
QString seededEpisodeTitle(const SeedShow &s, int e)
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
        xml += "<item><title>" + seededEpisodeTitle(s, e).toHtmlEscaped().toUtf8() + "</title><guid>"
            + guid(s, e).toUtf8() + "</guid><pubDate>"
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

bool seedStore(const QString &artFolder, const QUrl &site, const QDateTime &base, const QString &language)
{
    QString error;
    auto ctx = ModelContext::open(DataPaths::storeFile(), &error);
    if (!ctx) {
        std::fprintf(stderr, "screenshots: %s\n", qUtf8Printable(error));
        return false;
    }
    const QDateTime now = base;
    int showIndex = 0;
    for (const SeedShow &s : kShows) {
        auto *show = new Show(seededShowId(site, s), QString::fromUtf8(s.title), QString::fromUtf8(s.host),
            feedUrl(site, s),
            s.art.isValid()
                ? writeArtwork(artFolder, site, QString::fromLatin1(s.id), QString::fromUtf8(s.title), s.art)
                : QString(),
            QString::fromUtf8(s.host), QStringLiteral("A show about ") + QString::fromUtf8(s.category).toLower() + u'.',
            QString::fromUtf8(s.category), {}, now.addDays(-40 + showIndex));
        ctx->insert(show);
        for (int e = 0; e < episodeCount(s); ++e) {
            auto *ep = new Episode(seededEpisodeId(site, s, e), guid(s, e), seededEpisodeTitle(s, e),
                published(base, showIndex, e), 1800 + 600 * (e % 6), site.resolved(QUrl(audioPath(s, e))).toString(),
                episodeNotes(showIndex, e));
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
        auto *item = new QueueItem(seededEpisodeId(site, kShows[showAt], e), position, QStringLiteral("manual"),
            now.addSecs(-3600 + position));
        item->setEpisode(ctx->fetchById<Episode>(seededEpisodeId(site, kShows[showAt], e)));
        ctx->insert(item);
        position += 1000;
    }
    seedConcepts(ctx.get());
    ctx->insert(new AppSettingsRecord(QStringLiteral("userName"), QStringLiteral("Ada"), {}, {}));
    if (!language.isEmpty())
        ctx->insert(new AppSettingsRecord(QStringLiteral("appLanguage"), language, {}, {}));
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

} // namespace

// The outside world on the loopback interface: the seeded and the directory's shows' feeds and covers,
// the directory (a chart, search and lookup, also of the catalogue's shows), the web site's update
// manifest, "not found" until an offer is wanted so that the pages are shot without the update chip.
class LocalSite : public QTcpServer
{
public:
    bool offering = false;
    QDateTime base;
    QString artwork;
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
                            + QByteArray("ID3").leftJustified(400000, '\0'));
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
            static const QByteArray audio = SpeechAudio::silence(600);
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

PageLibrary::PageLibrary() : m_site(std::make_unique<LocalSite>())
{
}

PageLibrary::~PageLibrary() = default;

QUrl PageLibrary::site() const
{
    return m_site->address();
}

QString PageLibrary::showId(int show) const
{
    return seededShowId(site(), kShows[show]);
}

QString PageLibrary::episodeId(int show, int episode) const
{
    return seededEpisodeId(site(), kShows[show], episode);
}

QString PageLibrary::showTitle(int show) const
{
    return QString::fromUtf8(kShows[show].title);
}

QString PageLibrary::episodeTitle(int show, int episode) const
{
    return seededEpisodeTitle(kShows[show], episode);
}

void PageLibrary::prepare(const Page &page)
{
    if (page.offersUpdate)
        m_site->offering = true;
}

bool PageLibrary::seed(const QString &appLanguage)
{
    LocalSite &site = *m_site;
    site.base = QDateTime::currentDateTimeUtc();
    site.base.setTime(QTime(site.base.time().hour(), 0));
    Hosts::current().website = site.address();
    Hosts::current().anthropic = site.address();
    Hosts::current().openai = site.address();
    Hosts::current().directory = site.address();
    // The default on-device model on disk, for its "Downloaded" badge and the transcription shot: no real
    // weights can be had here, so a small model of Whisper's layout with random ones, whose words are noise.
    const QString highest = LocalWhisperModels::id(LocalWhisperModel::Highest);
    const QString modelFolder = WhisperBackend::folderFor(DataPaths::modelsFolder(), highest);
    QDir().mkpath(modelFolder);
    WhisperTestModel::write(WhisperBackend::modelFile(modelFolder, highest), WhisperTestModel::tiny());
    Hosts::current().modelHub = site.address();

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
    if (!seedStore(artwork, site.address(), site.base, appLanguage))
        return false;
    for (const SeedShow &s : kDirectory)
        writeArtwork(artwork, site.address(), QString::fromLatin1(s.id), QString::fromUtf8(s.title), s.art);
    int canonIndex = 0;
    for (const CuratedCluster &cluster : CuratedCanon::ai().clusters)
        for (const CuratedShow &show : cluster.shows)
            writeArtwork(artwork, site.address(), QStringLiteral("canon_%1").arg(show.itunesId), show.title,
                QColor::fromHsv((canonIndex++ * 47) % 360, 120, 110));
    return true;
}

void PageLibrary::addBackgroundTask() const
{
    TaskItem task;
    task.kind = TaskItem::Kind::TranscribeLocal;
    task.title = episodeTitle(2, 0);
    task.subtitle = QStringLiteral("Transcribing · 62%");
    task.progress = 0.62;
    task.status = TaskItem::Status::Running;
    task.episodeID = episodeId(2, 0);
    TaskCenter::shared().add(task);
}

QList<PageLibrary::Page> PageLibrary::pages() const
{
    // The window's minimum size.
    const QSize kSmallest(1080, 760);
    const QUrl here = site();
    const QMetaEnum kinds = QMetaEnum::fromType<AppView::Kind>();
    auto goTo = [&](AppView::Kind kind, const QString &text = {}) {
        return QStringLiteral("store.goTo(AppView.%1, \"%2\")").arg(QLatin1StringView(kinds.valueToKey(kind)), text);
    };
    const QString lookUp = QStringLiteral("(function (ids) { return ids.map(id => { const l = Qt.createQmlObject("
                                          "'import Tuvo; EpisodeLookup {}', environment); l.context = modelContext; "
                                          "l.episodeId = id; return l.episode; }); })");
    const QString analysed = seededEpisodeId(here, kShows[0], 0);
    const QString stalled = seededEpisodeId(here, kShows[0], 2);
    auto playing = [](int from) {
        return Condition { QStringLiteral("store.player.isPlaying && store.player.currentTime >= %1").arg(from) };
    };
    auto settingsCard = [](const char *card) {
        return QStringLiteral("Math.min(page.%1.y, page.scroll.flickable.contentHeight - page.scroll.height)")
            .arg(QLatin1StringView(card));
    };
    // Every object on the page named `name`: an item, or an object beside one (a menu). List properties are
    // walked by index: they are no iterables to the engine of Qt 6.4.
    const QString named = QStringLiteral(
        "(function (name) { const found = []; const visit = item => { if (item.objectName === name) found.push(item); "
        "for (let i = 0; i < item.resources.length; ++i) if (item.resources[i].objectName === name) "
        "found.push(item.resources[i]); for (let i = 0; i < item.children.length; ++i) visit(item.children[i]); }; "
        "visit(page); return found; })");
    // The transcript's row in the middle of its view (its first row while the view shows none, as above
    // its header), once the list has made it.
    const QString topLine = QStringLiteral(
        "(function () { const list = %1(\"transcriptList\")[0]; if (!list) return null; const at = "
        "list.indexAt(20, list.contentY + list.height / 2); return list.itemAtIndex(at >= 0 ? at : 0); "
        "})()")
                                .arg(named);
    QStringList others;
    for (const SeedShow &s : std::span(kShows).subspan(1))
        others.append(u'"' + seededShowId(here, s) + u'"');
    // Every page, then the update offer with a toast, then the update alert.
    return {
        { goTo(AppView::ListenNow), QStringLiteral("listen-now") },
        { goTo(AppView::Browse), QStringLiteral("browse"), {},
            { { QStringLiteral("page.chart.results.rowCount() > 0") } } },
        // The chart's first show, previewed from the browse page.
        { QStringLiteral("page.open(page.chart.results.data(page.chart.results.index(0, 0), %1))")
                .arg(Qt::UserRole + 1),
            QStringLiteral("preview"), QStringLiteral("page.chart && page.chart.results.rowCount() > 0"),
            { { QStringLiteral("visible"), "previewEpisodes" } } },
        { goTo(AppView::Library), QStringLiteral("library") },
        // The map with a concept selected, the timeline, and the drawer of a concept with a definition.
        { goTo(AppView::Knowledge), {} },
        { QStringLiteral("page.selected = \"Perception\""), QStringLiteral("knowledge"), {},
            { { QStringLiteral("visible"), "galaxy" }, { QStringLiteral("visible"), "drawer" } } },
        { QStringLiteral("page.selected = \"\"; page.mode = \"timeline\""), QStringLiteral("knowledge-timeline"), {},
            { { QStringLiteral("visible"), "timeline" } } },
        { QStringLiteral("page.mode = \"galaxy\"; page.selected = \"Sleep\""), QStringLiteral("knowledge-drawer"), {},
            { { QStringLiteral("visible"), "galaxy" }, { QStringLiteral("visible"), "drawer" },
                { QStringLiteral("page.selectedConcept !== null && page.selectedConcept.name === \"Sleep\"") } } },
        // The home, browse and knowledge pages in the smallest window.
        { goTo(AppView::ListenNow), QStringLiteral("listen-now-min"), {}, {}, kSmallest },
        { goTo(AppView::Browse), QStringLiteral("browse-min"), {},
            { { QStringLiteral("page.chart.results.rowCount() > 0") } }, kSmallest },
        { goTo(AppView::Knowledge), {}, {}, {}, kSmallest },
        { QStringLiteral("page.mode = \"timeline\""), QStringLiteral("knowledge-timeline-min"), {},
            { { QStringLiteral("visible"), "timeline" } }, kSmallest },
        // The settings page, then scrolled to its transcription card and to its about card.
        { goTo(AppView::Settings), QStringLiteral("settings") },
        { QStringLiteral("page.scroll.flickable.contentY = ") + settingsCard("transcriptionCard"),
            QStringLiteral("settings-transcription"), {},
            { { QStringLiteral("page.scroll.flickable.contentY === ") + settingsCard("transcriptionCard") } } },
        { QStringLiteral("page.scroll.flickable.contentY = ") + settingsCard("aboutCard"),
            QStringLiteral("settings-about"), {},
            { { QStringLiteral("page.scroll.flickable.contentY === ") + settingsCard("aboutCard") } } },
        // On the show page, a transcription of the episode whose audio stalls, shown once 40% of it came
        // (12% of the transcription).
        { goTo(AppView::Show, seededShowId(here, kShows[0]))
                + QStringLiteral("; transcribes.startTranscribe(page.show.episodes.find(e => e.id === \"%1\"))")
                      .arg(stalled),
            QStringLiteral("show"), {},
            { { QStringLiteral("visible && progress > 0.1"), "jobRing" },
                // The task pill's bar eases to the same 12%.
                { QStringLiteral("visible && width >= parent.width * 0.12 - 0.5"), "progressFill" } } },
        // Its episode page, once it shows that resting figure.
        { goTo(AppView::Episode, stalled), QStringLiteral("episode"), {},
            { { QStringLiteral("visible && parseInt(text) >= 12"), "transcriptionPercent" } } },
        { goTo(AppView::Search, QStringLiteral("kitchen")), QStringLiteral("search") },
        // The episode page: playing and followed, asked about, shared, and transcribing on the device.
        { goTo(AppView::Episode, analysed)
                + QStringLiteral(
                    "; const playing = %1([\"%2\"])[0]; playing.position = 30; store.startPlaying(playing)")
                      .arg(lookUp, analysed),
            QStringLiteral("episode-analysed"), {}, { playing(30) } },
        { QStringLiteral("const s = store.settings; s.anthropicKey = \"sk-shots\"; s.openaiKey = \"sk-shots\"; "
                         "s.transcribeEngine = \"openai\"; store.saveSettings(s); "
                         "page.aiTab = \"ask\"; store.insight(\"%1\").ask(\"What is the notebook for?\")")
                .arg(analysed),
            QStringLiteral("episode-ask"), {}, { { QStringLiteral("page.insight.askAnswer !== \"\"") } } },
        { QStringLiteral("page.openShareMenu()"), QStringLiteral("episode-share"), {},
            { { QStringLiteral("opened"), "shareMenu" } } },
        // The episode page's menus with their symbols, its highlights as wide as their quotes, and the
        // page in the smallest window (its end scrolled to above the dock), with the player paused so
        // the transcript holds still; then an episode heard through, on its page and in its show's list.
        { QStringLiteral("store.player.pause(); page.openShareMenu()"), QStringLiteral("episode-share-min"), {},
            { { QStringLiteral("opened"), "shareMenu" } }, kSmallest },
        { QStringLiteral("%1(\"shareMenu\")[0].close(); page.tab = \"transcript\"").arg(named), {} },
        { topLine + QStringLiteral(".openMenu()"), QStringLiteral("episode-line-menu"),
            topLine + QStringLiteral(" !== null"), { { QStringLiteral("opened"), "rowMenu" } } },
        { QStringLiteral("%1(\"rowMenu\").forEach(m => m.close())").arg(named), {}, {}, {}, kSmallest },
        { topLine + QStringLiteral(".openMenu()"), QStringLiteral("episode-line-menu-min"),
            topLine + QStringLiteral(" !== null"), { { QStringLiteral("opened"), "rowMenu" } }, kSmallest },
        { QStringLiteral("%1(\"rowMenu\").forEach(m => m.close()); page.tab = \"highlights\"").arg(named),
            QStringLiteral("episode-highlights"), {}, { { QStringLiteral("visible"), "highlightCard" } } },
        { QStringLiteral("page.tab = \"highlights\""), QStringLiteral("episode-highlights-min"), {},
            { { QStringLiteral("visible"), "highlightCard" } }, kSmallest },
        { QStringLiteral("page.tab = \"transcript\""), QStringLiteral("episode-min"), {},
            { { QStringLiteral("visible"), "transcriptList" }, { QStringLiteral("visible"), "playerDock" } },
            kSmallest },
        { QStringLiteral("page.scroll.contentY = page.scroll.contentHeight - page.scroll.height"),
            QStringLiteral("episode-min-end"), {},
            { { QStringLiteral("page.scroll.contentY > 0 && page.scroll.contentY === page.scroll.contentHeight "
                               "- page.scroll.height") } },
            kSmallest },
        { goTo(AppView::Episode, seededEpisodeId(here, kShows[0], 4)), QStringLiteral("episode-played"), {},
            { { QStringLiteral("page.episode !== null && page.episode.playedThrough") } } },
        { goTo(AppView::Episode, seededEpisodeId(here, kShows[0], 4)), QStringLiteral("episode-played-min"), {}, {},
            kSmallest },
        { goTo(AppView::Show, seededShowId(here, kShows[0])), QStringLiteral("show-min"), {},
            { { QStringLiteral("visible"), "playedMark" } }, kSmallest },
        // The player stops first, so the dock's shot starts its episode afresh.
        { QStringLiteral("store.player.teardown(); %1; const s = store.settings; s.transcribeEngine = \"local\"; "
                         "s.localWhisperPicked = true; s.localWhisperModel = \"%2\"; store.saveSettings(s); "
                         "page.startTranscribe()")
                .arg(goTo(AppView::Episode, seededEpisodeId(here, kShows[1], 3)),
                    LocalWhisperModels::id(LocalWhisperModel::Highest)),
            // The model says three lines in each 30-second window: the shot is taken once the first has come.
            QStringLiteral("episode-transcribing"), {},
            { { QStringLiteral("visible && count >= 3"), "transcriptList" } } },
        // The dock playing an episode with chapters; its shot is taken with the pointer over its seek bar
        // (the screenshots move it there), then its queue of five.
        { goTo(AppView::ListenNow)
                + QStringLiteral(
                    "; const playing = %1([\"%2\"])[0]; playing.position = 320; store.startPlaying(playing)")
                      .arg(lookUp, seededEpisodeId(here, kShows[0], 0)),
            // Played on from 320 s: its audio has opened and told its length.
            {}, {}, { playing(321), { QStringLiteral("visible && width > 0"), "scrubber" } } },
        // Nothing to run (it only reads): the pointer does it.
        { QStringLiteral("store.player.isPlaying"), QStringLiteral("dock"), {},
            { { QStringLiteral("visible"), "hoverTooltip" } } },
        // Its queue of five: that episode at the head (played again, as it may have ended meanwhile, so that
        // the dock is there), the seeded four after it, opened from its button as the keyboard opens it.
        { goTo(AppView::ListenNow)
                + QStringLiteral(
                    "; const playing = %1([\"%2\"])[0]; playing.position = 320; store.startPlaying(playing); "
                    "dock.queueButton.forceActiveFocus(Qt.TabFocusReason); dock.queueButton.clicked()")
                      .arg(lookUp, seededEpisodeId(here, kShows[0], 0)),
            QStringLiteral("queue"), {},
            { { QStringLiteral("visible"), "playerDock" }, { QStringLiteral("queuePopover.opened"), "playerDock" },
                { QStringLiteral("count === 5"), "queueList" } } },
        // The home page of a library of one show, as after a first subscription.
        { QStringLiteral("[%1].forEach(id => { const l = Qt.createQmlObject('import Tuvo; ShowLookup {}', "
                         "environment); l.context = modelContext; l.showId = id; modelContext.remove(l.show); "
                         "}); modelContext.save()")
                .arg(others.join(u',')),
            QStringLiteral("listen-now-first-show"), {},
            { { QStringLiteral("!queuePopover.visible"), "playerDock" } } },
        // The toast, which lasts three seconds, comes once the check has answered, with the offer when the
        // site makes one, so both are on screen together. Run again once the offer is there, it toasts at once.
        { goTo(AppView::ListenNow)
                + QStringLiteral(
                    "; const toast = () => { if (updater.isChecking) return; "
                    "updater.isCheckingChanged.disconnect(toast); store.toast(\"Subscribed to Slow Craft\"); "
                    "}; if (updater.hasUpdate) toast(); else { updater.isCheckingChanged.connect(toast); "
                    "updater.checkNow(); }"),
            QStringLiteral("update-offer"), {},
            { { QStringLiteral("updater.hasUpdate") }, { QStringLiteral("opacity === 1 && y === 14"), "updateChip" },
                { QStringLiteral("visible"), "toastText" } },
            {}, true },
        { QStringLiteral("showingUpdateAlert = true"), QStringLiteral("update-alert"), {},
            { { QStringLiteral("visible"), "updateMessage" } } },
    };
}
