// Drivers that offer less than today's desktops: OpenGL 2.1 (a Raspberry Pi's,
// many virtual machines' and remote sessions'), 3.1 (a laptop of around 2011,
// a Raspberry Pi's core profile). Mesa's version override stands in for them,
// natively and under wine alike. The game must start there and show the very
// pictures that it shows on what the driver offers by itself
#include "harness/game_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace e2e {
namespace {

// A start whose layout the runs share; under wine the game's seeding may fall
// a second late, and a run of another seed is played again
const char* startTime() {
    return underWine() ? "2026-01-01 12:00:10" : "2026-01-01 12:00:00";
}

// The OpenGL version that raylib says it got, as "2.1 Mesa 22.3.6"
std::string openGlVersion(const std::string& log) {
    std::istringstream in(log);
    const std::string mark = "> Version:";
    for (std::string line; std::getline(in, line);) {
        if (auto at = line.find(mark); at != std::string::npos) {
            auto from = line.find_first_not_of(' ', at + mark.size());
            return from == std::string::npos ? "" : line.substr(from);
        }
    }
    return "";
}

struct Played {
    unsigned seed = 0;
    std::string version;
    Screenshot title, level;
};

// The title with the pointer away from Play, then Play's first frame of level 1
std::unique_ptr<Played> playTitleAndLevelOne(const std::optional<std::string>& override) {
    GameOptions options;
    options.fakeStart = startTime();
    if (override) {
        options.env = {{"MESA_GL_VERSION_OVERRIDE", *override}};
    }
    GameSession game(options);
    game.start();
    game.moveMouse(100, 450);
    game.settle();
    Screenshot title = game.screenshot();
    game.moveMouse(480, 300);
    game.click();
    game.moveMouse(5, 5);
    game.settle();
    Screenshot level = game.screenshot();
    unsigned seed = game.seed();
    ExitStatus status = game.close();
    EXPECT_EQ(status.code, 0) << status.describe();
    return std::make_unique<Played>(
        Played{seed, openGlVersion(game.gameStdout()), std::move(title), std::move(level)});
}

class OlderOpenGL : public ::testing::TestWithParam<const char*> {};

TEST_P(OlderOpenGL, ShowsTheTitleAndASeededLevelOneAsOnTheDriversOwnVersion) {
    const std::string version = GetParam();
    auto older = playTitleAndLevelOne(version);
    ASSERT_EQ(older->version.rfind(version + " ", 0), 0u)
        << "the game ran on OpenGL " << older->version;
    auto own = playTitleAndLevelOne(std::nullopt);
    constexpr int kMostRuns = 3;
    for (int runs = 1; own->seed != older->seed && runs < kMostRuns; ++runs) {
        own = playTitleAndLevelOne(std::nullopt);
    }
    ASSERT_EQ(own->seed, older->seed) << "no run of the same layout";
    ASSERT_NE(own->version, older->version) << "the override changed nothing";

    EXPECT_GT(differingPixels(older->title, older->level), 100000) << "Play showed no level";
    EXPECT_EQ(differingPixels(older->title, own->title), 0) << "the title screen";
    EXPECT_EQ(differingPixels(older->level, own->level), 0) << "level 1";
}

INSTANTIATE_TEST_SUITE_P(Drivers, OlderOpenGL, ::testing::Values("2.1", "3.1"),
                         [](const auto& testCase) {
                             std::string name = testCase.param;
                             return "OpenGL" + name.replace(name.find('.'), 1, "");
                         });

} // namespace
} // namespace e2e
