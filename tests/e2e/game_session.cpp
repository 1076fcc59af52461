#include "game_session.h"

#include "build_under_test.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

GameSession::GameSession(GameOptions options) : options_(std::move(options)) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/cell-dash-e2e-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        fail("mkdtemp: " + std::string(std::strerror(errno)));
    }
    root_ = pattern;
    workDir_ = root_ / options_.folderName;
    prepareWorkDir();
}

void GameSession::prepareWorkDir() {
    fs::create_directories(workDir_);
    if (options_.resources == GameOptions::Resources::Copy) {
        if (!fs::is_directory(resourcesDir())) {
            fail("the game's resources are missing: " + resourcesDir().string());
        }
        fs::copy(resourcesDir(), workDir_ / "resources", fs::copy_options::recursive);
    }
    for (const auto& rel : options_.removeFiles) {
        fs::remove(workDir_ / rel);
    }
    for (const auto& [rel, bytes] : options_.writeFiles) {
        fs::create_directories((workDir_ / rel).parent_path());
        std::ofstream(workDir_ / rel, std::ios::binary | std::ios::trunc) << bytes;
    }
}

GameSession::~GameSession() {
    game_.stop();
    x_.stop();
    bool failed = std::uncaught_exceptions() > 0 || ::testing::Test::HasFailure();
    const char* keep = std::getenv("CELLDASH_E2E_KEEP");
    std::error_code ec;
    if (failed || (keep != nullptr && *keep != '\0' && *keep != '0')) {
        std::fprintf(stderr, "e2e: kept the %srun's folder %s\n", failed ? "failed " : "",
                     root_.c_str());
    } else {
        fs::remove_all(root_, ec);
    }
}

std::vector<std::pair<std::string, std::string>> GameSession::toolEnv() const {
    return {{"DISPLAY", display_}};
}

void GameSession::start(Millis timeout, bool awaitFrames) {
    auto deadline = Clock::now() + timeout;
    if (options_.withDisplay) {
        x_.start(root_ / "xvfb.log", 15s, options_.screen);
        display_ = x_.name();
        if (!options_.xResources.empty()) {
            auto set = runTool({CELLDASH_X_SCREEN, "resources", options_.xResources}, toolEnv());
            if (!set.status.exited || set.status.code != 0) {
                fail("could not set the X server's resources: " + set.status.describe());
            }
        }
    } else {
        display_ = ":" + std::to_string(unusedDisplayNumber());
    }

    Child::Launch launch;
    launch.argv = launchCommand(options_.binary ? *options_.binary : gameBinary());
    launch.workDir = workDir_;
    launch.stdoutFile = root_ / "game.out";
    launch.stderrFile = root_ / "game.err";
    launch.setEnv = launchEnv();
    launch.setEnv.push_back({"DISPLAY", display_});
    launch.unsetEnv = {"WAYLAND_DISPLAY", "XAUTHORITY"};
    if (options_.fakeStart) {
        // libfaketime holds the calendar clock only; the frame pacing runs on the
        // monotonic clock, which it leaves alone. A clock that stood still while the
        // window opened gives the game the seed of the start time, on a slow machine too
        launch.setEnv.insert(launch.setEnv.end(), {{"LD_PRELOAD", CELLDASH_FAKETIME_LIB},
                                                   {"FAKETIME", *options_.fakeStart},
                                                   {"FAKETIME_DONT_FAKE_MONOTONIC", "1"},
                                                   {"TZ", "UTC"}});
        // Files keep their real times: wine tells by them whether its prefix is
        // up to date, and would otherwise update it inside the game
        launch.setEnv.push_back({"NO_FAKE_STAT", "1"});
        // A sanitizer build wants its runtime first among the preloads; libfaketime
        // before it is harmless
        const char* asan = std::getenv("ASAN_OPTIONS");
        std::string merged = asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "";
        launch.setEnv.push_back({"ASAN_OPTIONS", merged + "verify_asan_link_order=0"});
    }
    // The options' environment over the build's (a wine prefix of the test's own, say)
    for (const auto& [name, value] : options_.env) {
        auto& env = launch.setEnv;
        env.erase(std::remove_if(env.begin(), env.end(),
                                 [&](const auto& kv) { return kv.first == name; }),
                  env.end());
        env.emplace_back(name, value);
    }
    game_ = Child(launch);
    if (!options_.withDisplay || !options_.windowOpens) {
        return;
    }

    window_.id = awaitWindow(kTitle, timeout);
    window_ = queryWindow();
    focus(window_.id, std::chrono::duration_cast<Millis>(deadline - Clock::now()));

    // F12 is only seen at the end of a frame
    if (awaitFrames) {
        auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now());
        fs::remove(screenshot(std::max(left, Millis(8s))).file());
    }
}

std::string GameSession::awaitWindow(const std::string& title, Millis timeout) {
    auto deadline = Clock::now() + timeout;
    const std::string pattern = "^" + title + "$";
    for (;;) {
        requireRunning(("waiting for a window titled \"" + title + "\"").c_str());
        auto found = runTool({"xdotool", "search", "--onlyvisible", "--name", pattern}, toolEnv());
        std::string id;
        std::istringstream(found.out) >> id;
        if (!id.empty()) {
            return id;
        }
        if (Clock::now() >= deadline) {
            fail("no window titled \"" + title + "\" showed within " + seconds(timeout) + " s");
        }
        std::this_thread::sleep_for(50ms);
    }
}

void GameSession::focus(const std::string& windowId, Millis timeout) {
    auto deadline = Clock::now() + timeout;
    // Keyboard events go to the focused window; a program's window takes the
    // focus when it is shown, there being no window manager to do it
    for (bool asked = false;;) {
        auto focused = runTool({"xdotool", "getwindowfocus"}, toolEnv());
        if (focused.out.substr(0, focused.out.find('\n')) == windowId) {
            return;
        }
        if (Clock::now() >= deadline) {
            fail("window " + windowId + " never got the keyboard focus");
        }
        if (!asked) {
            runTool({"xdotool", "windowfocus", "--sync", windowId}, toolEnv());
            asked = true;
        }
        std::this_thread::sleep_for(50ms);
    }
}

WindowInfo GameSession::queryWindow() {
    WindowInfo w;
    w.id = window_.id;
    auto name = runTool({"xdotool", "getwindowname", w.id}, toolEnv());
    w.title = name.out.substr(0, name.out.find('\n'));
    auto geometry = runTool({"xdotool", "getwindowgeometry", "--shell", w.id}, toolEnv());
    std::istringstream lines(geometry.out);
    for (std::string line; std::getline(lines, line);) {
        auto eq = line.find('=');
        if (eq == std::string::npos) {
            continue;
        }
        std::string key = line.substr(0, eq);
        int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") {
            w.x = value;
        } else if (key == "Y") {
            w.y = value;
        } else if (key == "WIDTH") {
            w.width = value;
        } else if (key == "HEIGHT") {
            w.height = value;
        }
    }
    if (geometry.status.code != 0 || w.width == 0) {
        fail("xdotool could not read the geometry of window " + w.id);
    }
    return w;
}

void GameSession::requireRunning(const char* what) {
    if (auto status = game_.wait(0ms)) {
        fail(std::string(what) + ": the game has ended (" + status->describe() + ")\nstderr:\n" +
             tail(gameStderr()) + "\nstdout:\n" + tail(gameStdout()));
    }
}

void GameSession::xdotool(const std::vector<std::string>& args, Millis timeout) {
    requireRunning(("xdotool " + joined(args)).c_str());
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    auto r = runTool(argv, toolEnv(), timeout);
    if (!r.status.exited || r.status.code != 0) {
        fail(joined(argv) + ": " + r.status.describe());
    }
}

void GameSession::moveMouse(int x, int y) {
    // No --sync: it waits for a motion that never comes when the pointer is
    // already there. The X server keeps the order of all input events anyway.
    // Relative to the window where it stands now: wine may still move its
    // window after the game has shown it
    xdotool({"mousemove", "--window", window_.id, std::to_string(x), std::to_string(y)});
}

void GameSession::click(int button, Millis hold) {
    auto b = std::to_string(button);
    xdotool({"mousedown", b, "sleep", seconds(hold), "mouseup", b});
}

void GameSession::keyUp(const std::string& key) {
    xdotool({"keyup", key});
}

void GameSession::tap(const std::string& key, Millis hold) {
    xdotool({"keydown", key, "sleep", seconds(hold), "keyup", key}, hold + 30s);
}

void GameSession::settle(Millis duration) {
    std::this_thread::sleep_for(duration);
}

Screenshot GameSession::screenshot(Millis timeout) {
    // Numbering continues from whatever the game has saved so far
    static const std::regex shotName("screenshot([0-9]{3,})\\.png");
    for (const auto& entry : fs::directory_iterator(workDir_)) {
        std::smatch m;
        std::string name = entry.path().filename().string();
        if (std::regex_match(name, m, shotName)) {
            nextShot_ = std::max(nextShot_, std::stoi(m[1]) + 1);
        }
    }
    char name[32];
    std::snprintf(name, sizeof name, "screenshot%03d.png", nextShot_);
    fs::path file = workDir_ / name;

    auto deadline = Clock::now() + timeout;
    auto nextPress = Clock::now();
    std::uintmax_t lastSize = 0;
    for (;;) {
        requireRunning("waiting for a screenshot");
        if (!fs::exists(file) && Clock::now() >= nextPress) {
            // A press and release seen within one frame would not count as a press,
            // so a press that leaves no file after a while is made again
            tap("F12");
            nextPress = Clock::now() + 2s;
        }
        std::error_code ec;
        auto size = fs::file_size(file, ec);
        if (!ec && size > 0 && size == lastSize) {
            try {
                Screenshot shot(file);
                ++nextShot_;
                return shot;
            } catch (const std::runtime_error&) {
                // still being written
            }
        }
        lastSize = ec ? 0 : size;
        if (Clock::now() >= deadline) {
            fail("F12 left no readable " + std::string(name) + " within " + seconds(timeout) +
                 " s");
        }
        std::this_thread::sleep_for(40ms);
    }
}

ExitStatus GameSession::waitExit(Millis timeout) {
    return waitExitAfter(timeout, "");
}

ExitStatus GameSession::waitExitAfter(Millis timeout, const std::string& cause) {
    auto status = game_.wait(timeout);
    if (!status) {
        fail("the game did not end within " + seconds(timeout) + " s" + cause);
    }
    return *status;
}

ExitStatus GameSession::close(Millis timeout) {
    // Under wine the game takes some 2 s to end: with no window manager on the
    // test's X server, wine waits that long for its closed window to be withdrawn
    tap("Escape");
    return waitExitAfter(timeout, " of Escape");
}

ExitStatus GameSession::closeByButton(Millis timeout) {
    requireRunning("closing the window");
    auto sent = runTool({CELLDASH_CLOSE_WINDOW, window_.id}, toolEnv());
    if (!sent.status.exited || sent.status.code != 0) {
        fail("could not ask the window to close: " + sent.status.describe());
    }
    return waitExitAfter(timeout, " of its close button");
}

std::string GameSession::gameStdout() const {
    return readFile(root_ / "game.out");
}
std::string GameSession::gameStderr() const {
    return readFile(root_ / "game.err");
}

} // namespace e2e
