// Cell Dash in a browser. The browser owns the frame loop: it calls one frame
// pass per display refresh, so nothing waits inside a frame, where raylib's
// own frame timer would keep a core busy. The page (web/index.html) hears
// through the hooks below when a screenshot is ready and when the game ends.
#include "app/start_up.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <emscripten/emscripten.h>
#include <raylib.h>

namespace {

bool screenshotAsked = false;
int screenshotCount = 0;

void frame() {
    // The exit key, read where the desktop loop reads WindowShouldClose
    if (glfwWindowShouldClose(glfwGetCurrentContext())) {
        emscripten_cancel_main_loop();
        CloseWindow();
        emscripten_run_script("Module.gameEnded()");
        return;
    }
    // Browser events arrive between frames, so raylib's own F12 check, made
    // right after it polls, never sees a press here: the key is read before
    // the pass, like the game's own keys, and the frame saved after it
    bool save = IsKeyPressed(KEY_F12) || screenshotAsked;
    screenshotAsked = false;
    framePass();
    if (save) {
        TakeScreenshot(TextFormat("screenshot%03i.png", screenshotCount++));
        // raylib saves into the page's memory only: the page offers it as a download
        emscripten_run_script("Module.offerScreenshots()");
    }
}

} // namespace

// The page's screenshot button: the picture of the next whole frame
extern "C" EMSCRIPTEN_KEEPALIVE void requestScreenshot() {
    screenshotAsked = true;
}

int main() {
    if (!startUp()) {
        emscripten_run_script("Module.gameFailed()");
        return 1;
    }
    // startUp asks raylib for 60 frames a second, which it holds by waiting in
    // EndDrawing: here the display's refresh paces the frames instead
    SetTargetFPS(0);
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
