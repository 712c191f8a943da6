#include "app/HeapSetup.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <sys/mman.h>

namespace {
constexpr size_t kMiB = size_t(1) << 20;
constexpr uintptr_t kHugePage = 2 * kMiB;
// What start-up allocates, with room to spare: the views, the stores' records, the render thread's
// textures and the software rasteriser's buffers come to some 70 MiB with the largest library.
constexpr size_t kReserve = 128 * kMiB;

// The range of the heap that grows with brk, as the kernel lists it.
bool heapRange(uintptr_t *start, uintptr_t *end)
{
    FILE *maps = std::fopen("/proc/self/maps", "r");
    if (!maps)
        return false;
    char line[512];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, maps)) {
        unsigned long from = 0, to = 0;
        found = std::strstr(line, "[heap]") && std::sscanf(line, "%lx-%lx", &from, &to) == 2;
        *start = from;
        *end = to;
    }
    std::fclose(maps);
    return found;
}
} // namespace

void setUpHeap()
{
    // Threads share the one heap: each would otherwise get an arena of its own, faulted 4 KiB at a time.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, int(32 * kMiB));
    mallopt(M_TRIM_THRESHOLD, int(2 * kReserve));
    // The heap grows by the whole reserve once, so that the range advised below is the one start-up
    // uses; it stays virtual until it is touched.
    mallopt(M_TOP_PAD, int(kReserve));
    // Through a volatile, which the compiler may not leave out as it may a pair of calls with no effect.
    void *volatile grown = std::malloc(kMiB);
    std::free(grown);
    mallopt(M_TOP_PAD, int(128 * 1024)); // the C library's own
    uintptr_t start = 0, end = 0;
    if (!heapRange(&start, &end))
        return;
    start = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (end > start)
        madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
}
