// The second visit of a page of 60 covers, served by a loopback server on its own thread as cacheable
// JPEGs (600 x 600, max-age one day). Each benchmark is one visit: all 60 fetched at once through the
// shared session's kind of cache and, where the covers are not decoded yet, decoded into thumbnails.
// Counters per visit: requests that reached the server and look-ups in the disk level.
//
//   decoded-in-memory     the decoded covers are still held: no fetch at all
//   url-cache-memory      decoded covers dropped, the URL cache's memory level still holds the bodies
//   url-cache-disk        a new run: the URL cache's memory level is empty, its disk level holds them
//   disk-cache-only       the same run with a disk cache and no memory level above it
//   no-cache              nothing kept: every cover from the server
#include "Artwork/ImageMemoryCache.h"
#include "CountingDiskCache.h"
#include "LoopbackServer.h"
#include "Platform/UrlCache.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QImageWriter>
#include <QLinearGradient>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCovers = 60;

QByteArray cover(int i)
{
    QImage image(600, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 600, 600);
    gradient.setColorAt(0, QColor::fromHsv((i * 37) % 360, 160, 200));
    gradient.setColorAt(1, QColor::fromHsv((i * 37 + 120) % 360, 200, 90));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::NoPen);
    for (int c = 0; c < 12; ++c) {
        painter.setBrush(QColor::fromHsv((i * 11 + c * 29) % 360, 120, 240, 140));
        painter.drawEllipse(QPoint((c * 97 + i * 13) % 600, (c * 53 + i * 31) % 600), 40 + c * 6, 40 + c * 6);
    }
    painter.setBrush(Qt::white);
    for (int b = 0; b <= i % 8; ++b)
        painter.drawRect(60 + b * 60, 480, 40, 60);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(85);
    writer.write(image);
    return bytes;
}

struct Page
{
    Page() : server(true)
    {
        for (int i = 0; i < kCovers; ++i) {
            const QByteArray bytes = cover(i);
            coverBytes += bytes.size();
            ScriptedReply reply = ScriptedReply::text(bytes, "image/jpeg");
            reply.headers.append({ QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("max-age=86400") });
            const QString path = QStringLiteral("/art/%1.jpg").arg(i);
            server.route(path, reply);
            urls.append(server.url(path));
        }
    }

    // Fetches every cover at once, as a page coming on screen does; with `images`, each body becomes a
    // thumbnail there, and covers already there are not fetched.
    void visit(QNetworkAccessManager &manager, ImageMemoryCache *images)
    {
        QEventLoop loop;
        int open = 0;
        for (const QUrl &url : std::as_const(urls)) {
            if (images && images->image(url))
                continue;
            QNetworkReply *reply = manager.get(QNetworkRequest(url));
            ++open;
            QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply, url] {
                const QByteArray body = reply->readAll();
                reply->deleteLater();
                if (images) {
                    if (const auto decoded = ImageMemoryCache::decode(body))
                        images->insert(url, decoded->image, decoded->cost);
                }
                if (--open == 0)
                    loop.quit();
            });
        }
        if (open > 0)
            loop.exec();
    }

    LoopbackServer server;
    QList<QUrl> urls;
    qint64 coverBytes = 0;
};

Page *page = nullptr;

// A session with a cache installed the way the program does, counting the disk level's look-ups.
struct Session
{
    enum Kind { UrlCacheLevels, DiskOnly, None };

    Session(Kind kind, const QString &folder)
    {
        if (kind == None)
            return;
        disk = new CountingDiskCache(folder);
        if (kind == DiskOnly)
            manager.setCache(disk);
        else
            (new UrlCache(disk))->install(&manager);
    }
    int diskReads() const { return disk ? disk->reads : 0; }

    QNetworkAccessManager manager;
    CountingDiskCache *disk = nullptr;
};

void report(benchmark::State &state, int requests, int diskReads)
{
    const double visits = double(state.iterations());
    state.counters["requests"] = benchmark::Counter(requests / visits);
    state.counters["diskReads"] = benchmark::Counter(diskReads / visits);
    state.counters["coverKiB"] = benchmark::Counter(double(page->coverBytes) / kCovers / 1024);
}

// One visit per iteration; `fresh` builds what the visit starts from, outside the timing. With the
// argument 1 the visit decodes the covers too, with 0 it only fetches them.
template<typename Fresh> void run(benchmark::State &state, Fresh fresh)
{
    const bool decode = state.range(0) == 1;
    int requests = 0;
    int diskReads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto [session, images] = fresh();
        const int requestsBefore = page->server.requestCount();
        const int readsBefore = session->diskReads();
        state.ResumeTiming();
        page->visit(session->manager, decode ? images.get() : nullptr);
        state.PauseTiming();
        requests += page->server.requestCount() - requestsBefore;
        diskReads += session->diskReads() - readsBefore;
        state.ResumeTiming();
    }
    report(state, requests, diskReads);
}

using Start = std::pair<Session *, std::unique_ptr<ImageMemoryCache>>;

void decodedInMemory(benchmark::State &state)
{
    QTemporaryDir folder;
    Session session(Session::UrlCacheLevels, folder.path());
    ImageMemoryCache images;
    page->visit(session.manager, &images);
    const int requests = page->server.requestCount();
    const int reads = session.diskReads();
    for (auto _ : state)
        page->visit(session.manager, &images);
    report(state, page->server.requestCount() - requests, session.diskReads() - reads);
}

// The visit repeats in the run that first fetched the covers.
void sameRun(benchmark::State &state, Session::Kind kind)
{
    QTemporaryDir folder;
    Session session(kind, folder.path());
    page->visit(session.manager, nullptr);
    run(state, [&] { return Start(&session, std::make_unique<ImageMemoryCache>()); });
}

// The covers were fetched in an earlier run; each visit is the first of a new one.
void newRun(benchmark::State &state)
{
    QTemporaryDir folder;
    {
        Session first(Session::UrlCacheLevels, folder.path());
        page->visit(first.manager, nullptr);
    }
    std::unique_ptr<Session> current;
    run(state, [&] {
        current = std::make_unique<Session>(Session::UrlCacheLevels, folder.path());
        return Start(current.get(), std::make_unique<ImageMemoryCache>());
    });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Page shared;
    page = &shared;
    benchmark::RegisterBenchmark("decoded-in-memory", &decodedInMemory)->Unit(benchmark::kMicrosecond);
    const auto variants
        = [](benchmark::internal::Benchmark *b) { b->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0); };
    variants(benchmark::RegisterBenchmark("url-cache-memory", &sameRun, Session::UrlCacheLevels));
    variants(benchmark::RegisterBenchmark("url-cache-disk", &newRun));
    variants(benchmark::RegisterBenchmark("disk-cache-only", &sameRun, Session::DiskOnly));
    variants(benchmark::RegisterBenchmark("no-cache", &sameRun, Session::None));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
