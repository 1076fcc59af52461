#include "game_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what);
}

std::string joined(const std::vector<std::string>& argv) {
    std::string s;
    for (const auto& a : argv) {
        s += (s.empty() ? "" : " ") + a;
    }
    return s;
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The last lines of a log, for failure messages
std::string tail(const std::string& text, std::size_t lines = 15) {
    std::size_t pos = text.size();
    for (std::size_t n = 0; n <= lines; ++n) {
        if (pos == 0) {
            return text;
        }
        pos = text.rfind('\n', pos - 1);
        if (pos == std::string::npos) {
            return text;
        }
    }
    return text.substr(pos + 1);
}

int openOutput(const fs::path& file) {
    const char* path = file.empty() ? "/dev/null" : file.c_str();
    int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail(std::string("cannot open ") + path + ": " + std::strerror(errno));
    }
    return fd;
}

bool displayTaken(int n) {
    return fs::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
           fs::exists("/tmp/.X11-unix/X" + std::to_string(n));
}

std::string seconds(Millis ms) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(ms.count()) / 1000.0);
    return buf;
}

// Reads from a descriptor until EOF or the deadline; false on timeout
bool drain(int fd, std::string& into, Clock::time_point deadline) {
    char buf[4096];
    for (;;) {
        auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now()).count();
        if (left <= 0) {
            return false;
        }
        pollfd p{fd, POLLIN, 0};
        int r = ::poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR) {
            continue;
        }
        if (r <= 0) {
            return false;
        }
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return true;
        }
        into.append(buf, static_cast<std::size_t>(n));
    }
}

struct Pipe {
    int read = -1, write = -1;
    Pipe() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            fail(std::string("pipe: ") + std::strerror(errno));
        }
        read = fds[0];
        write = fds[1];
    }
    void closeWrite() {
        if (write >= 0) {
            ::close(write);
        }
        write = -1;
    }
    ~Pipe() {
        closeWrite();
        if (read >= 0) {
            ::close(read);
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
};

// The child's side of a spawn, with its standard output going to an open descriptor
pid_t spawn(const Child::Launch& launch, int outFd, int errFd) {
    std::set<std::string> drop(launch.unsetEnv.begin(), launch.unsetEnv.end());
    for (const auto& kv : launch.setEnv) {
        drop.insert(kv.first);
    }
    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry(*e);
        if (drop.count(entry.substr(0, entry.find('='))) == 0) {
            envStrings.push_back(entry);
        }
    }
    for (const auto& kv : launch.setEnv) {
        envStrings.push_back(kv.first + "=" + kv.second);
    }
    std::vector<char*> envp;
    for (auto& s : envStrings) {
        envp.push_back(s.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> args = launch.argv;
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    int inFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);

    pid_t pid = ::fork();
    if (pid < 0) {
        fail(std::string("fork: ") + std::strerror(errno));
    }
    if (pid == 0) {
        ::setpgid(0, 0);
        // Ends with the test, even when the test itself is killed
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::signal(SIGPIPE, SIG_DFL);
        if (launch.passFd >= 0) {
            if (launch.passFd == 3) {
                ::fcntl(3, F_SETFD, 0);
            } else {
                ::dup2(launch.passFd, 3);
            }
        }
        ::dup2(inFd, 0);
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        if (!launch.workDir.empty() && ::chdir(launch.workDir.c_str()) != 0) {
            ::_exit(126);
        }
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::setpgid(pid, pid); // also here, so that the group exists before we ever signal it
    ::close(inFd);
    return pid;
}

ExitStatus decode(int raw) {
    ExitStatus s;
    if (WIFEXITED(raw)) {
        s.exited = true;
        s.code = WEXITSTATUS(raw);
    } else if (WIFSIGNALED(raw)) {
        s.signal = WTERMSIG(raw);
        s.coreDumped = WCOREDUMP(raw);
    }
    return s;
}

} // namespace

std::string ExitStatus::describe() const {
    if (exited) {
        if (code == 127) {
            return "exit code 127 (could not be started)";
        }
        return "exit code " + std::to_string(code);
    }
    std::string s = "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    return coreDumped ? s + ", core dumped" : s;
}

// ---------------------------------------------------------------- Child

Child::Child(const Launch& launch) {
    int outFd = openOutput(launch.stdoutFile);
    int errFd = openOutput(launch.stderrFile);
    try {
        pid_ = spawn(launch, outFd, errFd);
    } catch (...) {
        ::close(outFd);
        ::close(errFd);
        throw;
    }
    ::close(outFd);
    ::close(errFd);
}

Child::Child(Child&& other) noexcept : pid_(other.pid_), status_(other.status_) {
    other.pid_ = -1;
}

Child& Child::operator=(Child&& other) noexcept {
    if (this != &other) {
        stop();
        pid_ = other.pid_;
        status_ = other.status_;
        other.pid_ = -1;
    }
    return *this;
}

Child::~Child() {
    stop();
}

bool Child::running() {
    return pid_ > 0 && !wait(0ms).has_value();
}

std::optional<ExitStatus> Child::wait(Millis timeout) {
    if (pid_ <= 0 || status_) {
        return status_;
    }
    auto deadline = Clock::now() + timeout;
    for (;;) {
        int raw = 0;
        pid_t r = ::waitpid(pid_, &raw, WNOHANG);
        if (r == pid_) {
            status_ = decode(raw);
            return status_;
        }
        if (r < 0 && errno != EINTR) {
            return std::nullopt;
        }
        if (Clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(5ms);
    }
}

void Child::stop(Millis grace) {
    // The group is only signalled while its leader is not yet reaped, so the
    // number can never have been handed to another process
    if (pid_ <= 0 || status_) {
        return;
    }
    ::kill(-pid_, SIGTERM);
    if (!wait(grace)) {
        ::kill(-pid_, SIGKILL);
        wait(5s);
    }
}

ToolResult runTool(const std::vector<std::string>& argv,
                   const std::vector<std::pair<std::string, std::string>>& env, Millis timeout,
                   const fs::path& workDir) {
    Pipe out;
    Child::Launch launch;
    launch.argv = argv;
    launch.setEnv = env;
    launch.workDir = workDir;
    int errFd = openOutput({});
    pid_t pid;
    try {
        pid = spawn(launch, out.write, errFd);
    } catch (...) {
        ::close(errFd);
        throw;
    }
    ::close(errFd);
    out.closeWrite();
    ToolResult result;
    auto deadline = Clock::now() + timeout;
    bool done = drain(out.read, result.out, deadline);
    int raw = 0;
    for (;;) {
        pid_t r = ::waitpid(pid, &raw, WNOHANG);
        if (r == pid) {
            result.status = decode(raw);
            return result;
        }
        if (!done || Clock::now() >= deadline) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &raw, 0);
            fail(joined(argv) + ": did not finish within " + seconds(timeout) + " s");
        }
        std::this_thread::sleep_for(2ms);
    }
}

// ---------------------------------------------------------------- XServer

void XServer::start(const fs::path& logFile, Millis timeout) {
    auto deadline = Clock::now() + timeout;
    // Start from a number of our own, so that parallel runs rarely meet
    int first = 100 + static_cast<int>(::getpid() % 400);
    for (int n = first; n < first + 300; ++n) {
        if (displayTaken(n)) {
            continue;
        }
        Pipe ready;
        Child::Launch launch;
        launch.argv = {"Xvfb",        ":" + std::to_string(n),
                       "-screen",     "0",
                       "1280x720x24", "-nolisten",
                       "tcp",         "-noreset",
                       "-displayfd",  "3"};
        launch.stdoutFile = logFile;
        launch.stderrFile = logFile;
        launch.passFd = ready.write;
        Child server(launch);
        ready.closeWrite();
        // Xvfb writes its display number to fd 3 once it accepts clients, and
        // closes it without a word when the number turned out to be in use
        std::string said;
        bool ended = drain(ready.read, said, deadline);
        if (!ended && said.find('\n') == std::string::npos) {
            fail("Xvfb :" + std::to_string(n) + " did not get ready within " + seconds(timeout) +
                 " s; its log:\n" + tail(readFile(logFile)));
        }
        if (said.find('\n') != std::string::npos && std::atoi(said.c_str()) == n) {
            server_ = std::move(server);
            display_ = n;
            return;
        }
        auto status = server.wait(2s);
        if (status && status->exited && status->code == 127) {
            fail("Xvfb could not be started: is it installed?");
        }
    }
    fail("no free X display number found");
}

XServer::~XServer() {
    stop();
}

void XServer::stop() {
    server_.stop();
}

int unusedDisplayNumber() {
    for (int n = 700 + static_cast<int>(::getpid() % 200);; ++n) {
        if (!displayTaken(n)) {
            return n;
        }
    }
}

// ---------------------------------------------------------------- Screenshot

Screenshot::Screenshot(const fs::path& file) : file_(file) {
    SetTraceLogLevel(LOG_WARNING);
    image_ = LoadImage(file.c_str());
    if (image_.data == nullptr) {
        fail("cannot read the screenshot " + file.string());
    }
}

Screenshot::Screenshot(Screenshot&& other) noexcept : file_(other.file_), image_(other.image_) {
    other.image_ = Image{};
}

Screenshot::~Screenshot() {
    if (image_.data != nullptr) {
        UnloadImage(image_);
    }
}

Color Screenshot::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) {
        fail("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside " +
             file_.filename().string());
    }
    return GetImageColor(image_, x, y);
}

// ---------------------------------------------------------------- GameSession

namespace {

const char* wineFolder() {
    const char* folder = std::getenv("CELLDASH_E2E_WINE");
    return folder != nullptr && *folder != '\0' ? folder : nullptr;
}

} // namespace

bool underWine() {
    return wineFolder() != nullptr;
}

fs::path gameBinary() {
    return underWine() ? fs::path(wineFolder()) / "game" / "cell-dash.exe"
                       : fs::path(CELLDASH_GAME_BINARY);
}

fs::path layoutProbe() {
    return underWine() ? fs::path(wineFolder()) / "e2e-layout-probe.exe"
                       : fs::path(CELLDASH_LAYOUT_PROBE);
}

std::vector<std::string> launchCommand(const fs::path& program) {
    if (underWine()) {
        return {"wine", program.string()};
    }
    return {program.string()};
}

std::vector<std::pair<std::string, std::string>> launchEnv() {
    if (!underWine()) {
        return {};
    }
    // Wine's own diagnostics off: the game's log alone on its outputs
    return {{"WINEPREFIX", (fs::path(wineFolder()) / "prefix").string()}, {"WINEDEBUG", "-all"}};
}

fs::path resourcesDir() {
    return CELLDASH_RESOURCES_DIR;
}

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
        x_.start(root_ / "xvfb.log");
        display_ = x_.name();
    } else {
        display_ = ":" + std::to_string(unusedDisplayNumber());
    }

    Child::Launch launch;
    launch.argv = launchCommand(gameBinary());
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
    launch.setEnv.insert(launch.setEnv.end(), options_.env.begin(), options_.env.end());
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

void GameSession::mouseDown(int button) {
    xdotool({"mousedown", std::to_string(button)});
}
void GameSession::mouseUp(int button) {
    xdotool({"mouseup", std::to_string(button)});
}

void GameSession::click(int button, Millis hold) {
    auto b = std::to_string(button);
    xdotool({"mousedown", b, "sleep", seconds(hold), "mouseup", b});
}

void GameSession::keyDown(const std::string& key) {
    xdotool({"keydown", key});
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

long GameSession::residentKiB() const {
    std::ifstream in("/proc/" + std::to_string(game_.pid()) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    fail("no VmRSS for the game process");
}

std::string GameSession::gameStdout() const {
    return readFile(root_ / "game.out");
}
std::string GameSession::gameStderr() const {
    return readFile(root_ / "game.err");
}

} // namespace e2e
