// Cell Dash in a browser. The browser owns the frame loop: it calls frame()
// once per display refresh, whatever the display's rate, so nothing waits
// inside a frame (where raylib's own frame timer would keep a core busy).
// The game keeps its own pace of 60 passes a second on a schedule over those
// calls: a display frame with no pass due draws nothing, and the browser keeps
// showing the last picture; one with two due (a display below 60 Hz) runs
// both, and shows the second's picture.
//
// Input reaches raylib through emscripten's GLFW callbacks, which this entry
// sits in front of: the pointer lands on whole game pixels, as on the desktop,
// and a press and release that both come between two passes still count (the
// page, web/index.html, hands over keys by their place on the keyboard and
// turns taps into clicks); gamepads, read before each pass, press raylib's
// own callbacks (platform/gamepad_edge.h). F12 and the page's Screenshot button are
// the page's to hear (raylib's own F12 check, made right after it polls, never
// sees a browser's key, which comes between frames): the page asks for the
// picture through the hook below within the key's or click's own event, the
// one time that every browser lets it hand over a download. The page also
// hears when the game ends.
#include "app/frame_pass.h"
#include "app/start_up.h"
#include "platform/gamepad_edge.h"
#include "platform/held_releases.h"
#include "platform/picture_scale.h"
#include "platform/web/console_log.h"
#include "platform/web/display_frame_time.h"
#include "platform/web/frame_schedule.h"
#include "platform/web/page_files.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <emscripten/emscripten.h>
#include <raylib.h>

#include <cmath>

namespace {

FrameSchedule schedule{framesPerSecond};
FrameSchedule replay{framesPerSecond}; // the page's replay of a log, apart from the game's own
int screenshotCount = 0;

// ---------------------------------------------------------------- input, in front of raylib's
GLFWkeyfun raylibKey = nullptr;
GLFWmousebuttonfun raylibButton = nullptr;
GLFWcursorposfun raylibPointer = nullptr;
HeldReleases heldKeys;
HeldReleases heldButtons;

void keyArrived(GLFWwindow* window, int key, int scancode, int action, int mods) {
    if (heldKeys.letThrough(key, action))
        raylibKey(window, key, scancode, action, mods);
}

void buttonArrived(GLFWwindow* window, int button, int action, int mods) {
    if (heldButtons.letThrough(button, action))
        raylibButton(window, button, action, mods);
}

// The browser places the pointer between pixels when the canvas is scaled; the
// game tests its buttons on whole pixels, as the desktop's pointer stands
void pointerMoved(GLFWwindow* window, double x, double y) {
    raylibPointer(window, std::floor(x), std::floor(y));
}

void releaseKey(int key) {
    raylibKey(glfwGetCurrentContext(), key, 0, GLFW_RELEASE, 0);
}

void releaseButton(int button) {
    raylibButton(glfwGetCurrentContext(), button, GLFW_RELEASE, 0);
}

void standInFrontOfRaylib() {
    GLFWwindow* window = glfwGetCurrentContext();
    raylibKey = glfwSetKeyCallback(window, keyArrived);
    raylibButton = glfwSetMouseButtonCallback(window, buttonArrived);
    raylibPointer = glfwSetCursorPosCallback(window, pointerMoved);
}

// ---------------------------------------------------------------- the frame
// Each display frame's time and the passes it ran, kept where the page asks
// for them by setting window.displayFrameLog to an array before the game
// starts (the browser tests judge the pace by it)
EM_JS(void, noteDisplayFrame, (double ms, int passes), {
    if (Array.isArray(globalThis.displayFrameLog))
        globalThis.displayFrameLog.push([ ms, passes ]);
});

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
    for (int pass = 0; pass < passes; ++pass) {
        gamepadsBeforePass();
        framePass();
        // The pass has seen every press so far: the releases that waited for
        // it follow, and a second pass in this frame sees them
        heldKeys.passRan(releaseKey);
        heldButtons.passRan(releaseButton);
    }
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
    TakeScreenshot(TextFormat("screenshot%03i.png", screenshotCount++));
}

// The game's own schedule, run afresh over frame times the page hands it one
// by one: what the game decided for each display frame of a log, replayed
extern "C" EMSCRIPTEN_KEEPALIVE void startScheduleReplay() {
    replay = FrameSchedule{framesPerSecond};
}
extern "C" EMSCRIPTEN_KEEPALIVE int replaySchedule(double nowMs) {
    return replay.passesDue(nowMs);
}

int main() {
    logToBrowserConsole();
    readFilesThroughThePage();
    if (!startUp()) {
        emscripten_run_script("Module.gameFailed()");
        return 1;
    }
    // Before anything else stands in front of raylib's input callbacks, so
    // that the pads press raylib's own, in game pixels
    joinGamepads();
    standInFrontOfRaylib();
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
