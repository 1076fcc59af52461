#include "platform/parent_console.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>

namespace {

bool hasHandle(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// Points a C stream, and the handle Windows keeps for it, at the console
void toConsole(std::FILE* stream, DWORD which) {
    HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return;
    const int descriptor = _open_osfhandle(reinterpret_cast<std::intptr_t>(console), _O_TEXT);
    std::FILE* opened = descriptor < 0 ? nullptr : _fdopen(descriptor, "w");
    if (opened == nullptr) {
        CloseHandle(console);
        return;
    }
    SetStdHandle(which, console);
    // The C library started the stream with no file, and freopen refuses such
    // a stream (wine's msvcrt does): one laid over it writes where it writes
    *stream = *opened;
    // Each line as it is written, as a console shows a console program's
    std::setvbuf(stream, nullptr, _IONBF, 0);
}

} // namespace

// A GUI program gets no console: a double click opens the game alone. Started
// from cmd or PowerShell it gets no outputs either, where a console program
// would write into that window; attached to it, raylib's log and the
// start-failure line reach it as they did. Outputs handed on (a pipe, a file)
// stay as they are, and with no console to attach to, nothing changes
void useParentConsole() {
    if (hasHandle(STD_ERROR_HANDLE))
        return;
    // Wine gives a program started from a console that console already
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED)
        return;
    if (!hasHandle(STD_OUTPUT_HANDLE))
        toConsole(stdout, STD_OUTPUT_HANDLE);
    toConsole(stderr, STD_ERROR_HANDLE);
}
