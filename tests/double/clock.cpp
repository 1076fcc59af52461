// The C library's time for the logic tests: the stand-in's clock once a test
// has set it, else the real calendar clock. Kept out of the stand-in itself so
// that the tools built on it for other systems, whose C libraries declare time
// their own way, use their system's own
#include "raylib_double.h"

#include <chrono>
#include <ctime>

extern "C" std::time_t time(std::time_t* out) {
    std::time_t now = 0;
    if (!rldouble::setClockNow(now))
        now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    if (out)
        *out = now;
    return now;
}
