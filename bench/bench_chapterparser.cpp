// What the player dock pays on each redraw of its time row: a cached chapter lookup, against computing
// the chapters of the same description afresh; and the description tab's paragraph split.
#include "Text/ChapterParser.h"
#include "Text/Format.h"

#include <benchmark/benchmark.h>

namespace {

// A show-notes description of a long episode: 20 chapters, links and paragraphs of prose in HTML.
QString showNotes()
{
    QString html = QStringLiteral("<p>This week we talk about attention, reading and the craft of editing. "
                                  "With guests from two newsrooms. Sponsored by nobody.</p><ul>");
    for (int i = 0; i < 20; ++i) {
        html += QStringLiteral("<li>%1:%2 &mdash; Chapter %3: a longer title about topic %3, with &amp; "
                               "entities and <a href=\"https://example.org/%3\">a link</a></li>")
                    .arg(i * 4, 2, 10, QLatin1Char('0'))
                    .arg((i * 17) % 60, 2, 10, QLatin1Char('0'))
                    .arg(i + 1);
    }
    html += QStringLiteral("</ul><p>Thanks for listening. Rate us. Tell a friend. See you next week!</p>");
    return html;
}

void cachedLookup(benchmark::State &state)
{
    const QString notes = showNotes();
    ChapterParser::chapters(notes, 5400);
    for (auto _ : state)
        benchmark::DoNotOptimize(ChapterParser::chapters(notes, 5400));
}
BENCHMARK(cachedLookup);

void computeChapters(benchmark::State &state)
{
    const QString notes = showNotes();
    for (auto _ : state)
        benchmark::DoNotOptimize(ChapterParser::computeChapters(notes, 5400));
}
BENCHMARK(computeChapters);

void segmented(benchmark::State &state)
{
    QString prose;
    for (int i = 0; i < 40; ++i)
        prose += QStringLiteral("Sentence number %1 talks about something. ").arg(i);
    for (auto _ : state)
        benchmark::DoNotOptimize(Fmt::segmented(prose));
}
BENCHMARK(segmented);

} // namespace

BENCHMARK_MAIN();
