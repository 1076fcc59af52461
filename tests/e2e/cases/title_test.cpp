// The title screen of the real game: its two red words, the Play button in its
// normal and hover frames, and which clicks start the game.
#include "harness/game_session.h"
#include "harness/pictures.h"
#include "harness/scenes.h"

#include <gtest/gtest.h>

#include <string>

namespace e2e {
namespace {

const Area kWholeWindow{0, 0, 960, 540};
const Area kPlayImage{230, 230, 500, 167};
constexpr int kPlayHoverFrame = 0;
constexpr int kPlayNormalFrame = 1;

// The whole title screen with the Play button in the given frame
Scene titleScene(int playFrame) {
    return expectedScene("title", {{"play", std::to_string(playFrame)}});
}

std::string at(int x, int y) {
    return "pointer at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

TEST(TitleScreen, ShowsItsWordsAndPlayInTheNormalFrameWithThePointerAway) {
    GameSession game;
    game.start();
    game.moveMouse(100, 450);
    game.settle();
    Screenshot shot = game.screenshot();

    EXPECT_EQ(mismatches(shot, titleScene(kPlayNormalFrame), kWholeWindow), 0);
    // The two frames differ, so the comparison above tells them apart
    EXPECT_GT(mismatches(shot, titleScene(kPlayHoverFrame), kPlayImage), 1000);
    EXPECT_EQ(game.close().code, 0);
}

// The hover box is the middle half of the button, all four edges included
TEST(TitleScreen, PlayShowsItsHoverFrameExactlyWhileThePointerIsInItsHoverBox) {
    struct Case {
        int x, y;
        bool over;
    };
    const Case cases[] = {
        {230, 271, true},  {730, 354, true},  {480, 300, true},  {730, 271, true},
        {230, 354, true},  {229, 271, false}, {731, 300, false}, {480, 270, false},
        {480, 355, false}, {480, 240, false}, {480, 390, false},
    };
    GameSession game;
    game.start();
    for (const Case& c : cases) {
        game.moveMouse(c.x, c.y);
        game.settle();
        Screenshot shot = game.screenshot();
        Scene expected = titleScene(c.over ? kPlayHoverFrame : kPlayNormalFrame);
        EXPECT_EQ(mismatches(shot, expected, kPlayImage), 0)
            << at(c.x, c.y) << " should show the " << (c.over ? "hover" : "normal") << " frame";
    }
    EXPECT_EQ(game.close().code, 0);
}

TEST(TitleScreen, AClickAboveTheHoverBoxDoesNothingWhileOneInsideStartsTheGame) {
    GameSession game;
    game.start();
    // Inside the button's image, one pixel above its hover box
    game.moveMouse(480, 270);
    game.click();
    game.settle();
    Screenshot still = game.screenshot();
    EXPECT_EQ(mismatches(still, titleScene(kPlayNormalFrame), kWholeWindow), 0);

    game.moveMouse(480, 271);
    game.click();
    game.settle();
    Screenshot started = game.screenshot();
    // The game screen covers the whole window with its floor: the words are gone
    EXPECT_LT(countColour(started, kRed, {290, 40, 300, 150}), 50);
    EXPECT_GT(mismatches(started, titleScene(kPlayHoverFrame), kWholeWindow), 400000);
    EXPECT_EQ(game.close().code, 0);
}

// A touchpad's tap, or a quick key, may press and release between two passes:
// the game still sees it down for one pass, and a tap on Play starts the game
TEST(TitleScreen, ATapWhosePressAndReleaseComeBetweenTwoPassesCountsForOnePass) {
    GameSession game;
    game.start();
    EXPECT_EQ(game.quickTap("e"), 1);
    game.moveMouse(480, 300);
    game.settle();
    EXPECT_EQ(game.quickClick(), 1);
    game.settle();
    Screenshot started = game.screenshot();
    EXPECT_LT(countColour(started, kRed, {290, 40, 300, 150}), 50);
    EXPECT_EQ(game.close().code, 0);
}

} // namespace
} // namespace e2e
