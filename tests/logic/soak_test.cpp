// Long headless runs: a bot plays whole games through the real frame loop with
// random input, and the World's invariants are checked after every frame
#include "world_fixture.h"

#include "app/frame_pass.h"
#include "app/start_up.h"
#include "rules/level_layout.h"

#include <algorithm>
#include <random>
#include <sstream>

namespace {

struct Size {
    int w, h;
};
// Sprites that are always drawn clamped, by the file they are drawn from
const std::map<std::string, Size> clampedSizes = {
    {"resources/newCop.png", {60, 87}},      {"resources/newCopFlipped.png", {60, 87}},
    {"resources/newPrisoner.png", {60, 94}}, {"resources/newPrisonerFlipped.png", {60, 94}},
    {"resources/door.png", {52, 100}},       {"resources/doorGreen.png", {52, 100}},
    {"resources/lock.png", {52, 100}},       {"resources/key.png", {50, 22}}};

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
                if (target.x < player.x - 2)
                    keys.insert(chance(0.5) ? KEY_LEFT : KEY_A);
                if (target.x > player.x + 2)
                    keys.insert(chance(0.5) ? KEY_RIGHT : KEY_D);
                if (target.y < player.y - 2)
                    keys.insert(chance(0.5) ? KEY_UP : KEY_W);
                if (target.y > player.y + 2)
                    keys.insert(chance(0.5) ? KEY_DOWN : KEY_S);
            } else {
                for (int k : {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_W, KEY_A, KEY_S, KEY_D})
                    if (chance(0.2))
                        keys.insert(k);
            }
            if (chance(0.5))
                keys.insert(KEY_E);
            if (chance(0.03))
                keys.insert(KEY_P);
        }
        rldouble::hold(keys);
    }

  private:
    std::mt19937 rng;
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
};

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
        ASSERT_LE(d.position.x, 920 - s.w) << d.path;
        ASSERT_LE(d.position.y, 500 - s.h) << d.path;
    }
    ASSERT_LE(copDraws, copPoolSize);
}

void startRun(unsigned seed) {
    rldouble::reset();
    startWorld();
    std::srand(seed);
    buildWorld();
}

void run(unsigned seed, int frames, Coverage& seen) {
    startRun(seed);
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
        seen.gameOvers += !overBefore && gameStarted && lives <= 0;
        seen.frozenFrames += freezeTime < freezeBefore;
        seen.maxLevel = std::max(seen.maxLevel, level);
        rldouble::clearDraws();
    }
}

TEST(Soak, BotPlaysThousandsOfFramesAtSeveralSeeds) {
    Coverage seen;
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        run(seed, 6000, seen);
        if (HasFatalFailure())
            return;
    }
    // The run must have gone through the game's changes, or it proved nothing
    EXPECT_GE(seen.maxLevel, 6);
    EXPECT_GT(seen.captures, 0);
    EXPECT_GT(seen.gameOvers, 0);
    EXPECT_GT(seen.frozenFrames, 0);
}

// What one frame drew, as text that two runs can be compared by
std::string frameLog(const std::vector<rldouble::Draw>& draws) {
    std::ostringstream out;
    for (const auto& d : draws)
        out << d.path << d.text << ' ' << d.source.x << ',' << d.source.y << ' ' << d.position.x
            << ',' << d.position.y << ' ' << d.x << ',' << d.y << ',' << d.size << ' '
            << int{d.tint.r} << ',' << int{d.tint.a} << ';';
    return out.str();
}

// A bot's run from startWorld(), one entry of draws a frame
std::vector<std::string> recordedRun(unsigned seed, int frames, Coverage& seen) {
    startRun(seed);
    Bot bot(seed);
    std::vector<std::string> log;
    for (int f = 1; f <= frames; ++f) {
        bot.chooseInput();
        int livesBefore = lives;
        int freezeBefore = freezeTime;
        framePass();
        log.push_back(frameLog(rldouble::drawsOfFrame(rldouble::framesBegun())));
        rldouble::clearDraws();
        seen.captures += gameStarted && lives < livesBefore;
        seen.frozenFrames += freezeTime < freezeBefore && activeCopCount(level) > 0;
        seen.maxLevel = std::max(seen.maxLevel, level);
    }
    return log;
}

// A second run after a first one starts from the same World: a field that
// startWorld() leaves out carries the first run's last value into the second,
// which then draws something else. The first run plays on until the World is far
// from its start: the freeze used up, a key in the yard, a knockback under way
TEST(Soak, ASecondRunDrawsFrameForFrameWhatTheFirstDrew) {
    Coverage seen;
    const std::vector<std::string> first = recordedRun(3, 3000, seen);
    // The first run went through level changes, captures and a freeze among cops
    ASSERT_GE(seen.maxLevel, 3);
    ASSERT_GT(seen.captures, 0);
    ASSERT_GT(seen.frozenFrames, 0);
    Bot bot(4);
    for (int f = 0; f < 200000 && !(freezeTime == 0 && keyInPlay && knockbackFrames > 0); ++f) {
        bot.chooseInput();
        // Held P as well, so that the freeze runs out
        if (gameStarted && lives > 0 && f % 4 == 0)
            rldouble::hold({KEY_P});
        framePass();
        rldouble::clearDraws();
    }
    ASSERT_EQ(freezeTime, 0);
    ASSERT_TRUE(keyInPlay);
    ASSERT_GT(knockbackFrames, 0);

    const std::vector<std::string> second = recordedRun(3, 3000, seen);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t f = 0; f < first.size(); ++f)
        ASSERT_EQ(first[f], second[f]) << "frame " << f + 1;
}

// One frame through the real loop with its invariants checked: what it drew
std::vector<rldouble::Draw> checkedFrame() {
    framePass();
    checkFrame(rldouble::framesBegun());
    auto d = rldouble::drawsOfFrame(rldouble::framesBegun());
    rldouble::clearDraws();
    return d;
}

int copDraws(const std::vector<rldouble::Draw>& draws) {
    int n = 0;
    for (const auto& d : draws)
        n += d.path.find("newCop") != std::string::npos;
    return n;
}

// From level 105 on the rule asks for more cops than the pool holds. Here every
// loop over the pool runs at such levels: the layout, the draw, the cop pass, the
// freeze and a capture by the pool's last cop. A step past the pool's end writes
// over other objects of the World, which the sanitizer build reports
TEST(Soak, LevelsPastThePoolKeepEveryLoopInsideIt) {
    startRun(7);
    gameStarted = true;
    level = 104;
    setupLevel(level, player, cops, door);
    // Through the door from level 104 up to 110
    rldouble::hold({KEY_E});
    while (level < 110) {
        SCOPED_TRACE(::testing::Message() << "level " << level);
        lives = 3, knockbackFrames = 0, keyInPlay = false;
        player.setPosition(door.x, std::min(door.y, 400));
        int before = level;
        auto d = checkedFrame();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_EQ(level, before + 1);
        EXPECT_EQ(copDraws(d), 100);
    }

    // At level 110, with the cops parked away from the prisoner and the door
    lives = 3, knockbackFrames = 0, keyInPlay = false;
    player.setPosition(100, 100);
    door.setPosition(800, 40);
    for (Cop& cop : cops)
        cop.setPosition(860, 410), cop.direction = {0, 0}, cop.wanderTimer = 1000,
                                   cop.spotted = false;
    rldouble::hold({});
    EXPECT_EQ(copDraws(checkedFrame()), 100);
    EXPECT_EQ(cops[99].wanderTimer, 999); // the last cop of the pool was updated
    // Frozen: floor, door, the whole pool, prisoner and hearts, nothing more
    cops[99].spotted = true;
    rldouble::hold({KEY_P});
    auto frozen = checkedFrame();
    EXPECT_EQ(freezeTime, 299);
    EXPECT_FALSE(cops[99].spotted);
    EXPECT_EQ(copDraws(frozen), 100);
    EXPECT_EQ(textureDraws(frozen).size(), 8u + 1u + 100u + 1u + 3u);
    // Caught by the last cop, then the whole knockback
    cops[99].setPosition(130, 100);
    rldouble::hold({});
    checkedFrame();
    EXPECT_EQ(lives, 2);
    EXPECT_EQ(caughtBy, 99);
    for (int f = 0; f < 25; ++f)
        checkedFrame();
    EXPECT_EQ(knockbackFrames, 0);
    ASSERT_EQ(level, 110);

    // Then the bot plays on until the game is lost
    Bot bot(7);
    int captures = 0;
    for (int f = 0; f < 3000 && lives > 0 && !::testing::Test::HasFatalFailure(); ++f) {
        bot.chooseInput();
        int livesBefore = lives;
        checkedFrame();
        captures += livesBefore - lives;
        ASSERT_GE(level, 110);
    }
    EXPECT_GT(captures, 0);
}

} // namespace
