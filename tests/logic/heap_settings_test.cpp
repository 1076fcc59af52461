// The heap as start-up leaves it: what the settings spare is page faults, so
// the cases count them (or read the kernel's own record of the heap)
#include "platform/heap_settings.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool glibcHeap = false; // the sanitizer's allocator serves every block
#elif defined(__GLIBC__)
constexpr bool glibcHeap = true;
#else
constexpr bool glibcHeap = false;
#endif

long pageFaultsSoFar() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// The decode buffers of the Play button (1000 x 167 pixels, 4 bytes each) and
// of the ground (303 x 303)
constexpr std::size_t pictureBuffers[] = {1000 * 167 * 4, 303 * 303 * 4}; // bytes
// A reused block is already in memory; a fresh mapping faults in each of its pages
constexpr long fewFaults = 8;

TEST(HeapSettings, ALoadReusesTheBuffersThatTheLoadBeforeFreed) {
    if (!glibcHeap)
        GTEST_SKIP() << "the settings are glibc's heap's";
    settleHeap();
    for (std::size_t bytes : pictureBuffers) {
        // Volatile, so that the compiler keeps each block and its filling
        char* volatile first = static_cast<char*>(std::malloc(bytes));
        ASSERT_NE(first, nullptr);
        std::memset(first, 1, bytes);
        std::free(first);
        char* volatile second = static_cast<char*>(std::malloc(bytes));
        ASSERT_NE(second, nullptr);
        const long before = pageFaultsSoFar();
        std::memset(second, 2, bytes);
        EXPECT_LT(pageFaultsSoFar() - before, fewFaults) << bytes << " bytes";
        std::free(second);
    }
}

// The kernel lists the heap in /proc/self/smaps; "hg" among a mapping's flags
// is the advice for huge pages
long hugePageAdvisedHeapKiB() {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inHeap = false;
    long sizeKiB = 0;
    long advisedKiB = 0;
    while (std::getline(smaps, line)) {
        if (line.find('-') < line.find(' '))
            inHeap = line.find("[heap]") != std::string::npos;
        if (!inHeap)
            continue;
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "Size:")
            words >> sizeKiB;
        if (key == "VmFlags:" && (line + " ").find(" hg ") != std::string::npos)
            advisedKiB += sizeKiB;
    }
    return advisedKiB;
}

TEST(HeapSettings, StartUpMemoryLiesInOneGrowthAdvisedForHugePages) {
    if (!glibcHeap)
        GTEST_SKIP() << "the settings are glibc's heap's";
    if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "this kernel has no transparent huge pages to advise";
    settleHeap();
    // The window's memory and every texture's copy: some 32 MiB
    constexpr long startUpKiB = 40 * 1024;
    EXPECT_GE(hugePageAdvisedHeapKiB(), startUpKiB);
}

} // namespace
