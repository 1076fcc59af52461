#include "weston.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void Weston::start(const fs::path& folder, const std::string& xDisplay, int width, int height,
                   int scale, Millis timeout) {
    auto deadline = Clock::now() + timeout;
    // A session's runtime folder is its user's alone, as weston and libwayland expect
    runtimeDir_ = folder / "runtime";
    fs::create_directories(runtimeDir_);
    ::chmod(runtimeDir_.c_str(), 0700);
    // The desktop shell without its panel, on a background of one colour; no
    // screen saver, no on-screen keyboard
    const fs::path config = folder / "weston.ini";
    char background[16];
    std::snprintf(background, sizeof background, "0xff%06x", kBackground);
    std::ofstream(config) << "[core]\nidle-time=0\n"
                          << "[shell]\npanel-position=none\nbackground-color=" << background
                          << "\nlocking=false\n"
                          << "[input-method]\npath=\n";
    Child::Launch launch;
    // Its --width and --height are logical: the output is scale times that
    launch.argv = {"weston",
                   "--backend=x11-backend.so",
                   "--use-pixman",
                   "--socket=" + socket_,
                   "--config=" + config.string(),
                   "--width=" + std::to_string(width / scale),
                   "--height=" + std::to_string(height / scale),
                   "--scale=" + std::to_string(scale)};
    launch.setEnv = {{"DISPLAY", xDisplay}, {"XDG_RUNTIME_DIR", runtimeDir_.string()}};
    launch.unsetEnv = {"WAYLAND_DISPLAY", "WAYLAND_SOCKET"};
    launch.stdoutFile = folder / "weston.log";
    launch.stderrFile = folder / "weston.log";
    weston_ = Child(launch);
    // Its socket first, then its window: both are there once it takes clients
    for (;;) {
        if (auto ended = weston_.wait(0ms)) {
            fail("weston ended as it started (" + ended->describe() + "); its log:\n" +
                 tail(readFile(folder / "weston.log")));
        }
        if (fs::exists(runtimeDir_ / socket_)) {
            auto found =
                runTool({"xdotool", "search", "--class", "Weston"}, {{"DISPLAY", xDisplay}});
            std::istringstream(found.out) >> windowId_;
            if (!windowId_.empty())
                return;
        }
        if (Clock::now() >= deadline) {
            fail("weston did not take clients within " + seconds(timeout) + " s; its log:\n" +
                 tail(readFile(folder / "weston.log")));
        }
        std::this_thread::sleep_for(50ms);
    }
}

Weston::~Weston() {
    stop();
}

void Weston::stop() {
    weston_.stop();
}

} // namespace e2e
