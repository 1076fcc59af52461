#include "app/frame_schedule.h"

#include <gtest/gtest.h>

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

struct Pass {
    long frame; // the display frame that ran it
    double ms;  // that frame's time
};

// The passes that a schedule runs over this display's frames
std::vector<Pass> passes(FrameSchedule& schedule, Display& display, double seconds,
                         double startMs = 0) {
    std::vector<Pass> out;
    const long frames = static_cast<long>(seconds * 1000 / display.intervalMs);
    for (long n = 0; n < frames; ++n) {
        const double t = display.frameTime(n, startMs);
        if (schedule.passDue(t))
            out.push_back({n, t});
    }
    return out;
}

struct Rate {
    double hz;
    bool everyFrame; // the display is no faster than the game: a pass in each frame
};
const Rate rates[] = {{50, true},   {59.94, true}, {60, true},   {75, false}, {90, false},
                      {120, false}, {144, false},  {165, false}, {240, false}};

TEST(FrameScheduleTest, SixtyPassesASecondOnEveryDisplayAndNoneSkippedOnSlowerOnes) {
    for (const Rate& rate : rates) {
        for (unsigned seed = 1; seed <= 5; ++seed) {
            FrameSchedule schedule{60};
            Display display{rate.hz, seed};
            const double seconds = 20;
            const std::vector<Pass> run = passes(schedule, display, seconds);
            const long frames = static_cast<long>(seconds * 1000 / display.intervalMs);
            SCOPED_TRACE(testing::Message() << rate.hz << " Hz, seed " << seed);
            if (rate.everyFrame) {
                EXPECT_EQ(static_cast<long>(run.size()), frames);
                continue;
            }
            EXPECT_NEAR(static_cast<double>(run.size()), 60 * seconds, 1);
            // Evenly spread: never a pass dropped and made up later. Where a
            // display frame outlasts twice the jitter's span, a frame's time
            // tells its slot, and the passes fall the display's whole frames
            // per pass apart, rounded down or up (2 at 120 Hz, 1 or 2 at 75 Hz)
            const double framesPerPass = rate.hz / 60;
            const bool clearSlots = display.intervalMs > 4 * jitterMs;
            for (std::size_t i = 1; i < run.size(); ++i) {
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
    for (const Rate& rate : rates) {
        SCOPED_TRACE(testing::Message() << rate.hz << " Hz");
        FrameSchedule schedule{60};
        Display display{rate.hz, 7};
        const double before = 3;
        passes(schedule, display, before);
        // A hidden tab: no display frames for 5 s, then a second of them
        const double resumeMs = (before + 5) * 1000;
        const std::vector<Pass> after = passes(schedule, display, 1, resumeMs);
        ASSERT_FALSE(after.empty());
        EXPECT_EQ(after.front().frame, 0) << "the first frame after it runs a pass";
        const double expected = rate.everyFrame ? 1000 / display.intervalMs : 60;
        EXPECT_NEAR(static_cast<double>(after.size()), expected, 2);
    }
}

} // namespace
