#include "x_server.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The servers' display numbers, where each case's search starts and how far
// it goes, and above them the numbers given out as having no server: a case
// side by side that starts its server must never take one of those
constexpr int kFirstServer = 100, kServerStarts = 400, kServerTries = 300;
constexpr int kFirstUnused = kFirstServer + kServerStarts + kServerTries;
constexpr int kUnusedStarts = 200;

bool displayTaken(int n) {
    return fs::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
           fs::exists("/tmp/.X11-unix/X" + std::to_string(n));
}

} // namespace

void XServer::start(const fs::path& logFile, Millis timeout, const std::string& screen) {
    auto deadline = Clock::now() + timeout;
    // Start from a number of our own, so that parallel runs rarely meet
    int first = kFirstServer + static_cast<int>(::getpid() % kServerStarts);
    for (int n = first; n < first + kServerTries; ++n) {
        if (displayTaken(n)) {
            continue;
        }
        Pipe ready;
        Child::Launch launch;
        launch.argv = {CELLDASH_START_XVFB, screen, ":" + std::to_string(n)};
        launch.stderrFile = logFile;
        launch.stdoutFd = ready.write;
        Child server(launch);
        ready.closeWrite();
        // The server prints its display number once it accepts clients, and
        // ends without a word when the number turned out to be in use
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
    for (int n = kFirstUnused + static_cast<int>(::getpid() % kUnusedStarts);; ++n) {
        if (!displayTaken(n)) {
            return n;
        }
    }
}

} // namespace e2e
