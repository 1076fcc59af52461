// The web version started into a staged scene, for bench/web: the same start-up,
// pace and passes as the browser entry (its pads and held releases included),
// and the page calls benchStage(level) once the game runs. Between passes the cops that came near
// the prisoner are sent back to their start spots, so up to 100 cops chase without a capture.
#include "app/frame_pass.h"
#include "platform/web/display_frame_time.h"
#include "platform/web/frame_schedule.h"
#include "platform/web/web_game.h"
#include "stage_world.h"

#include <emscripten/emscripten.h>

namespace {

bool staged = false;
FrameSchedule schedule{framesPerSecond};

void frame() {
    // As the game's entry: up to two passes on a slow display
    const int passes = schedule.passesDue(displayFrameTime());
    for (int pass = 0; pass < passes; ++pass) {
        webPass();
        if (staged)
            sendBackNearCops();
    }
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void benchStage(int level) {
    stageWorld(level, CopMode::Chasing);
    staged = true;
}

int main() {
    if (!startWebGame())
        return 1;
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
