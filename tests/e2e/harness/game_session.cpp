#include "game_session.h"

#include "build_under_test.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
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
    record_ = PassRecord(passLogFile());
    prepareWorkDir();
}

void GameSession::prepareWorkDir() {
    fs::create_directories(workDir_);
    if (underQemu()) {
        // The tarball's folder, launcher, game and pictures, is the game's
        auto unpacked = runTool({"tar", "-xzf", arm64Tarball().string(), "-C", workDir_.string(),
                                 "--strip-components=1"},
                                {});
        if (!unpacked.status.exited || unpacked.status.code != 0) {
            fail("could not unpack " + arm64Tarball().string() + ": " + unpacked.status.describe());
        }
        if (options_.resources == GameOptions::Resources::Missing) {
            fs::remove_all(workDir_ / "resources");
        }
    } else if (options_.resources == GameOptions::Resources::Copy) {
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
    weston_.stop();
    kwin_.stop();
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

std::string GameSession::passLogPath() const {
    // Wine's drive Z: is the whole file system
    return (underWine() ? "Z:" : "") + passLogFile().string();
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
    if (options_.waylandScale) {
        int width = 0, height = 0;
        if (std::sscanf(options_.screen.c_str(), "%dx%d", &width, &height) != 2)
            fail("no screen size in \"" + options_.screen + "\"");
        const double scale = *options_.waylandScale;
        if (options_.compositor == GameOptions::Compositor::KWin) {
            kwin_.start(root_, display_, width, height, scale);
            window_.id = kwin_.windowId();
        } else {
            if (scale != std::floor(scale))
                fail("weston takes whole output scales only");
            weston_.start(root_, display_, width, height, static_cast<int>(scale));
            window_.id = weston_.windowId();
        }
        // Once, before the game starts: weston may give the keyboard to no
        // window after its own window got the focus back
        focus(window_.id, std::chrono::duration_cast<Millis>(deadline - Clock::now()));
        // Its cursor on no window
        parkPointer();
    }

    Child::Launch launch;
    const std::filesystem::path program =
        options_.binary ? *options_.binary : gameProgram(workDir_);
    launch.argv = options_.fromConsole ? consoleLaunchCommand(program) : launchCommand(program);
    // The tarball's launcher goes to its own folder wherever it is started from
    launch.workDir = underQemu() && !options_.binary ? root_ : workDir_;
    launch.stdoutFile = root_ / "game.out";
    launch.stderrFile = root_ / "game.err";
    launch.setEnv = launchEnv();
    launch.setEnv.push_back({"CELLDASH_PASS_LOG", passLogPath()});
    if (options_.waylandScale) {
        const bool kwin = options_.compositor == GameOptions::Compositor::KWin;
        launch.setEnv.push_back({"WAYLAND_DISPLAY", kwin ? kwin_.socket() : weston_.socket()});
        launch.setEnv.push_back(
            {"XDG_RUNTIME_DIR", (kwin ? kwin_.runtimeDir() : weston_.runtimeDir()).string()});
        launch.unsetEnv = {"DISPLAY", "XAUTHORITY", "XDG_SESSION_TYPE"};
        if (options_.alsoX11)
            launch.setEnv.push_back({"DISPLAY", display_});
    } else {
        // No Wayland desktop at all, not even the session's folder where a
        // socket of its default name could be
        launch.setEnv.push_back({"DISPLAY", display_});
        launch.unsetEnv = {"WAYLAND_DISPLAY", "XAUTHORITY"};
        if (!underWine())
            launch.unsetEnv.push_back("XDG_RUNTIME_DIR");
    }
    if (options_.fakeStart) {
        // libfaketime holds the calendar clock only; the frame pacing runs on the
        // monotonic clock, which it leaves alone. A clock that stood still while the
        // window opened gives the game the seed of the start time, on a slow machine
        // too. It comes after a preload of the build's own (qemu's hand-over)
        auto preload = std::find_if(launch.setEnv.begin(), launch.setEnv.end(),
                                    [](const auto& kv) { return kv.first == "LD_PRELOAD"; });
        if (preload != launch.setEnv.end()) {
            preload->second += ":" + fakeTimeLibrary();
        } else {
            launch.setEnv.push_back({"LD_PRELOAD", fakeTimeLibrary()});
        }
        launch.setEnv.insert(launch.setEnv.end(), {{"FAKETIME", *options_.fakeStart},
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
    if (options_.waylandScale) {
        // No X window of the game's own: its first pass shows it running
        window_ = queryWindow();
        if (awaitFrames) {
            awaitPass(
                0, [](const Pass&) { return true; }, "the first pass");
        }
        return;
    }

    window_.id = awaitWindow(kTitle, timeout);
    window_ = queryWindow();
    focus(window_.id, std::chrono::duration_cast<Millis>(deadline - Clock::now()));

    if (awaitFrames) {
        awaitPass(
            0, [](const Pass&) { return true; }, "the first pass");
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

namespace {

// Passes of 1/60 s in a time, one at least
int passesIn(Millis time) {
    return std::max(1, static_cast<int>(time.count() * 60 / 1000));
}

// raylib's mouse button for xdotool's number
int raylibButton(int xdotoolButton) {
    switch (xdotoolButton) {
    case 1:
        return MOUSE_BUTTON_LEFT;
    case 2:
        return MOUSE_BUTTON_MIDDLE;
    case 3:
        return MOUSE_BUTTON_RIGHT;
    default:
        fail("no raylib button known for xdotool's button " + std::to_string(xdotoolButton));
    }
}

} // namespace

const std::vector<Pass>& GameSession::passes() {
    record_.update();
    return record_.passes();
}

Pass GameSession::awaitPass(long from, const std::function<bool(const Pass&)>& test,
                            const std::string& what, long most) {
    auto progress = Clock::now();
    std::size_t next = static_cast<std::size_t>(std::max(from, 0L)), count = 0;
    for (;;) {
        // Whatever the game wrote before it ended still counts
        bool ended = !game_.running();
        const std::vector<Pass>& all = passes();
        for (; next < all.size(); ++next) {
            if (test(all[next])) {
                return all[next];
            }
        }
        if (ended) {
            requireRunning(("waiting for " + what).c_str());
        }
        long begun = static_cast<long>(all.size());
        if (begun > std::max(from, 0L) + most) {
            fail("no pass showed " + what + " within " + std::to_string(most) +
                 " passes from pass " + std::to_string(from));
        }
        if (all.size() != count) {
            count = all.size();
            progress = Clock::now();
        } else if (Clock::now() - progress > kStalled) {
            fail("the game ran no pass for " + seconds(kStalled) + " s, after " +
                 std::to_string(begun) + " passes, waiting for " + what);
        }
        std::this_thread::sleep_for(2ms);
    }
}

void GameSession::awaitPasses(long count) {
    long from = static_cast<long>(passes().size());
    if (count > 0) {
        awaitPass(
            from + count - 1, [](const Pass&) { return true; },
            std::to_string(count) + " more passes");
    }
}

unsigned GameSession::seed() {
    for (auto since = Clock::now();; std::this_thread::sleep_for(10ms)) {
        requireRunning("waiting for the game's seed");
        record_.update();
        if (auto seed = record_.seed()) {
            return *seed;
        }
        if (Clock::now() - since > kStalled) {
            fail("the game wrote no seed to " + passLogPath() + " within " + seconds(kStalled) +
                 " s");
        }
    }
}

void GameSession::xdotoolWhileStopped(const std::vector<std::string>& action) {
    // Stopped, the game reads nothing: what xdotool sends waits in its X
    // connection and comes in its next read of its input, whenever it stopped.
    // xdotool ends after a round trip to the server, which has then handled it
    struct Stopped {
        pid_t group;
        explicit Stopped(pid_t g) : group(g) { ::killpg(group, SIGSTOP); }
        ~Stopped() { ::killpg(group, SIGCONT); }
    };
    Stopped stopped(game_.pid());
    xdotool(action);
}

Pass GameSession::inputSeen(const std::vector<std::string>& action, const std::string& what,
                            const std::function<bool(const Pass&)>& down, bool wantDown) {
    long from = static_cast<long>(passes().size());
    xdotoolWhileStopped(action);
    return awaitPass(
        from, [&](const Pass& p) { return down(p) == wantDown; },
        what + (wantDown ? " down" : " up"));
}

int GameSession::holdFor(const std::vector<std::string>& downAction,
                         const std::vector<std::string>& upAction, const std::string& what,
                         const std::function<bool(const Pass&)>& down, int count) {
    Pass first = inputSeen(downAction, what, down, true);
    // The pass of this number sees it held, the release not yet being sent
    awaitPass(
        first.number + count - 1, [](const Pass&) { return true; },
        what + " held for " + std::to_string(count) + " passes");
    Pass released = inputSeen(upAction, what, down, false);
    const std::vector<Pass>& all = passes();
    return static_cast<int>(std::count_if(all.begin() + first.number, all.begin() + released.number,
                                          [&](const Pass& p) { return down(p); }));
}

int GameSession::betweenTwoPasses(const std::vector<std::string>& action, const std::string& what,
                                  const std::function<bool(const Pass&)>& down) {
    requireRunning(("sending " + what + " between two passes").c_str());
    long from = static_cast<long>(passes().size());
    // Both halves come in the same read of the game's input
    xdotoolWhileStopped(action);
    // A pass or two for each half: the game reads input once a pass
    constexpr long kFewPasses = 10;
    Pass seen = awaitPass(
        from, [&](const Pass& p) { return down(p); }, what + " down", kFewPasses);
    Pass released = awaitPass(
        seen.number, [&](const Pass& p) { return !down(p); }, what + " up", kFewPasses);
    return static_cast<int>(released.number - seen.number);
}

int GameSession::quickClick(int button) {
    auto b = std::to_string(button);
    int code = raylibButton(button);
    return betweenTwoPasses({"mousedown", b, "mouseup", b}, "a quick click of mouse button " + b,
                            [code](const Pass& p) { return p.buttonDown(code); });
}

int GameSession::quickTap(const std::string& key) {
    int code = raylibKey(key);
    return betweenTwoPasses({"keydown", key, "keyup", key}, "a quick tap of " + key,
                            [code](const Pass& p) { return p.keyDown(code); });
}

void GameSession::moveMouse(int x, int y) {
    const std::vector<Pass>& all = passes();
    std::optional<std::pair<int, int>> before;
    if (!all.empty()) {
        before = std::pair{all.back().pointerX, all.back().pointerY};
    }
    long from = static_cast<long>(all.size());
    // No --sync: it waits for a motion that never comes when the pointer is
    // already there. The X server keeps the order of all input events anyway.
    // Relative to the window where it stands now: wine may still move its
    // window after the game has shown it
    xdotool({"mousemove", "--window", window_.id, std::to_string(x), std::to_string(y)});
    // Where the game's pixels are not the window's, the pointer's change shows it
    awaitPass(
        from,
        [&](const Pass& p) {
            std::pair at{p.pointerX, p.pointerY};
            return at == std::pair{x, y} || (before && at != *before);
        },
        "the pointer at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
}

void GameSession::moveMouse(int x, int y, int gameX, int gameY) {
    long from = static_cast<long>(passes().size());
    xdotool({"mousemove", "--window", window_.id, std::to_string(x), std::to_string(y)});
    awaitPass(
        from, [&](const Pass& p) { return p.pointerX == gameX && p.pointerY == gameY; },
        "the pointer on game pixel (" + std::to_string(gameX) + ", " + std::to_string(gameY) +
            ") from window pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")");
}

void GameSession::click(int button, Millis hold) {
    auto b = std::to_string(button);
    int code = raylibButton(button);
    holdFor(
        {"mousedown", b}, {"mouseup", b}, "mouse button " + b,
        [code](const Pass& p) { return p.buttonDown(code); }, passesIn(hold));
}

int GameSession::hold(const std::string& key, int count) {
    int code = raylibKey(key);
    return holdFor(
        {"keydown", key}, {"keyup", key}, key, [code](const Pass& p) { return p.keyDown(code); },
        count);
}

void GameSession::keyDown(const std::string& key) {
    int code = raylibKey(key);
    inputSeen(
        {"keydown", key}, key, [code](const Pass& p) { return p.keyDown(code); }, true);
}

void GameSession::keyUp(const std::string& key) {
    int code = raylibKey(key);
    inputSeen(
        {"keyup", key}, key, [code](const Pass& p) { return p.keyDown(code); }, false);
}

void GameSession::tap(const std::string& key, Millis hold) {
    this->hold(key, passesIn(hold));
}

void GameSession::press(const std::string& key) {
    xdotool({"keydown", key, "sleep", "0.060", "keyup", key});
}

void GameSession::parkPointer() {
    // Two steps, as the pointer may stand at the corner already; the first of
    // a whole logical pixel at scale 2 too, or weston's pointer, kept in
    // fractions of its logical pixels, stops half a pixel off the corner
    for (const char* at : {"2", "0"}) {
        auto r = runTool({"xdotool", "mousemove", "--window", window_.id, at, at}, toolEnv());
        if (!r.status.exited || r.status.code != 0)
            fail("xdotool could not move the pointer: " + r.status.describe());
    }
}

void GameSession::settle(Millis duration) {
    awaitPasses(passesIn(duration));
}

Screenshot GameSession::screenshot() {
    // raylib saves the picture as it takes in the press, at the end of a pass and
    // before the next one begins: once a pass shows F12 down, the file is whole.
    // Numbering continues from whatever the game has saved so far; should the
    // game's own count differ from it, the newest picture is the one
    static const std::regex shotName("screenshot([0-9]{3,})\\.png");
    auto newest = [this] {
        int number = -1;
        for (const auto& entry : fs::directory_iterator(workDir_)) {
            std::smatch m;
            std::string name = entry.path().filename().string();
            if (std::regex_match(name, m, shotName)) {
                number = std::max(number, std::stoi(m[1]));
            }
        }
        return number;
    };
    int before = newest();
    tap("F12");
    int after = newest();
    if (after <= before) {
        fail("F12, seen by the game, left no new screenshot in " + workDir_.string());
    }
    char name[32];
    std::snprintf(name, sizeof name, "screenshot%03d.png", after);
    return Screenshot(workDir_ / name);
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
    press("Escape");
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
