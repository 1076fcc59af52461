// Gamepads on the real desktop game, through a build of it whose pad reader
// follows a script (scripted_pad.cpp): this machine has no /dev/uinput, so no
// pad can be faked for GLFW to find. From the pad's state on, the way is the
// real game's: its presses reach raylib's own input callbacks and the game
// reads them as keys and clicks. GLFW's own reading of a pad stays untested here
#include "harness/game_session.h"
#include "harness/known_layout.h"
#include "harness/pictures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

namespace e2e {
namespace {

constexpr const char* kStart = "2026-01-01 12:00:00";
constexpr int kPrisonerWidth = 60, kPrisonerHeight = 94;

class Gamepad : public ::testing::Test {
  protected:
    void SetUp() override {
        if (underWine()) {
            GTEST_SKIP() << "the scripted pad is a build of the desktop game";
        }
        GameOptions options;
        options.fakeStart = kStart;
        options.binary = CELLDASH_PAD_GAME_BINARY;
        options.env = {{"CELLDASH_E2E_PAD", "pad.txt"}};
        game = std::make_unique<GameSession>(options);
        game->start();
    }
    void TearDown() override {
        if (game && game->running()) {
            ExitStatus status = game->close();
            EXPECT_EQ(status.code, 0) << status.describe();
        }
    }

    // Holds the pad for exactly this many passes and waits, in passes the
    // game tells, until it rests again; then lets the prisoner come to a stand.
    // The pad writes its done file before the pass that sees it rest begins,
    // so each pass the game logs is the moment to look for it
    void hold(const std::string& pad, int passes) {
        ++serial;
        const auto script = game->workDir() / "pad.txt";
        std::ofstream(script.string() + ".new", std::ios::trunc)
            << serial << ' ' << passes << ' ' << pad << '\n';
        std::filesystem::rename(script.string() + ".new", script);
        long from = static_cast<long>(game->passes().size());
        game->awaitPass(
            from,
            [&](const Pass&) {
                long done = 0;
                std::ifstream(script.string() + ".done") >> done;
                return done == serial;
            },
            "the pad letting go of " + pad);
        game->settle(std::chrono::milliseconds(250));
    }

    Match prisonerAt(Spot at, bool facingLeft) {
        return locate(game->screenshot(),
                      resource(facingLeft ? "newPrisonerFlipped.png" : "newPrisoner.png"), 0,
                      kPrisonerWidth, kPrisonerHeight, {at.x, at.y, 1, 1});
    }

    std::unique_ptr<GameSession> game;
    long serial = 0;
};

TEST_F(Gamepad, AClicksPlayAndTheDpadAndStickWalkThreePixelsAPass) {
    hold("south", 3);
    auto layouts = knownLayout(game->seed(), game->displayName());
    Spot at = layouts[0].prisoner;
    ASSERT_EQ(prisonerAt(at, false).misses, 0) << "A did not start level 1";
    // This start leaves him room to walk left
    ASSERT_GE(at.x, 40 + 60) << "no room to walk";

    hold("left", 20);
    at.x -= 60;
    EXPECT_EQ(prisonerAt(at, true).misses, 0) << "D-pad left for 20 passes";
    hold("stick 0.3 0", 20);
    EXPECT_EQ(prisonerAt(at, true).misses, 0) << "the stick at 0.3 walked";
    hold("stick 0.9 0", 10);
    at.x += 30;
    EXPECT_EQ(prisonerAt(at, false).misses, 0) << "the stick at 0.9 for 10 passes";
}

} // namespace
} // namespace e2e
