// Child processes of the end-to-end tests: each in a process group of its own,
// so that only what a test started is ever signalled, and every wait bounded, so
// that a hung program fails the test with an exception instead of hanging the run
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;
using Millis = std::chrono::milliseconds;

// How a child process ended
struct ExitStatus {
    bool exited = false; // ended by returning from main or exit()
    int code = -1;       // exit code when exited
    int signal = 0;      // the signal that killed it otherwise
    bool coreDumped = false;
    std::string describe() const;
};

// A child in a process group of its own; killed (group-wide) when destroyed
class Child {
  public:
    struct Launch {
        std::vector<std::string> argv;
        std::vector<std::pair<std::string, std::string>> setEnv;
        std::vector<std::string> unsetEnv;
        std::filesystem::path workDir;    // empty: stay where we are
        std::filesystem::path stdoutFile; // empty: /dev/null
        std::filesystem::path stderrFile; // empty: /dev/null
        int stdoutFd = -1;                // a descriptor as standard output, in stdoutFile's place
    };

    Child() = default;
    explicit Child(const Launch& launch);
    Child(Child&& other) noexcept;
    Child& operator=(Child&& other) noexcept;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child();

    pid_t pid() const { return pid_; }
    bool running();
    // The exit status once the child has ended within the timeout
    std::optional<ExitStatus> wait(Millis timeout);
    // SIGTERM to the group, then SIGKILL if it has not ended after the grace time
    void stop(Millis grace = 2000ms);

  private:
    pid_t pid_ = -1;
    std::optional<ExitStatus> status_;
};

// Runs a short-lived tool to its end and returns its status and standard output;
// throws when it does not end within the timeout, a bound against a hang that
// leaves a busy machine's slowest tool call many times its quiet time
struct ToolResult {
    ExitStatus status;
    std::string out;
};
ToolResult runTool(const std::vector<std::string>& argv,
                   const std::vector<std::pair<std::string, std::string>>& env,
                   Millis timeout = 30s, const std::filesystem::path& workDir = {});

// Small helpers the harness's files share
[[noreturn]] void fail(const std::string& what);
std::string seconds(Millis ms); // "1.250", for messages and xdotool's sleep
std::string joined(const std::vector<std::string>& argv);
std::string readFile(const std::filesystem::path& file);
// The last lines of a log, for failure messages
std::string tail(const std::string& text, std::size_t lines = 15);

// A pipe whose ends are closed with it
struct Pipe {
    int read = -1, write = -1;
    Pipe();
    ~Pipe();
    void closeWrite();
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
};
// Reads from a descriptor until EOF or the deadline; false on timeout
bool drain(int fd, std::string& into, std::chrono::steady_clock::time_point deadline);

} // namespace e2e
