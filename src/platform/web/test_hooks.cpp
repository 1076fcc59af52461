// The browser tests' ways into the game: a record of the display frames, and
// the game's pass schedule replayed over frame times the tests hand it
#include "platform/web/test_hooks.h"

#include "app/frame_pass.h"
#include "platform/web/frame_schedule.h"

#include <emscripten/emscripten.h>

namespace {

FrameSchedule replay{framesPerSecond}; // apart from the game's own

EM_JS(void, keepDisplayFrame, (double ms, int passes), {
    if (Array.isArray(globalThis.displayFrameLog))
        globalThis.displayFrameLog.push([ ms, passes ]);
});

} // namespace

void noteDisplayFrame(double ms, int passes) {
    keepDisplayFrame(ms, passes);
}

// The game's own schedule, run afresh over frame times the page hands it one
// by one: what the game decided for each display frame of a log, replayed
extern "C" EMSCRIPTEN_KEEPALIVE void startScheduleReplay() {
    replay = FrameSchedule{framesPerSecond};
}
extern "C" EMSCRIPTEN_KEEPALIVE int replaySchedule(double nowMs) {
    return replay.passesDue(nowMs);
}
