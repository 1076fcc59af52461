/*
 * Reads CPU time and the peak working set from the Windows process calls, giving 0 when a call
 * fails.
 */
#include "process_stats.h"

#include <windows.h>
// windows.h first: psapi.h needs its types
#include <psapi.h>

namespace {

double seconds(const FILETIME& t) {
    // 100-nanosecond ticks
    ULARGE_INTEGER ticks;
    // Joins the two 32-bit halves into one 64-bit count: 25,000,000 ticks come out as 2.5 seconds.
    ticks.LowPart = t.dwLowDateTime;
    ticks.HighPart = t.dwHighDateTime;
    return static_cast<double>(ticks.QuadPart) / 1e7;
}

} // namespace

double processCpuSeconds() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0.0;
    return seconds(kernel) + seconds(user);
}

long peakRssKb() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
}
