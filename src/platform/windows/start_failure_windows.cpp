#include "platform/start_failure.h"

#include <windows.h>

#include <cstdio>

namespace {

constexpr const wchar_t* failureTitle = L"Cell Dash";
constexpr const wchar_t* failureText =
    L"Cell Dash could not open its window: it needs OpenGL 2.1.\n\n"
    L"Update the graphics driver from the maker of the graphics card (Intel, AMD, "
    L"NVIDIA), then start the game again.\n\n"
    L"Over Remote Desktop, or in a virtual machine without 3D acceleration, the "
    L"game cannot start: play it on the computer itself.";

} // namespace

// A double click starts the game with no console, where its line would show:
// the box waits for the player
void reportStartFailure() {
    std::fprintf(stderr, "cell-dash: could not open the game window (it needs OpenGL 2.1)\n");
    MessageBoxW(nullptr, failureText, failureTitle, MB_OK | MB_ICONERROR);
}
