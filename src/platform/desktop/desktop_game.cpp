/*
 * Ties start-up, the scaled window and the pass log together for the desktop.
 */
#include "platform/desktop/desktop_game.h"

#include "app/frame_pass.h"
#include "app/start_up.h"
#include "platform/desktop/pass_log.h"
#include "platform/desktop/scaled_window.h"
#include "platform/desktop/window_input.h"
#include "platform/gamepad_edge.h"

#include <raylib.h>

namespace {

PassLog passLog;

} // namespace

bool startDesktopGame() {
    // The GLFW platform hint counts only if set before startUp opens the window.
    chooseWindowSystem();
    if (!startUp())
        return false;
    showAtScale();
    passLog.open(randSeed());
    // EndDrawing waits out the rest of each pass's 1/60 s
    SetTargetFPS(framesPerSecond);
    return true;
}

void desktopPass() {
    gamepadsBeforePass();
    // Logged before the frame runs, since EndDrawing inside scaledFramePass already reads the next
    // pass's input.
    passLog.passStarts(keptFromRaylib);
    scaledFramePass(drawPicture);
}

void closeDesktopGame() {
    closeScaledWindow();
    CloseWindow();
}
