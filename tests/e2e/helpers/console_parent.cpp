// A console program that starts another, given on its command line, as
// Windows starts a GUI program from a console (cmd, PowerShell): with no
// standard handles of its own, only the console to attach to. Waits for it
// and ends with its exit code. Wine hands a GUI program its parent's
// handles, so a plain start under wine would not show whether the game
// finds the console by itself.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        return 2;
    }
    // The command line after this program's own name, as it was written
    wchar_t* line = GetCommandLineW();
    wchar_t* rest = std::wcsstr(line, argv[1]);
    if (rest == nullptr) {
        return 2;
    }
    if (rest > line && rest[-1] == L'"') {
        --rest;
    }
    STARTUPINFOW start{};
    start.cb = sizeof start;
    // Null standard handles, stated: none are inherited
    start.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, rest, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start,
                        &started)) {
        return 3;
    }
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(started.hProcess, &code);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return static_cast<int>(code);
}
