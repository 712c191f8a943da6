// The long texts of the AI and export paths at their caps: a three-hour transcript of 4,000 lines whose
// prompt text fills the 150,000-character cap, built through `analyze` (worker thread, grapheme counts)
// with a scripted exchange, and the same transcript as a Markdown and a SubRip file.
#include "AI/AIService.h"
#include "Sharing/ShareExport.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLines = 4000;

// Mixed scripts, so the grapheme count cannot take the ASCII road every time.
QString lineText(int i)
{
    return i % 3 == 0 ? QStringLiteral("We talked about café culture — déjà vu and 注意力 in line %1.").arg(i)
                      : QStringLiteral("A plain line of conversation about reading slowly, number %1.").arg(i);
}

class InstantExchange : public AIExchange
{
public:
    QFuture<AIResult<QString>> call(const AIClientConfig &, const QString &, const QString &user, int, bool) override
    {
        benchmark::DoNotOptimize(user.size());
        return QtFuture::makeReadyFuture(AIResult<QString>(QStringLiteral("{}")));
    }
};

void BM_AnalyzePrompt(benchmark::State &state)
{
    QList<TimedLine> transcript;
    for (int i = 0; i < kLines; ++i)
        transcript.append({ i, i * 2.7, lineText(i), {} });
    AIClientConfig config;
    config.apiKey = QStringLiteral("k");
    config.model = QStringLiteral("m");
    InstantExchange exchange;
    for (auto _ : state) {
        auto future = AIService::analyze(transcript, QStringLiteral("E"), QStringLiteral("S"), config, exchange);
        future.waitForFinished();
        benchmark::DoNotOptimize(future.result().ok());
    }
}

void BM_ExportTranscript(benchmark::State &state)
{
    const auto format = static_cast<ShareExport::TranscriptFormat>(state.range(0));
    ShareExport::Snapshot episode;
    episode.title = QStringLiteral("A long episode");
    QList<TimedLine> lines;
    for (int i = 0; i < kLines; ++i)
        lines.append({ i, i * 2.7, lineText(i), {} });
    for (auto _ : state)
        benchmark::DoNotOptimize(ShareExport::exportText(format, episode, lines).size());
}

BENCHMARK(BM_AnalyzePrompt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTranscript)
    ->Arg(ShareExport::Markdown)
    ->Arg(ShareExport::Srt)
    ->ArgName("format")
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
