// Preloaded into the arm64 downloads' launchers (the tarball's and the Debian
// package's, both shell scripts) where this x86-64 machine plays them: the
// shell's exec of the arm64 game fails with "Exec format error" wherever the
// kernel has no binfmt_misc entry for arm64, so an exec of an arm64 program
// is handed to the qemu that CELLDASH_QEMU names instead. Every other exec
// goes through as it came. The game gets the environment without this
// library among its preloads; the others stay (a libfaketime named as
// /usr/$LIB/..., which each side's loader finds for its own machine).
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool isArm64Program(const char* path) {
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    Elf64_Ehdr header{};
    bool whole = ::read(fd, &header, sizeof header) == static_cast<ssize_t>(sizeof header);
    ::close(fd);
    return whole && std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
           header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_machine == EM_AARCH64;
}

// This library's own file, as the loader found it in LD_PRELOAD
std::string ownFile() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&isArm64Program), &info) == 0 ||
        info.dli_fname == nullptr) {
        return {};
    }
    return info.dli_fname;
}

// LD_PRELOAD's entries, split at spaces and colons as the loader does, less this library
std::string otherPreloads(const char* preload) {
    std::string own = ownFile(), kept, entry;
    for (const char* c = preload;; ++c) {
        if (*c == '\0' || *c == ' ' || *c == ':') {
            if (!entry.empty() && entry != own) {
                kept += (kept.empty() ? "" : ":") + entry;
            }
            entry.clear();
            if (*c == '\0') {
                return kept;
            }
        } else {
            entry += *c;
        }
    }
}

using Execve = int (*)(const char*, char* const[], char* const[]);

} // namespace

extern "C" int execve(const char* path, char* const argv[], char* const envp[]) {
    static auto real = reinterpret_cast<Execve>(::dlsym(RTLD_NEXT, "execve"));
    if (real == nullptr) {
        errno = ENOSYS;
        return -1;
    }
    const char* qemu = std::getenv("CELLDASH_QEMU");
    if (qemu == nullptr || *qemu == '\0' || !isArm64Program(path)) {
        return real(path, argv, envp);
    }
    // qemu PATH ARGS...: the program's own argv[0] goes with -0
    std::vector<char*> args{const_cast<char*>(qemu)};
    if (argv[0] != nullptr) {
        args.insert(args.end(), {const_cast<char*>("-0"), argv[0]});
    }
    args.push_back(const_cast<char*>(path));
    for (int i = 1; argv[0] != nullptr && argv[i] != nullptr; ++i) {
        args.push_back(argv[i]);
    }
    args.push_back(nullptr);

    std::vector<std::string> env;
    for (int i = 0; envp[i] != nullptr; ++i) {
        if (std::strncmp(envp[i], "LD_PRELOAD=", 11) != 0) {
            env.emplace_back(envp[i]);
        } else if (std::string rest = otherPreloads(envp[i] + 11); !rest.empty()) {
            env.push_back("LD_PRELOAD=" + rest);
        }
    }
    std::vector<char*> envPointers;
    for (auto& e : env) {
        envPointers.push_back(e.data());
    }
    envPointers.push_back(nullptr);
    return real(qemu, args.data(), envPointers.data());
}
