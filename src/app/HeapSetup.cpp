#include "app/HeapSetup.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <linux/virtio_balloon.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace {
constexpr size_t kMiB = size_t(1) << 20;
constexpr uintptr_t kHugePage = 2 * kMiB;
// What start-up allocates, with room to spare: the views, the stores' records, the render thread's
// textures and the software rasteriser's buffers come to some 70 MiB with the largest library.
constexpr size_t kReserve = 128 * kMiB;
// Above this, the 512 faults of a 2 MiB block cost 2 ms and more, as much as a host that took the block
// back takes to hand a huge page over again.
constexpr double kSlowSmallFaultMicroseconds = 4;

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

bool freedBlocksGoToHost(const char *balloonDriver)
{
    DIR *devices = opendir(balloonDriver);
    if (!devices)
        return false;
    bool reporting = false;
    while (const dirent *device = readdir(devices)) {
        if (std::strncmp(device->d_name, "virtio", 6) != 0)
            continue;
        char path[512];
        std::snprintf(path, sizeof path, "%s/%s/features", balloonDriver, device->d_name);
        FILE *file = std::fopen(path, "r");
        if (!file)
            continue;
        // The features the device and the driver agreed on, one character ('0' or '1') per bit.
        char features[256] = {};
        const bool read = std::fgets(features, sizeof features, file) != nullptr;
        std::fclose(file);
        reporting
            = read && std::strlen(features) > VIRTIO_BALLOON_F_REPORTING && features[VIRTIO_BALLOON_F_REPORTING] == '1';
        if (reporting)
            break;
    }
    closedir(devices);
    return reporting;
}

double smallPageFaultMicroseconds()
{
    constexpr int kRounds = 2, kPages = 8;
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    double least = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Fresh pages of their own, outside the heap, that the system may not serve as one larger page.
        void *mapped = mmap(nullptr, kPages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return 0;
        madvise(mapped, kPages * page, MADV_NOHUGEPAGE);
        auto *bytes = static_cast<volatile char *>(mapped);
        rusage before {}, after {};
        timespec from {}, to {};
        getrusage(RUSAGE_THREAD, &before);
        clock_gettime(CLOCK_MONOTONIC, &from);
        for (int i = 0; i < kPages; ++i)
            bytes[i * page] = 1;
        clock_gettime(CLOCK_MONOTONIC, &to);
        getrusage(RUSAGE_THREAD, &after);
        munmap(mapped, kPages * page);
        const long faults = after.ru_minflt - before.ru_minflt;
        if (faults <= 0)
            continue;
        // The faster round: an interruption lengthens one round, never shortens it.
        const double each
            = (double(to.tv_sec - from.tv_sec) * 1e6 + double(to.tv_nsec - from.tv_nsec) / 1e3) / double(faults);
        least = least > 0 ? std::min(least, each) : each;
    }
    return least;
}

bool hugePagesPay()
{
    return !freedBlocksGoToHost() || smallPageFaultMicroseconds() >= kSlowSmallFaultMicroseconds;
}

void setUpHeap()
{
    // Threads share the one heap: each would otherwise get an arena of its own, faulted 4 KiB at a time.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, int(32 * kMiB));
    mallopt(M_TRIM_THRESHOLD, int(2 * kReserve));
    if (!hugePagesPay())
        return;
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
