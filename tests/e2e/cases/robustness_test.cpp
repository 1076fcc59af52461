// Starts that go wrong: no X server to open the window on, graphics below
// OpenGL 2.1, no resources folder, and a broken or missing image. The game must
// either say so and stop, or play on without the picture; it must never crash.
#include "harness/game_session.h"
#include "harness/pictures.h"
#include "harness/scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace e2e {
namespace {

const Area kWholeWindow{0, 0, 960, 540};

std::vector<std::string> nonEmptyLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find_first_not_of(" \t\r") != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The title screen with an invisible Play button: the two words alone
Scene wordsOnly() {
    return expectedScene("title", {{"play", "-"}});
}

// The red score line of a fresh game, as raylib draws it
const Screenshot& freshScoreLine() {
    return referenceText({{"Score:      0", 40, 500, 25, kRed}}, kRaywhite);
}

int scoreLineMisses(const Screenshot& shot) {
    Scene s;
    s.text(freshScoreLine(), kRed, {0, 490, 960, 50});
    int misses = 0;
    // Only the text's own pixels: the floor around it may be anything
    for (int y = 490; y < 540; ++y) {
        for (int x = 0; x < 960; ++x) {
            bool inkExpected = near(s.at(x, y), kRed, 0);
            bool ink = near(shot.at(x, y), kRed, 0);
            misses += inkExpected != ink ? 1 : 0;
        }
    }
    return misses;
}

TEST(Robustness, WithoutAnXServerItSaysSoOnOneLineAndExitsNonZero) {
    if (underWine()) {
        // It would pass, but wine's desktop process, which all programs of the
        // prefix share, would then run without a display for some seconds, and
        // the games of the cases after it could open no window
        GTEST_SKIP()
            << "under wine a program without an X server unsettles the prefix for the next";
    }
    GameOptions options;
    options.withDisplay = false;
    GameSession game(options);
    game.start();
    ExitStatus status = game.waitExit();

    EXPECT_TRUE(status.exited) << status.describe();
    EXPECT_NE(status.code, 0);
    EXPECT_FALSE(status.coreDumped);
    auto lines = nonEmptyLines(game.gameStderr());
    ASSERT_EQ(lines.size(), 1u) << "stderr:\n" << game.gameStderr();
    EXPECT_NE(lines[0].find("window"), std::string::npos) << lines[0];
}

// The game's own lines on its standard error (wine may add lines of its own there)
std::vector<std::string> gameLines(const std::string& text) {
    std::vector<std::string> lines;
    for (const auto& line : nonEmptyLines(text)) {
        if (line.rfind("cell-dash:", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Wine's lines that say an XInput library was unloaded
std::vector<std::string> xinputUnloads(const std::string& text) {
    std::vector<std::string> lines;
    for (const auto& line : nonEmptyLines(text)) {
        if (line.find("Unloaded module") != std::string::npos &&
            line.find("xinput") != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

// A double click gives the game no console to say why it could not start: a
// message box stays until the player closes it
void closeTheStartFailureBox(GameSession& game) {
    std::string box = game.awaitWindow("Cell Dash", 60s);
    // The game runs no pass while its box is up
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(game.running()) << "the game ended with its message box still shown";
    game.focus(box);
    // Enter is the box's OK. A box that a busy machine is still bringing up
    // may miss a press: another follows while the game runs
    constexpr int kMostPresses = 20;
    for (int presses = 0; presses < kMostPresses && game.running(); ++presses) {
        game.press("Return");
        std::this_thread::sleep_for(2s);
    }
}

// Graphics below the OpenGL 2.1 that raylib asks for, as over Remote Desktop, in
// a virtual machine without 3D or with a very old driver: Mesa's version
// override stands in for them, natively and under wine alike (Mesa makes no
// context at all for 2.0 and below)
TEST(Robustness, BelowOpenGL21ItSaysWhatItNeedsAndExitsOne) {
    GameOptions options;
    options.windowOpens = false;
    options.env = {{"MESA_GL_VERSION_OVERRIDE", "2.0"}};
    if (underWine()) {
        // Wine's word on each library that the game loads and unloads
        options.env.push_back({"WINEDEBUG", "+loaddll"});
    }
    GameSession game(options);
    game.start();
    if (underWine()) {
        closeTheStartFailureBox(game);
    }
    ExitStatus status = game.waitExit();

    EXPECT_TRUE(status.exited) << status.describe();
    EXPECT_EQ(status.code, 1) << status.describe();
    auto lines = gameLines(game.gameStderr());
    ASSERT_EQ(lines.size(), 1u) << "stderr:\n" << game.gameStderr();
    EXPECT_NE(lines[0].find("OpenGL 2.1"), std::string::npos) << lines[0];
    if (underWine()) {
        // Unloaded while the game runs, wine's XInput may end it with a page
        // fault at its exit: its thread returns into the library's freed code
        EXPECT_EQ(xinputUnloads(game.gameStderr()), std::vector<std::string>{});
    }
}

// The text that wine's console shows in a terminal: it draws each character
// between escape sequences of its own and moves the cursor over each space
std::string consoleText(const std::string& terminal) {
    std::string text;
    for (std::size_t i = 0; i < terminal.size(); ++i) {
        if (terminal[i] == '\x1b' && i + 1 < terminal.size() && terminal[i + 1] == '[') {
            std::size_t end = terminal.find_first_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", i + 2);
            if (end == std::string::npos) {
                break;
            }
            if (terminal[end] == 'C') {
                text.append(static_cast<std::size_t>(std::max(1, std::atoi(&terminal[i + 2]))),
                            ' ');
            }
            i = end;
        } else if (terminal[i] != '\r') {
            text += terminal[i];
        }
    }
    return text;
}

// A GUI program started from cmd gets no standard handles: the game finds the
// console itself and writes raylib's log and its start-failure line there; the
// box still comes
TEST(Robustness, StartedFromAConsoleItWritesItsLogAndFailureThere) {
    if (!underWine()) {
        GTEST_SKIP() << "a console of Windows: a Linux terminal gives the game its outputs";
    }
    GameOptions options;
    options.windowOpens = false;
    options.fromConsole = true;
    options.env = {{"MESA_GL_VERSION_OVERRIDE", "2.0"}};
    GameSession game(options);
    game.start();
    closeTheStartFailureBox(game);
    ExitStatus status = game.waitExit();

    EXPECT_EQ(status.code, 1) << status.describe();
    const std::string console = consoleText(game.gameStdout());
    auto lines = gameLines(console);
    ASSERT_EQ(lines.size(), 1u) << "console:\n" << console;
    EXPECT_NE(lines[0].find("OpenGL 2.1"), std::string::npos) << lines[0];
    EXPECT_NE(console.find("INFO: Initializing raylib"), std::string::npos)
        << "no log of raylib's in the console:\n"
        << console;
}

// With the Play image unusable the title shows its words alone, a click in the
// hover box still starts the game, and the game screen shows its score line.
// Returns that game screen
Screenshot clickInvisiblePlay(GameSession& game) {
    game.moveMouse(480, 300);
    game.settle();
    Screenshot title = game.screenshot();
    EXPECT_EQ(mismatches(title, wordsOnly(), kWholeWindow), 0);

    game.click();
    game.settle();
    Screenshot playing = game.screenshot();
    EXPECT_EQ(scoreLineMisses(playing), 0);
    return playing;
}

TEST(Robustness, WithoutTheResourcesFolderTheTitleShowsAndTheInvisiblePlayStillWorks) {
    GameOptions options;
    options.resources = GameOptions::Resources::Missing;
    GameSession game(options);
    game.start();
    Screenshot playing = clickInvisiblePlay(game);
    EXPECT_EQ(countColour(playing, kRed, {290, 40, 300, 150}), 0) << "the title words still show";

    // The invisible prisoner walks without trouble
    game.tap("Right", 300ms);
    game.tap("Up", 300ms);
    ExitStatus status = game.close();
    EXPECT_EQ(status.code, 0) << status.describe();
}

struct BrokenImage {
    const char* name;
    bool remove;
    std::string bytes; // written in place of the image unless removed
};

std::string truncatedPlay() {
    std::ostringstream s;
    s << std::ifstream(resourcesDir() / "newPlay.png", std::ios::binary).rdbuf();
    return s.str().substr(0, s.str().size() / 2);
}

// Named in test output by its case alone
void PrintTo(const BrokenImage& broken, std::ostream* out) {
    *out << broken.name;
}

class BrokenPlayImage : public ::testing::TestWithParam<BrokenImage> {};

TEST_P(BrokenPlayImage, LeavesTheButtonInvisibleAndTheGamePlaysOn) {
    const BrokenImage& broken = GetParam();
    if (underWine() && !broken.remove) {
        // The same image decoder, inside raylib, reads the file's bytes on both
        // systems; what differs under Windows is opening files, which the
        // missing image covers
        GTEST_SKIP() << "a broken image is decoded by the same code as on the native build";
    }
    GameOptions options;
    if (broken.remove) {
        options.removeFiles = {"resources/newPlay.png"};
    } else {
        options.writeFiles = {{"resources/newPlay.png", broken.bytes}};
    }
    GameSession game(options);
    game.start();
    clickInvisiblePlay(game);
    ExitStatus status = game.close();
    EXPECT_EQ(status.code, 0) << status.describe();
    // raylib says which file it could not use
    EXPECT_NE(game.gameStdout().find("newPlay.png"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Images, BrokenPlayImage,
                         ::testing::Values(BrokenImage{"Missing", true, ""},
                                           BrokenImage{"Truncated", false, truncatedPlay()},
                                           BrokenImage{"NotAPng", false,
                                                       "this is a text file, not a picture\n"},
                                           BrokenImage{"Empty", false, ""}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace e2e
