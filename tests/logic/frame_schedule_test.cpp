#include "platform/web/frame_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr double passMs = 1000.0 / 60;
constexpr double jitterMs = 2; // each display frame up to this much early or late

// A display of a given rate, its frames' times jittered, seeded so that every
// run sees the same frames
class Display {
  public:
    Display(double hz, unsigned seed) : intervalMs(1000.0 / hz), random(seed) {}
    double intervalMs;
    // The time of display frame n, counted from startMs
    double frameTime(long n, double startMs = 0) {
        return startMs + static_cast<double>(n) * intervalMs + jitter(random);
    }

  private:
    std::mt19937 random;
    std::uniform_real_distribution<double> jitter{-jitterMs, jitterMs};
};

struct Frame {
    long frame; // the display frame's number
    double ms;  // its time
    int passes; // the passes it ran, at least one
};

// The display frames that ran passes, when a schedule runs over this display's frames
std::vector<Frame> passes(FrameSchedule& schedule, Display& display, double seconds,
                          double startMs = 0) {
    std::vector<Frame> out;
    const long frames = static_cast<long>(seconds * 1000 / display.intervalMs);
    for (long n = 0; n < frames; ++n) {
        const double t = display.frameTime(n, startMs);
        if (const int due = schedule.passesDue(t); due > 0)
            out.push_back({n, t, due});
    }
    return out;
}

long passCount(const std::vector<Frame>& frames) {
    long sum = 0;
    for (const Frame& f : frames)
        sum += f.passes;
    return sum;
}

const double rates[] = {29.5, 30, 40, 48, 50, 59.94, 60, 75, 90, 120, 144, 165, 240};

// Passes a second the game gets on a display: 60, or two in each frame of a
// display too slow for that. Two written here, not read from the schedule:
// 30 Hz displays need them
constexpr int mostPerFrame = 2;
double passesASecond(double hz) {
    return std::min(60.0, mostPerFrame * hz);
}

TEST(FrameScheduleTest, SixtyPassesASecondOnEveryDisplayEvenlySpread) {
    for (const double hz : rates) {
        for (unsigned seed = 1; seed <= 5; ++seed) {
            FrameSchedule schedule{60};
            Display display{hz, seed};
            const double seconds = 20;
            const std::vector<Frame> run = passes(schedule, display, seconds);
            const long frames = static_cast<long>(seconds * 1000 / display.intervalMs);
            SCOPED_TRACE(testing::Message() << hz << " Hz, seed " << seed);
            // Up to two passes short where the first frames settle the grid
            EXPECT_NEAR(static_cast<double>(passCount(run)), passesASecond(hz) * seconds, 2);
            if (hz == 60) {
                // Frames at the game's own rate: one pass in each, never two
                EXPECT_EQ(static_cast<long>(run.size()), frames);
                EXPECT_EQ(passCount(run), frames);
                continue;
            }
            if (hz < 60) {
                // A slower display runs a pass in each frame, and a second one in
                // the frames that make up for its slowness: never a frame left
                // without, nor one that runs the pass a frame before it missed
                EXPECT_EQ(static_cast<long>(run.size()), frames);
                const double perFrame = 60 / hz;
                const int fewest = std::min(static_cast<int>(std::floor(perFrame)), mostPerFrame);
                const int most = std::min(static_cast<int>(std::ceil(perFrame)), mostPerFrame);
                // The first frame starts the grid, and frames a jitter off
                // their slots find it there until one of them, running a pass
                // less, settles it: two such frames at most in a run
                long offPattern = 0;
                for (const Frame& f : run)
                    offPattern += f.passes != fewest && f.passes != most;
                EXPECT_LE(offPattern, 2);
                continue;
            }
            // Evenly spread: never a pass dropped and made up later. Where a
            // display frame outlasts twice the jitter's span, a frame's time
            // tells its slot, and the passes fall the display's whole frames
            // per pass apart, rounded down or up (2 at 120 Hz, 1 or 2 at 75 Hz)
            const double framesPerPass = hz / 60;
            const bool clearSlots = display.intervalMs > 4 * jitterMs;
            for (std::size_t i = 1; i < run.size(); ++i) {
                ASSERT_EQ(run[i].passes, 1) << "frame " << run[i].frame;
                ASSERT_LE(run[i].ms - run[i - 1].ms, passMs + display.intervalMs + 2 * jitterMs)
                    << "pass " << i;
                const long apart = run[i].frame - run[i - 1].frame;
                if (clearSlots) {
                    ASSERT_TRUE(apart == static_cast<long>(std::floor(framesPerPass)) ||
                                apart == static_cast<long>(std::ceil(framesPerPass)))
                        << "pass " << i << " came " << apart << " frames after the one before";
                }
            }
        }
    }
}

TEST(FrameScheduleTest, AfterAStallTheScheduleStartsAgainFromNowWithoutABurst) {
    // A hidden tab (5 s without display frames), and a frame that took six passes' time
    const double stallsMs[] = {5000, 6 * passMs};
    for (const double stallMs : stallsMs) {
        for (const double hz : rates) {
            SCOPED_TRACE(testing::Message() << hz << " Hz, " << stallMs << " ms");
            FrameSchedule schedule{60};
            Display display{hz, 7};
            const double before = 3;
            passes(schedule, display, before);
            const double resumeMs = before * 1000 + stallMs;
            const std::vector<Frame> after = passes(schedule, display, 1, resumeMs);
            ASSERT_FALSE(after.empty());
            EXPECT_EQ(after.front().frame, 0) << "the first frame after it runs a pass";
            EXPECT_EQ(after.front().passes, 1) << "and only one";
            // Then the display's usual pace, from that frame on
            const double seconds = (after.back().ms - after.front().ms) / 1000;
            EXPECT_NEAR(static_cast<double>(passCount(after) - 1) / seconds, passesASecond(hz), 2);
        }
    }
}

} // namespace
