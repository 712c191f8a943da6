// Feed parsing speed against a bare expat scan of the same bytes (the floor), and peak memory.
//
//   bench_feed --feed=<file> [--feed=<file> ...] [benchmark flags]   speed, one benchmark pair per file
//   bench_feed --peak-memory=<file>                                 peak resident bytes of reading + parsing
//   bench_feed --pathological                                       hostile and broken feeds against their limits
//
// bench/feed_bench.py generates the item-heavy and text-heavy feeds and compares with podcastparser.
#include "Feeds/RSSService.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <expat.h>
#include <fstream>
#include <string>
#include <vector>

namespace {

QByteArray readAll(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_feed: cannot read %s\n", path.c_str());
        std::exit(2);
    }
    return file.read(file.size()); // readAll() would grow its buffer past the file's size
}

void expatScan(const QByteArray &document, benchmark::State &state)
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetElementHandler(
        parser, [](void *, const XML_Char *, const XML_Char **) {}, [](void *, const XML_Char *) {});
    XML_SetCharacterDataHandler(parser, [](void *, const XML_Char *, int) {});
    // In the same pieces as the reader, so the floor does not pay for expat copying the whole document.
    constexpr qsizetype kPiece = 256 * 1024;
    for (qsizetype at = 0; at < document.size(); at += kPiece) {
        const qsizetype length = qMin(kPiece, document.size() - at);
        if (XML_Parse(parser, document.constData() + at, int(length), at + length == document.size())
            != XML_STATUS_OK) {
            state.SkipWithError("expat could not read the feed");
            break;
        }
    }
    XML_ParserFree(parser);
}

void report(benchmark::State &state, qsizetype bytes, qsizetype items)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.SetItemsProcessed(int64_t(state.iterations()) * items);
    state.counters["items"] = double(items);
}

// Resident-set figures of this process in bytes, from /proc/self/status ("VmRSS", "VmHWM").
long long statusBytes(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stoll(line.substr(prefix.size())) * 1024;
    return -1;
}

int peakMemory(const std::string &path)
{
    // Resetting the high-water mark makes VmHWM the peak of what follows alone.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long long before = statusBytes("VmRSS");
    const QByteArray document = readAll(path);
    const auto feed = RSSService::parse(document).feed;
    const long long peak = statusBytes("VmHWM");
    if (!feed)
        return 1;
    std::printf("{\"file\": \"%s\", \"bytes\": %lld, \"items\": %lld, \"peakBytes\": %lld}\n", path.c_str(),
        (long long)document.size(), (long long)feed->episodes.size(), peak - before);
    return 0;
}

QByteArray channel(const QByteArray &inside)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss><channel><title>Hostile</title>" + inside
        + "</channel></rss>";
}

QByteArray item(const QByteArray &description)
{
    return "<item><title>T</title><enclosure url=\"https://x.example/a.mp3\"/><description>" + description
        + "</description></item>";
}

struct Pathological
{
    const char *name;
    QByteArray document;
    double limitMs;
    bool readable; // whether a feed comes out of it
};

// Feeds that once tied up a worker for minutes, or could: each must be read (or refused) within its limit.
std::vector<Pathological> pathologicalFeeds()
{
    std::vector<Pathological> feeds;
    // Escaped "<" without any ">": the tag scan once ran to the end of the text for each of them.
    feeds.push_back(
        { "unclosed-lt-4MB", channel(item(QByteArray("a &lt; b ").repeated((512 << 10) / 9)).repeated(8)), 500, true });
    feeds.push_back(
        { "huge-text-64MB", channel(item(QByteArray("words and more words ").repeated((64 << 20) / 21))), 2000, true });
    feeds.push_back({ "deep-nesting-100k",
        channel(item(QByteArray("<b>").repeated(100'000) + "x" + QByteArray("</b>").repeated(100'000))), 500, true });
    feeds.push_back({ "million-items", channel(QByteArray("<item><enclosure url=\"u\"/></item>").repeated(1'000'000)),
        3000, true });
    QByteArray laughs = "<!DOCTYPE rss [<!ENTITY l0 \"ha\">";
    for (int i = 1; i < 12; ++i)
        laughs += "<!ENTITY l" + QByteArray::number(i) + " \""
            + QByteArray("&l" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    feeds.push_back({ "billion-laughs", laughs + "]><rss><channel><title>&l11;</title></channel></rss>", 500, false });
    feeds.push_back({ "invalid-utf8-8MB",
        channel(item(QByteArray("caf\xe9 \xff\xfe ").repeated(4 << 20 >> 4)).repeated(4)), 1000, true });
    feeds.push_back({ "undefined-gbk-3MB",
        "<?xml version=\"1.0\" encoding=\"GBK\"?>"
            + channel(item(QByteArray("\xd6\xd0 \x81! ").repeated(4 << 20 >> 3))).mid(38),
        1500, true });
    return feeds;
}

int pathological()
{
    int over = 0;
    for (const Pathological &feed : pathologicalFeeds()) {
        double best = 1e300;
        bool readable = false;
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer timer;
            timer.start();
            const auto parsed = RSSService::parse(feed.document).feed;
            best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
            readable = parsed.has_value();
        }
        const bool ok = best <= feed.limitMs && readable == feed.readable;
        over += ok ? 0 : 1;
        std::printf("%-20s %9.1f MB %9.1f ms  limit %6.0f ms  %s%s\n", feed.name, feed.document.size() / 1e6, best,
            feed.limitMs, readable ? "read" : "refused", ok ? "" : "  OVER");
    }
    return over == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<char *> rest { argv[0] };
    std::vector<std::string> feeds;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--peak-memory=", 0) == 0)
            return peakMemory(arg.substr(14));
        if (arg == "--pathological")
            return pathological();
        if (arg.rfind("--feed=", 0) == 0)
            feeds.push_back(arg.substr(7));
        else
            rest.push_back(argv[i]);
    }
    if (feeds.empty()) {
        std::fprintf(stderr, "usage: bench_feed --feed=<file> ... [benchmark flags] | --peak-memory=<file>\n");
        return 2;
    }

    std::vector<QByteArray> documents;
    documents.reserve(feeds.size());
    for (const std::string &path : feeds) {
        documents.push_back(readAll(path));
        const QByteArray &document = documents.back();
        const auto parsed = RSSService::parse(document).feed;
        if (!parsed) {
            std::fprintf(stderr, "bench_feed: %s is not a feed\n", path.c_str());
            return 2;
        }
        const qsizetype items = parsed->episodes.size();
        const std::string name = QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString();
        benchmark::RegisterBenchmark(("parse/" + name).c_str(),
            [&document, items](benchmark::State &state) {
                for (auto _ : state) {
                    auto feed = RSSService::parse(document).feed;
                    benchmark::DoNotOptimize(feed);
                    // Freeing tens of thousands of episodes is not part of reading them.
                    state.PauseTiming();
                    feed.reset();
                    state.ResumeTiming();
                }
                report(state, document.size(), items);
            })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
        benchmark::RegisterBenchmark(("expat-scan/" + name).c_str(),
            [&document, items](benchmark::State &state) {
                for (auto _ : state)
                    expatScan(document, state);
                report(state, document.size(), items);
            })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    }

    int benchArgc = int(rest.size());
    benchmark::Initialize(&benchArgc, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
