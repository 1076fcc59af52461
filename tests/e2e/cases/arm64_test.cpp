// The arm64 game, played from its tarball under qemu, against the x86-64 game
// of the same sources on this machine: from the same start, both show the
// same title screen and the same level 1, pixel for pixel.
#include "harness/game_session.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace e2e {
namespace {

struct Played {
    unsigned seed = 0;
    // The title screen with the pointer away from Play, then the level 1 that
    // a click on Play opens, as F12 saves them
    std::vector<Screenshot> shots;
};

Played titleAndLevelOne(const std::optional<std::filesystem::path>& binary) {
    GameOptions options;
    options.fakeStart = "2026-01-01 12:00:00";
    options.binary = binary;
    GameSession game(options);
    game.start();
    game.moveMouse(100, 450);
    game.settle();
    Played played;
    played.shots.push_back(game.screenshot());
    game.moveMouse(480, 300);
    game.click();
    game.moveMouse(5, 5);
    game.settle();
    played.shots.push_back(game.screenshot());
    played.seed = game.seed();
    ExitStatus status = game.close();
    EXPECT_EQ(status.code, 0) << status.describe();
    return played;
}

TEST(Arm64, ShowsTheTitleAndASeededLevelOneAsTheX86GameDoes) {
    if (!underQemu()) {
        GTEST_SKIP() << "plays the arm64 tarball under qemu only (CELLDASH_E2E_ARM64)";
    }
    Played arm64 = titleAndLevelOne(std::nullopt);
    Played x86 = titleAndLevelOne(gameBinary());
    ASSERT_EQ(arm64.seed, x86.seed) << "the two games did not start at the same time";
    const char* screens[] = {"the title screen", "level 1"};
    for (size_t i = 0; i < arm64.shots.size(); ++i) {
        const Screenshot &a = arm64.shots[i], &b = x86.shots[i];
        ASSERT_EQ(a.width(), 960) << screens[i];
        ASSERT_EQ(a.height(), 540) << screens[i];
        ASSERT_EQ(b.width(), a.width()) << screens[i];
        ASSERT_EQ(b.height(), a.height()) << screens[i];
        EXPECT_EQ(differingPixels(a, b), 0)
            << screens[i] << ": " << a.file() << " against " << b.file();
    }
}

} // namespace
} // namespace e2e
