/*
 * Starts child processes and collects their output and exit status. Child and runTool() share
 * spawn(), which gives a child its own process group, and decode(), which reads the raw wait
 * status. A Child runs alongside the test until it ends or is stopped, at the latest by its
 * destructor, while runTool() blocks until the tool has ended and returns what it printed. A
 * failed fork or an overrun tool ends in fail(), but a program that cannot be executed shows up as
 * exit code 127.
 */
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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

std::string tail(const std::string& text, std::size_t lines) {
    std::size_t pos = text.size();
    // The extra round steps over the newline that ends the text. For "a\nb\n" and one line, the
    // first round finds the last newline, the second the one after "a", and "b\n" is returned.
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

std::string seconds(Millis ms) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(ms.count()) / 1000.0);
    return buf;
}

// Returns true once the stream has ended or a read fails, false when the deadline passes or poll
// fails. What was read until then stays in the string either way.
bool drain(int fd, std::string& into, Clock::time_point deadline) {
    char buf[4096];
    for (;;) {
        // The time left is worked out afresh each round, so neither interrupted calls nor a steady
        // trickle of output can stretch the deadline.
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

Pipe::Pipe() {
    int fds[2];
    // Close-on-exec keeps both ends out of other programs started meanwhile; one holding the write
    // end would delay end of file. The copy that dup2 makes in spawn() does not carry the flag.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        fail(std::string("pipe: ") + std::strerror(errno));
    }
    read = fds[0];
    write = fds[1];
}

void Pipe::closeWrite() {
    if (write >= 0) {
        ::close(write);
    }
    write = -1;
}

Pipe::~Pipe() {
    closeWrite();
    if (read >= 0) {
        ::close(read);
    }
}

namespace {

int openOutput(const fs::path& file) {
    const char* path = file.empty() ? "/dev/null" : file.c_str();
    // Appending lets standard output and standard error go to one log through separate descriptors
    // without overwriting each other. It also keeps what the file already holds.
    int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail(std::string("cannot open ") + path + ": " + std::strerror(errno));
    }
    return fd;
}

// The child's side of a spawn, with its standard output going to an open descriptor
pid_t spawn(const Child::Launch& launch, int outFd, int errFd) {
    // Names about to be set are dropped from the inherited environment too, so each appears once
    // with the new value. A name in both lists ends up set.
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
    // The pointers lead into envStrings, so they are taken only once it is complete: growing it
    // could move the strings. The lists are built before the fork, as a threaded process's child
    // should not allocate memory before exec.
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
        ::dup2(inFd, 0);
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        // Exit code 126 tells a working directory that could not be entered from 127, a program
        // that could not be executed.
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
    // A descriptor from the caller is duplicated, so the close below ends only the copy and the
    // caller keeps its own.
    int outFd = launch.stdoutFd >= 0 ? ::fcntl(launch.stdoutFd, F_DUPFD_CLOEXEC, 0)
                                     : openOutput(launch.stdoutFile);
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
    // Without a pid the moved-from object's destructor has nothing to stop, so the process lives
    // on under its new owner.
    other.pid_ = -1;
}

Child& Child::operator=(Child&& other) noexcept {
    if (this != &other) {
        // The process held so far is ended before its pid is overwritten; after that nothing could
        // signal or reap it.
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
    // waitpid hands out an exit status only once, so it is kept and returned to later callers. A
    // Child that never started gives an empty result.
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
        // The deadline is checked after waitpid, so a timeout of zero still looks once, which
        // running() relies on.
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
    // SIGKILL follows only if the leader has not ended within the grace period. The second wait
    // then reaps it and records its status.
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
    // The parent's write end has to go before reading: while it is open, drain() would see no end
    // of file and would run to its deadline.
    out.closeWrite();
    ToolResult result;
    auto deadline = Clock::now() + timeout;
    bool done = drain(out.read, result.out, deadline);
    int raw = 0;
    // End of output does not mean the process has ended, so its status is polled separately. A
    // tool that has exited while something else holds its output open still returns normally, with
    // the output read so far.
    for (;;) {
        pid_t r = ::waitpid(pid, &raw, WNOHANG);
        if (r == pid) {
            result.status = decode(raw);
            return result;
        }
        // The whole group is killed, so that helpers the tool started go too, and the blocking
        // waitpid leaves no zombie behind.
        if (!done || Clock::now() >= deadline) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &raw, 0);
            fail(joined(argv) + ": did not finish within " + seconds(timeout) + " s");
        }
        std::this_thread::sleep_for(2ms);
    }
}

} // namespace e2e
