#include "platform/system_libraries.h"

#include <windows.h>

namespace {

// The first of the XInput libraries that GLFW tries, which Windows 8 and later
// and wine have
constexpr const wchar_t* xinputLibrary = L"xinput1_4.dll";

} // namespace

// Wine's XInput (8.0, as in Debian 12) has a thread that the library, when
// unloaded, stops and waits for: the thread says it is done before it has left
// the library's code, which may be gone by then, and the game ends with a page
// fault. GLFW unloads the library when it terminates, on a close and after a
// window that could not open. Held here too, the library goes only with the
// process, which ends the thread without waiting. On Windows this costs nothing
// but a reference to a library that GLFW loads anyway
void keepSystemLibraries() {
    LoadLibraryW(xinputLibrary);
}
