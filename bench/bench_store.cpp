// The library at scale: 200 shows, 40,000 episodes and 2,000,000 transcript lines. Measures opening the
// store, one show's episodes newest first, and a transcript search with a limit of 50, with peak memory.
// The library file is generated once (about a minute) and kept under the build folder.
#include "BenchLibrary.h"
#include "ListModels/TranscriptSearchModel.h"
#include "Models/Episode.h"
#include "Models/TranscriptLineModel.h"
#include "Storage/ModelContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

void BM_OpenStore(benchmark::State &state)
{
    for (auto _ : state) {
        auto ctx = ModelContext::open(BenchLibrary::path());
        benchmark::DoNotOptimize(ctx.get());
    }
    BenchMemory::report(state);
}

void BM_ShowEpisodesNewestFirst(benchmark::State &state)
{
    // A fresh context every time, so each fetch materialises its 200 records.
    for (auto _ : state) {
        state.PauseTiming();
        auto ctx = ModelContext::open(BenchLibrary::path());
        state.ResumeTiming();
        const auto episodes = ctx->fetch<Episode>({ QStringLiteral("show = (SELECT pk FROM Show WHERE id = ?)"),
            { QStringLiteral("show_117") }, QStringLiteral("pubDate DESC") });
        if (episodes.size() != BenchLibrary::kEpisodesPerShow)
            state.SkipWithError("wrong episode count");
        state.PauseTiming();
        ctx.reset();
        state.ResumeTiming();
    }
    BenchMemory::report(state);
}

void BM_TranscriptSearch(benchmark::State &state)
{
    auto ctx = ModelContext::open(BenchLibrary::path());
    const QString word = QString::fromLatin1(state.range(0) ? BenchLibrary::kRareWord : "dipit");
    for (auto _ : state) {
        const auto lines = TranscriptSearchModel::search(ctx.get(), word, 50);
        if (lines.size() != 50)
            state.SkipWithError("wrong match count");
        benchmark::DoNotOptimize(lines.data());
    }
    BenchMemory::report(state);
}

BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowEpisodesNewestFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranscriptSearch)->Arg(1)->Arg(0)->ArgName("whole_word")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchLibrary::path();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
