#include "platform/web/frame_schedule.h"

#include <algorithm>
#include <cmath>

namespace {

// A display frame this close before a pass's slot runs it: display frames come
// with a few ms of jitter, and a 60 Hz display (59.94 Hz and the like) puts its
// frames right at the slots, where waiting for the next frame would skip a pass.
// A quarter of the period (4 ms at 60 passes a second) takes up to 2 ms either
// way on both the frame and the one the grid started from, and keeps a 120 Hz
// frame, half a period early, from running the pass. A frame's second pass
// waits for its own slot: were it early too, a 59.94 Hz display, once it has
// run its second pass, would sit right at the margin and switch between frames
// of none and of two
constexpr double earlyShare = 0.25;
// Periods behind the grid that make a stall (a hidden tab, a long frame). A
// 30 Hz display runs two passes in each frame with the grid up to two periods
// behind it, and its jitter adds to that: four leave room for both
constexpr double stallPeriods = 4;
// Periods still overdue after a frame's passes that the grid keeps: one, the
// most that a display slower than two passes a frame (29.5 Hz) can leave
// without falling further behind, and the least that jitter at 30 Hz needs
constexpr double overduePeriods = 1;

} // namespace

FrameSchedule::FrameSchedule(int passesPerSecond) : periodMs(1000.0 / passesPerSecond) {}

int FrameSchedule::passesDue(double nowMs) {
    // After a stall the grid starts again from now instead of catching up with
    // a burst of passes
    if (!started || nowMs - nextPassMs > stallPeriods * periodMs) {
        started = true;
        nextPassMs = nowMs + periodMs;
        return 1;
    }
    if (nowMs < nextPassMs - earlyShare * periodMs)
        return 0;
    // The slots stay on a fixed grid, so that early and late frames even out
    const double slotsPast = std::max(0.0, std::floor((nowMs - nextPassMs) / periodMs));
    const int passes = static_cast<int>(std::min(1 + slotsPast, double{maxPassesPerFrame}));
    nextPassMs += passes * periodMs;
    // A display too slow for the passes drops the slots it cannot run
    nextPassMs = std::max(nextPassMs, nowMs - overduePeriods * periodMs);
    return passes;
}
