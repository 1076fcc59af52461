// Long headless runs: a bot plays whole games through the real frame loop with
// random input, and the World's invariants are checked after every frame
#include "world_fixture.h"

#include "app/start_up.h"

#include <random>

namespace {

// Drives the global world from a seed: each run resets and builds it, then for every frame the bot
// sets pointer and keys from the current state, framePass plays the frame, and the globals and
// recorded sprite positions are held to their bounds. Events seen between frames are tallied, and
// the tests read the tally at the end so that an uneventful run fails.
struct Size {
    int w, h;
};
// Sprites that are always drawn clamped, by the file they are drawn from
const std::map<std::string, Size> clampedSizes = {
    {"resources/newCop.png", {60, 87}},      {"resources/newCopFlipped.png", {60, 87}},
    {"resources/newPrisoner.png", {60, 94}}, {"resources/newPrisonerFlipped.png", {60, 94}},
    {"resources/door.png", {52, 100}},       {"resources/doorGreen.png", {52, 100}},
    {"resources/lock.png", {52, 100}},       {"resources/key.png", {50, 22}}};

// Passed by reference through successive runs, so the totals span all seeds of a test and no
// single seed has to reach everything.
struct Coverage {
    int maxLevel = 0, captures = 0, gameOvers = 0, frozenFrames = 0;
};

class Bot {
  public:
    explicit Bot(unsigned seed) : rng(seed) {}

    void chooseInput() {
        std::set<int> keys;
        if (!gameStarted) {
            rldouble::pointAt(480, chance(0.8) ? 300.0f : 240.0f);
            if (chance(0.2))
                rldouble::click();
        } else if (lives <= 0) {
            rldouble::pointAt(chance(0.8) ? 450.0f : 100.0f, 380);
            if (chance(0.2))
                rldouble::click(chance(0.9) ? MOUSE_BUTTON_LEFT : MOUSE_BUTTON_RIGHT);
        } else {
            const Sprite& target = keyInPlay ? key : door;
            if (chance(0.75)) {
                // The 2 pixel slack stops jitter: the prisoner moves 3 pixels a frame, so from 2
                // away a step would land 1 past the target.
                if (target.x < player.x - 2)
                    keys.insert(chance(0.5) ? KEY_LEFT : KEY_A);
                if (target.x > player.x + 2)
                    keys.insert(chance(0.5) ? KEY_RIGHT : KEY_D);
                if (target.y < player.y - 2)
                    keys.insert(chance(0.5) ? KEY_UP : KEY_W);
                if (target.y > player.y + 2)
                    keys.insert(chance(0.5) ? KEY_DOWN : KEY_S);
            } else {
                // Each key is drawn independently, so opposite directions can be held together and
                // the prisoner gets pushed against walls and cops.
                for (int k : {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_W, KEY_A, KEY_S, KEY_D})
                    if (chance(0.2))
                        keys.insert(k);
            }
            if (chance(0.5))
                keys.insert(KEY_E);
            // The freeze budget is 300 frames and play never refills it; at 3% even 6000 frames
            // use about 180 on average.
            if (chance(0.03))
                keys.insert(KEY_P);
        }
        // Called on the menu screens too, where the empty set releases keys held during play.
        rldouble::hold(keys);
    }

  private:
    std::mt19937 rng;
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
};

// An ASSERT leaves only this function, so the caller has to look for a fatal failure itself.
void checkFrame(int frameNumber) {
    ASSERT_LE(lives, 3);
    ASSERT_GE(level, 1);
    ASSERT_EQ(score % 500, 0);
    ASSERT_GE(freezeTime, 0);
    ASSERT_LE(freezeTime, 300);
    ASSERT_GE(knockbackFrames, 0);
    ASSERT_LE(knockbackFrames, 25);
    ASSERT_GE(caughtBy, 0);
    ASSERT_LT(caughtBy, copPoolSize);
    int copDraws = 0;
    for (const auto& d : rldouble::drawsOfFrame(frameNumber)) {
        auto it = clampedSizes.find(d.path);
        if (it == clampedSizes.end())
            continue;
        copDraws += d.path.find("Cop") != std::string::npos;
        const Size s = it->second;
        ASSERT_GE(d.position.x, 40) << d.path;
        ASSERT_GE(d.position.y, 40) << d.path;
        // The walls are 40 and 920 across, 40 and 500 down; a 60 by 87 cop may thus stand at x 40
        // to 860 and y 40 to 413.
        ASSERT_LE(d.position.x, 920 - s.w) << d.path;
        ASSERT_LE(d.position.y, 500 - s.h) << d.path;
    }
    ASSERT_LE(copDraws, copPoolSize);
}

void run(unsigned seed, int frames, int startingLevel, Coverage& seen) {
    rldouble::reset();
    resetWorld();
    std::srand(seed);
    buildWorld();
    level = startingLevel;
    Bot bot(seed);
    for (int f = 1; f <= frames; ++f) {
        bot.chooseInput();
        int livesBefore = lives;
        bool overBefore = gameStarted && lives <= 0;
        int freezeBefore = freezeTime;
        framePass();
        checkFrame(rldouble::framesBegun());
        if (::testing::Test::HasFatalFailure())
            return;
        if (gameStarted && lives < livesBefore)
            seen.captures += livesBefore - lives;
        // Counts only the frame in which the last life goes, not the frames spent waiting on the
        // game over screen.
        seen.gameOvers += !overBefore && gameStarted && lives <= 0;
        seen.frozenFrames += freezeTime < freezeBefore;
        seen.maxLevel = std::max(seen.maxLevel, level);
        // Must follow checkFrame, which reads these draws; clearing keeps the record from growing
        // over thousands of frames.
        rldouble::clearDraws();
    }
}

TEST(Soak, BotPlaysThousandsOfFramesAtSeveralSeeds) {
    Coverage seen;
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        run(seed, 6000, 1, seen);
        if (HasFatalFailure())
            return;
    }
    // The run must have gone through the game's changes, or it proved nothing
    EXPECT_GE(seen.maxLevel, 6);
    EXPECT_GT(seen.captures, 0);
    EXPECT_GT(seen.gameOvers, 0);
    EXPECT_GT(seen.frozenFrames, 0);
}

TEST(Soak, LevelsPastThePoolKeepEveryLoopInsideIt) {
    Coverage seen;
    // Continue returns to level 1, so the high level lasts only until the first game over is
    // clicked away.
    run(7, 4000, 103, seen);
    EXPECT_GT(seen.captures, 0);
}

} // namespace
