#pragma once

#include <QString>

namespace benchmark {
class State;
}

// The large library the benchmarks share: 200 shows of 200 episodes, each with 50 transcript lines
// (2,000,000 lines, about 840 MB), and a queue of 5,000 entries, as one that is never cleared grows by
// every refresh; written once into the build folder and reused by every later run.
namespace BenchLibrary {

inline constexpr int kShows = 200;
inline constexpr int kEpisodesPerShow = 200;
inline constexpr int kLinesPerEpisode = 50;
inline constexpr int kQueued = 5000;
inline constexpr const char *kRareWord = "serendipity"; // in one line of every thousand

// The store file, generated on first use.
QString path();

} // namespace BenchLibrary

namespace BenchMemory {

// A field of /proc/self/status in KiB ("VmRSS:", "VmHWM:").
long statusKiB(const char *field);
// Adds the resident and peak memory of the process to the benchmark's counters.
void report(benchmark::State &state);

} // namespace BenchMemory
