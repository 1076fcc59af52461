// The floor in a browser, for bench/web: the level-1 picture with each image
// loaded once (floor_scene.h), through the same web raylib as the game, on the
// browser's frame loop at the game's pace of 60 passes a second, as the game's
// browser entry runs
#include "app/frame_pass.h"
#include "floor_scene.h"
#include "platform/web/console_log.h"
#include "platform/web/display_frame_time.h"
#include "platform/web/frame_schedule.h"
#include "platform/web/page_files.h"

#include <emscripten/emscripten.h>
#include <raylib.h>

namespace {

FrameSchedule schedule{framesPerSecond};
FloorScene* scene = nullptr;

void frame() {
    // As the game's entry: up to two passes on a slow display
    const int passes = schedule.passesDue(displayFrameTime());
    for (int pass = 0; pass < passes; ++pass)
        scene->frame();
}

} // namespace

int main() {
    // The game's own way of logging and of reading its files, which the game
    // pays too
    logToBrowserConsole();
    readFilesThroughThePage();
    InitWindow(960, 540, "same-picture floor");
    // Lives as long as the page: the browser runs the frame loop after main returns
    scene = new FloorScene(1, 0, false);
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
