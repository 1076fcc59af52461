#include "platform/heap_settings.h"

// Also what tells whether the C library is glibc's
#include <cstdint>
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Freed memory the heap keeps instead of giving it back to the system at once:
// a frame with many cops frees and takes back megabytes, and would otherwise
// fault some 2000 pages back in every frame
constexpr int keptFreeHeap = 64 * 1024 * 1024; // bytes
// Blocks up to this size come from the heap, not from a mapping of their own:
// the second load of a picture then reuses the decode buffers that the first
// freed (the Play button's are some 700 KiB) instead of faulting in new pages
constexpr int largestHeapBlock = 32 * 1024 * 1024; // bytes
// The heap's one growth at start-up: the window's memory and every texture's
// copy (some 32 MiB) fit in it, so all of it can be given huge pages at once.
// Below the memory kept free, or the first block freed would give it back
constexpr std::size_t startUpHeap = 48 * 1024 * 1024; // bytes
// A block larger than what the heap holds free before the window opens, so
// that asking for it makes the heap grow
constexpr std::size_t growthProbe = 1024 * 1024; // bytes
// The heap's growth rounded up to whole pages, and the probe's own header
constexpr std::size_t growthSlack = 64 * 1024; // bytes
// How much the heap grows beyond each request afterwards: glibc's own default
constexpr int usualTopPad = 128 * 1024; // bytes

// Huge pages where the system gives them on request (transparent huge pages in
// "madvise" mode; in "always" mode the one growth gets them unasked): each
// fault brings 2 MiB instead of 4 KiB, and start-up takes some 9000 faults
// fewer. Only advice: where there are none, nothing changes
void askHugePages(std::uintptr_t from, std::uintptr_t to) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    from = (from + page - 1) / page * page;
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

void growHeapForStartUp() {
    mallopt(M_TOP_PAD, static_cast<int>(startUpHeap));
    // Volatile: a block that is only freed again is otherwise left out by the compiler
    void* volatile probe = std::malloc(growthProbe);
    if (probe == nullptr)
        return;
    const auto grownFrom = reinterpret_cast<std::uintptr_t>(probe);
    const auto grownTo = reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::free(probe);
    mallopt(M_TOP_PAD, usualTopPad);
    // Only a probe that the growth just below the break served: one from a
    // mapping of its own (a heap that could not grow, a sanitizer's allocator)
    // says nothing of where the heap is
    if (grownTo > grownFrom && grownTo - grownFrom <= growthProbe + startUpHeap + growthSlack)
        askHugePages(grownFrom, grownTo);
}

} // namespace

void settleHeap() {
    mallopt(M_TRIM_THRESHOLD, keptFreeHeap);
    mallopt(M_MMAP_THRESHOLD, largestHeapBlock);
    growHeapForStartUp();
}

#else

void settleHeap() {}

#endif
