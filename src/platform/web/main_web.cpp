// Cell Dash in a browser. The browser owns the frame loop: it calls frame()
// once per display refresh, whatever the display's rate, so nothing waits
// inside a frame (where raylib's own frame timer would keep a core busy).
// The game keeps its own pace of 60 passes a second on a schedule over those
// calls: a display frame with no pass due draws nothing, and the browser keeps
// showing the last picture; one with two due (a display below 60 Hz) runs
// both, and shows the second's picture.
//
// Input reaches raylib through emscripten's GLFW callbacks, in front of which
// the page's filter stands (platform/web/web_game.cpp): the pointer lands on
// whole game pixels, as on the desktop, and a press and release that both
// come between two passes still count (the page's web/input.js hands over
// keys by their place on the keyboard and turns taps into clicks); gamepads,
// read before each pass, press raylib's own callbacks
// (platform/gamepad_edge.h). F12 and the page's Screenshot button are the
// page's to hear (raylib's own F12 check, made right after it polls, never
// sees a browser's key, which comes between frames): the page asks for the
// picture through the hook below within the key's or click's own event, the
// one time that every browser lets it hand over a download. The page also
// hears when the game ends.
#include "app/frame_pass.h"
#include "platform/picture_scale.h"
#include "platform/screenshot_name.h"
#include "platform/web/display_frame_time.h"
#include "platform/web/frame_schedule.h"
#include "platform/web/test_hooks.h"
#include "platform/web/web_game.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <emscripten/emscripten.h>
#include <raylib.h>

namespace {

FrameSchedule schedule{framesPerSecond};

void frame() {
    // The exit key, read where the desktop loop reads WindowShouldClose
    if (glfwWindowShouldClose(glfwGetCurrentContext())) {
        emscripten_cancel_main_loop();
        CloseWindow();
        emscripten_run_script("Module.gameEnded()");
        return;
    }
    const double nowMs = displayFrameTime();
    const int passes = schedule.passesDue(nowMs);
    noteDisplayFrame(nowMs, passes);
    for (int pass = 0; pass < passes; ++pass)
        webPass();
}

} // namespace

// The page's fit of the canvas (web/fit.js): the whole multiples of the
// desktop window's rule, for a space in device pixels
extern "C" EMSCRIPTEN_KEEPALIVE int fittingPictureMultiple(double width, double height) {
    return fittingMultiple(width, height);
}

// F12 or the page's Screenshot button: the picture on show, as the desktop
// saves it. The page's canvas keeps its drawing between frames
// (web/loader.js), so it can be read between them too. raylib saves it into
// the page's memory only, where the page takes it to offer as a download
extern "C" EMSCRIPTEN_KEEPALIVE void saveScreenshot() {
    TakeScreenshot(nextScreenshotName());
}

int main() {
    if (!startWebGame()) {
        emscripten_run_script("Module.gameFailed()");
        return 1;
    }
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
