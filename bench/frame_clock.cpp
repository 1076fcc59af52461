/*
 * Times a raylib program from inside its buffer swaps. configure() fills the options before the
 * window opens, the wrapped swap then stamps frames into one shared State, and report() turns the
 * stamps into a summary after the loop. The first swap sets time zero; the first swap at or past
 * the warm-up opens the measured window, and the one that reaches its end closes it and asks GLFW
 * to end the program's loop. Swaps are timed on the steady clock, start-up on the wall clock.
 */
#include "frame_clock.h"
#include "process_stats.h"

#include <raylib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

struct GLFWwindow;
extern "C" {
// The linker's --wrap option fixes these two names: calls to glfwSwapBuffers go to the __wrap_
// function, and the __real_ name reaches GLFW's own.
void __real_glfwSwapBuffers(GLFWwindow* window);
void __wrap_glfwSwapBuffers(GLFWwindow* window);
void glfwSetWindowShouldClose(GLFWwindow* window, int value);
}

namespace {

using Clock = std::chrono::steady_clock;

constexpr int shotFrame = 60;

struct Options {
    double seconds = 20.0;
    double warmup = 1.0;
    double launchedAt = 0.0; // 0: not given
    std::string log;
    std::string frames;
    std::string shot;
};

struct State {
    Options options;
    // Negative until the first swap, which is how the wrapper recognises that swap.
    double startupSeconds = -1.0; // first swap, from the launch
    Clock::time_point firstSwap;
    bool windowOpen = false; // the measured window has begun
    bool windowOver = false;
    double cpuAtOpen = 0.0;
    double cpuAtClose = 0.0;
    std::vector<double> swaps; // seconds since the first swap, measured window only
    long shown = 0;            // every swap, warm-up included
};

State& state() {
    static State s;
    return s;
}

// The launch time is taken outside this process, so it has to be compared on the wall clock; the
// epoch of steady_clock is unspecified.
double wallClockNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Takes a copy, so sorting leaves the caller's order alone. Rounds to the nearest rank: four
// values at q 0.5 give 0.5 * 3 + 0.5 = 2, the third smallest.
double quantile(std::vector<double> v, double q) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    auto index = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(index, v.size() - 1)];
}

} // namespace

extern "C" void __wrap_glfwSwapBuffers(GLFWwindow* window) {
    State& s = state();
    // The back buffer still holds the finished frame before the swap
    if (s.shown + 1 == shotFrame && !s.options.shot.empty()) {
        Image frame = LoadImageFromScreen();
        ExportImage(frame, s.options.shot.c_str());
        UnloadImage(frame);
    }
    __real_glfwSwapBuffers(window);
    Clock::time_point now = Clock::now();
    s.shown += 1;
    if (s.startupSeconds < 0.0) {
        s.firstSwap = now;
        s.startupSeconds = s.options.launchedAt > 0.0 ? wallClockNow() - s.options.launchedAt : 0.0;
        // Room for 240 swaps a second, 4816 entries at the default 20 seconds, so that growing the
        // vector does not disturb the timing.
        s.swaps.reserve(static_cast<std::size_t>(s.options.seconds * 240.0) + 16);
    }
    double t = std::chrono::duration<double>(now - s.firstSwap).count();
    if (s.windowOver)
        return;
    if (!s.windowOpen && t >= s.options.warmup) {
        s.windowOpen = true;
        s.cpuAtOpen = processCpuSeconds();
    }
    if (!s.windowOpen)
        return;
    // The opening and closing swaps are both stored, so 1201 swaps make 1200 intervals.
    s.swaps.push_back(t);
    if (t >= s.options.warmup + s.options.seconds) {
        s.cpuAtClose = processCpuSeconds();
        s.windowOver = true;
        glfwSetWindowShouldClose(window, 1);
    }
}

namespace frameclock {

bool configure(int argc, char** argv) {
    Options& o = state().options;
    for (int i = 1; i < argc; ++i) {
        const char* flag = argv[i];
        // Each clock option takes a value, so a trailing flag fails; programs take out their own
        // flags before calling.
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        if (std::strcmp(flag, "--seconds") == 0)
            o.seconds = std::atof(value);
        else if (std::strcmp(flag, "--warmup") == 0)
            o.warmup = std::atof(value);
        else if (std::strcmp(flag, "--launched-at") == 0)
            o.launchedAt = std::atof(value);
        else if (std::strcmp(flag, "--log") == 0)
            o.log = value;
        else if (std::strcmp(flag, "--frames") == 0)
            o.frames = value;
        else if (std::strcmp(flag, "--shot") == 0)
            o.shot = value;
        else
            return false;
    }
    return true;
}

bool report(const char* name) {
    const State& s = state();
    if (s.shown == 0) {
        std::fprintf(stderr,
                     "%s: no buffer swap came through the frame clock "
                     "(is raylib linked statically with -Wl,--wrap=glfwSwapBuffers?)\n",
                     name);
        return false;
    }
    std::vector<double> intervals;
    for (std::size_t i = 1; i < s.swaps.size(); ++i)
        intervals.push_back((s.swaps[i] - s.swaps[i - 1]) * 1000.0);
    double longest =
        intervals.empty() ? 0.0 : *std::max_element(intervals.begin(), intervals.end());

    FILE* out = s.options.log.empty() ? stdout : std::fopen(s.options.log.c_str(), "a");
    if (!out)
        return false;
    // cpu_s is written as 0 if the program ended before the measured window was over.
    std::fprintf(out,
                 "program=%s startup_ms=%.1f frames=%zu cpu_s=%.3f median_ms=%.3f p99_ms=%.3f "
                 "max_ms=%.3f peak_rss_kb=%ld\n",
                 name, s.startupSeconds * 1000.0, intervals.size(),
                 s.windowOver ? s.cpuAtClose - s.cpuAtOpen : 0.0, quantile(intervals, 0.5),
                 quantile(intervals, 0.99), longest, peakRssKb());
    if (out != stdout)
        std::fclose(out);

    // Failing to open this file leaves the result true, unlike the log above.
    if (!s.options.frames.empty()) {
        if (FILE* f = std::fopen(s.options.frames.c_str(), "w")) {
            for (double t : s.swaps)
                std::fprintf(f, "%.6f\n", t);
            std::fclose(f);
        }
    }
    return true;
}

} // namespace frameclock
