// Seeds a small library into the store of the current XDG folders, starts the real window and saves one
// PNG of every page into the folder given as the only argument. Run it through scripts/screenshots,
// which gives it throwaway folders and a virtual display.

#include "Models/AppSettingsRecord.h"
#include "Models/Concept.h"
#include "Models/Episode.h"
#include "Models/Highlight.h"
#include "Models/Show.h"
#include "Models/TranscriptLineModel.h"
#include "Platform/Hosts.h"
#include "Storage/ModelContext.h"
#include "app/TuvoApp.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>
#include <cstdio>
#include <functional>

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

const char *kLines[] = {
    "Welcome back. Today we talk about attention and how it shapes the work we make.",
    "Most of what we call focus is really a decision about what to ignore.",
    "I keep a notebook by the bench, and every mistake goes into it with the date.",
    "The interesting part is that the mistakes repeat in seasons, not in days.",
    "When the light changes in autumn I make the same three errors every year.",
    "So the practice is less about skill and more about noticing the pattern.",
    "Let's take a question from a listener about deliberate practice.",
    "She asks whether ten thousand hours still holds. I think the number misleads.",
    "What matters is feedback that arrives quickly enough to change the next attempt.",
    "That's where the notebook helps: it shortens the loop between doing and knowing.",
};

QString writeArtwork(const QString &folder, const SeedShow &show)
{
    QImage image(512, 512, QImage::Format_RGB32);
    image.fill(show.art);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(show.art.lighter(150));
    p.drawEllipse(QPointF(360, 170), 120, 120);
    p.setBrush(show.art.darker(140));
    p.drawRect(0, 380, 512, 132);
    p.setPen(QColor(255, 255, 255, 230));
    QFont font(QStringLiteral("Noto Serif"));
    font.setPixelSize(64);
    font.setItalic(true);
    p.setFont(font);
    p.drawText(QRect(40, 392, 440, 100), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(show.title));
    p.end();
    const QString path = QDir(folder).filePath(QString::fromLatin1(show.id) + QStringLiteral(".png"));
    image.save(path);
    return QUrl::fromLocalFile(path).toString();
}

bool seed(const QString &artFolder)
{
    QString error;
    auto ctx = ModelContext::open(ModelContext::defaultStorePath(), &error);
    if (!ctx) {
        std::fprintf(stderr, "screenshots: %s\n", qUtf8Printable(error));
        return false;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int showIndex = 0;
    for (const SeedShow &s : kShows) {
        const QString id = QString::fromLatin1(s.id);
        auto *show = new Show(id, QString::fromUtf8(s.title), QString::fromUtf8(s.host),
            QStringLiteral("https://feeds.example.invalid/") + id, s.art.isValid() ? writeArtwork(artFolder, s) : QString(),
            QString::fromUtf8(s.host), QStringLiteral("A show about ") + QString::fromUtf8(s.category).toLower() + u'.',
            QString::fromUtf8(s.category), {}, now.addDays(-40 + showIndex));
        ctx->insert(show);
        for (int e = 0; e < 6; ++e) {
            const QString epId = id + QStringLiteral("_ep_") + QString::number(e);
            auto *ep = new Episode(epId, epId, QStringLiteral("%1 — part %2").arg(QString::fromUtf8(s.title)).arg(6 - e),
                now.addDays(-(showIndex * 3 + e * 7)), 1800 + 600 * e,
                QStringLiteral("https://audio.example.invalid/%1.mp3").arg(epId),
                QStringLiteral("<p>Notes on attention, practice and the small habits behind good work.</p>"));
            ep->setShow(show);
            ep->setPlayed(e == 1 ? 0.35 : (e == 4 ? 1.0 : 0.0));
            ctx->insert(ep);
            if (e == 0 && showIndex < 2) {
                ep->setTranscribed(true);
                ep->setTranscribedAt(now.addDays(-1));
                ep->setAiSummary(QStringLiteral("A conversation about attention as a choice of what to ignore, and about "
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
                auto *hl = new Highlight(QStringLiteral("hl_") + QUuid::createUuid().toString(QUuid::WithoutBraces),
                    12, QString::fromUtf8(kLines[1]), {}, now.addDays(-showIndex));
                hl->setEpisode(ep);
                ctx->insert(hl);
            }
        }
        ++showIndex;
    }
    const QStringList ids = { QStringLiteral("show_slowcraft_ep_0"), QStringLiteral("show_deepfield_ep_0") };
    ctx->insert(new Concept(QStringLiteral("Attention"), QStringLiteral("Mind"), 2, ids, now.addDays(-3)));
    ctx->insert(new Concept(QStringLiteral("Deliberate practice"), QStringLiteral("Craft"), 2, ids, now.addDays(-3)));
    ctx->insert(new Concept(QStringLiteral("Feedback loop"), QStringLiteral("Mind"), 2, ids, now.addDays(-2)));
    ctx->insert(new AppSettingsRecord(QStringLiteral("userName"), QStringLiteral("Ada"), {}, {}));
    if (!ctx->save(&error)) {
        std::fprintf(stderr, "screenshots: %s\n", qUtf8Printable(error));
        return false;
    }
    return true;
}

// Pages in the store's destination order: kind, text, file name.
struct Visit
{
    int kind;
    const char *text;
    const char *file;
};
const Visit kVisits[] = {
    { 0, "", "listen-now" }, { 1, "", "browse" }, { 2, "", "library" }, { 3, "", "knowledge" },
    { 4, "", "settings" }, { 5, "show_slowcraft", "show" }, { 6, "show_slowcraft_ep_0", "episode" },
    { 7, "notebook", "search" },
};

// Stands in for the web site's update manifest on the loopback interface: "not found" until an offer is
// wanted, so the pages are shot without the update chip and the last two shots show the chip and alert.
class ManifestServer : public QTcpServer
{
public:
    bool offering = false;

    ManifestServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    const QByteArray body = offering
                        ? QByteArray("{\"version\":\"9.4.0\",\"downloadURL\":\"https://tuvo.example/download\","
                                     "\"releaseNotes\":\"Faster transcript search and a calmer player.\"}")
                        : QByteArray();
                    socket->write((offering ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
                        + QByteArray("Content-Type: application/json\r\nConnection: close\r\nContent-Length: ")
                        + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QUrl address() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(serverPort())); }
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Tuvo"));
    QGuiApplication::setApplicationName(QStringLiteral("Tuvo"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: screenshots <output folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    const QString artwork =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("artwork"));
    QDir().mkpath(artwork);
    if (!seed(artwork))
        return 1;

    ManifestServer manifest;
    Hosts::current().website = manifest.address();
    const QUrl nowhere(QStringLiteral("http://127.0.0.1:9"));
    Hosts::current().directory = nowhere;
    Hosts::current().modelHub = nowhere;

    TuvoApp tuvo;
    if (!tuvo.start())
        return 1;
    QQuickWindow *window = tuvo.window();
    QObject *content = window->property("content").value<QObject *>();

    auto run = [&](const QString &expression) {
        QQmlExpression(qmlContext(content), content, expression).evaluate();
    };
    auto shoot = [&](const QString &name) {
        return window->grabWindow().save(QDir(out).filePath(name + QStringLiteral(".png")));
    };

    // Every page, then the update offer with a toast, then the update alert.
    QList<std::pair<QString, QString>> steps; // expression to run, then the shot to take once it settled
    for (const Visit &v : kVisits)
        steps.append({ QStringLiteral("store ? store.goTo(%1, \"%2\") : undefined").arg(v.kind).arg(QString::fromLatin1(v.text)),
            QString::fromLatin1(v.file) });
    steps.append({ QStringLiteral("store ? store.goTo(0, \"\") : undefined; updater.checkNow(); "
                                  "store ? store.toast(\"Subscribed to Slow Craft\") : undefined"),
        QStringLiteral("update-offer") });
    steps.append({ QStringLiteral("showingUpdateAlert = true"), QStringLiteral("update-alert") });

    int next = 0;
    int failures = 0;
    std::function<void()> step = [&] {
        if (next > 0 && !shoot(steps[next - 1].second))
            ++failures;
        if (next == steps.size()) {
            app.exit(failures == 0 ? 0 : 1);
            return;
        }
        if (steps[next].second == QStringLiteral("update-offer"))
            manifest.offering = true;
        run(steps[next++].first);
        QTimer::singleShot(1500, step);
    };
    QTimer::singleShot(4000, step);
    return app.exec();
}
