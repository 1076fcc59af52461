#include "kwin.h"

#include <sys/stat.h>

#include <cmath>
#include <sstream>
#include <thread>

namespace e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The X window of KWin's output, titled with the socket's name, as xdotool names
// windows (in decimal); empty while there is none
std::string outputWindow(const std::string& xDisplay, const std::string& socket) {
    auto tree = runTool({"xwininfo", "-root", "-children"}, {{"DISPLAY", xDisplay}});
    std::istringstream lines(tree.out);
    const std::string title = "\"KDE Wayland Compositor (" + socket + ")";
    for (std::string line; std::getline(lines, line);) {
        if (line.find(title) == std::string::npos)
            continue;
        std::istringstream words(line);
        std::string id;
        words >> id;
        return std::to_string(std::stoul(id, nullptr, 16));
    }
    return "";
}

// Its logical size, which must be whole
int logical(int device, double scale) {
    const double size = device / scale;
    if (size != std::floor(size))
        fail("KWin's output of " + std::to_string(device) + " device pixels is no whole number " +
             "of logical pixels at its scale");
    return static_cast<int>(size);
}

} // namespace

void KWin::start(const fs::path& folder, const std::string& xDisplay, int width, int height,
                 double scale, Millis timeout) {
    auto deadline = Clock::now() + timeout;
    // A session's runtime folder is its user's alone, as KWin and libwayland expect
    runtimeDir_ = folder / "runtime";
    fs::create_directories(runtimeDir_);
    ::chmod(runtimeDir_.c_str(), 0700);
    // Debian gives kwin_wayland a file capability (to raise its limit of open
    // files). Where that capability is outside the bounding set of the tests'
    // processes, as in a container, the kernel refuses to run the file at all; a
    // copy carries no capability, and KWin does without it
    const fs::path program = folder / "kwin_wayland";
    fs::copy_file(CELLDASH_KWIN, program, fs::copy_options::overwrite_existing);
    std::ostringstream scaleText;
    scaleText << scale;
    Child::Launch launch;
    // Its --width and --height are logical: the output is scale times that. No
    // screen locker, global shortcuts or activities, which a desktop session's
    // services would provide
    launch.argv = {program.string(),
                   "--x11-display",
                   xDisplay,
                   "--socket",
                   socket_,
                   "--width",
                   std::to_string(logical(width, scale)),
                   "--height",
                   std::to_string(logical(height, scale)),
                   "--scale",
                   scaleText.str(),
                   "--no-lockscreen",
                   "--no-global-shortcuts",
                   "--no-kactivities"};
    // Its configuration and caches in the folder, not in the user's home; no
    // session bus, no Wayland desktop around it
    launch.setEnv = {{"DISPLAY", xDisplay},
                     {"XDG_RUNTIME_DIR", runtimeDir_.string()},
                     {"XDG_CONFIG_HOME", (folder / "kwin-config").string()},
                     {"XDG_CACHE_HOME", (folder / "kwin-cache").string()},
                     {"XDG_DATA_HOME", (folder / "kwin-data").string()}};
    launch.unsetEnv = {"WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DBUS_SESSION_BUS_ADDRESS",
                       "QT_QPA_PLATFORM"};
    launch.stdoutFile = folder / "kwin.log";
    launch.stderrFile = folder / "kwin.log";
    kwin_ = Child(launch);
    // Its socket first, then its output's window: both are there once it takes clients
    for (;;) {
        if (auto ended = kwin_.wait(0ms)) {
            fail("KWin ended as it started (" + ended->describe() + "); its log:\n" +
                 tail(readFile(folder / "kwin.log")));
        }
        if (fs::exists(runtimeDir_ / socket_)) {
            windowId_ = outputWindow(xDisplay, socket_);
            if (!windowId_.empty())
                return;
        }
        if (Clock::now() >= deadline) {
            fail("KWin did not take clients within " + seconds(timeout) + " s; its log:\n" +
                 tail(readFile(folder / "kwin.log")));
        }
        std::this_thread::sleep_for(50ms);
    }
}

KWin::~KWin() {
    stop();
}

void KWin::stop() {
    kwin_.stop();
}

} // namespace e2e
