#include "app/frame_schedule.h"

namespace {

// A display frame this close before a pass's slot runs it: display frames come
// with a few ms of jitter, and a 60 Hz display (59.94 Hz and the like) puts its
// frames right at the slots, where waiting for the next frame would skip a pass.
// A quarter of the period (4 ms at 60 passes a second) takes up to 2 ms either
// way on both the frame and the one the grid started from, and keeps a 120 Hz
// frame, half a period early, from running the pass
constexpr double earlyShare = 0.25;

} // namespace

FrameSchedule::FrameSchedule(int passesPerSecond) : periodMs(1000.0 / passesPerSecond) {}

bool FrameSchedule::passDue(double nowMs) {
    if (started && nowMs < nextPassMs - earlyShare * periodMs)
        return false;
    // The slots stay on a fixed grid, so that early and late frames even out;
    // after a stall (a hidden tab, a long frame) the grid starts again from now
    // instead of catching up with a burst of passes
    bool behind = !started || nowMs - nextPassMs > periodMs;
    nextPassMs = behind ? nowMs + periodMs : nextPassMs + periodMs;
    started = true;
    return true;
}
