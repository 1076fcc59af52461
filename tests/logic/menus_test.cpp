/*
 * Runs the title and game-over screens one frame at a time with a scripted pointer and checks both
 * the globals they change and the draws they record. Each frame goes through one helper that sets
 * the input, then draws; the tests afterwards read a button's frame, the game state or the latest
 * frame's draws. The world's globals carry over from frame to frame within a test, so loops put
 * back by hand what an earlier case may have changed.
 */
#include "world_fixture.h"

#include "app/menus.h"
#include "app/start_up.h"

namespace {

class MenuTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        buildWorld();
    }
    // One frame of a menu screen with the pointer at (x, y), clicked or not
    static void menuFrame(void (*screen)(), float x, float y, bool clicked) {
        // Pointer and click are set before the frame begins, because the screen reads them while
        // it runs and a press lasts for one frame only.
        rldouble::pointAt(x, y);
        if (clicked)
            rldouble::click();
        BeginDrawing();
        screen();
        EndDrawing();
    }
    void titleFrame(float x, float y, bool clicked = false) {
        menuFrame(titleScreen, x, y, clicked);
    }
    void gameOverFrame(float x, float y, bool clicked = false) {
        menuFrame(gameOverScreen, x, y, clicked);
    }
};

TEST_F(MenuTest, PlayHoverBoxIncludesAllFourEdges) {
    // The box spans x 230 to 730 and y 271 to 354, edges included, so 229, 731, 270 and 355 just
    // miss. Every case clicks, so the look and the start of the game are tested against the same
    // box.
    struct {
        float x, y;
        bool over;
    } cases[] = {{230, 271, true},  {730, 354, true},  {730, 271, true},  {230, 354, true},
                 {229, 271, false}, {731, 300, false}, {480, 270, false}, {480, 355, false},
                 {480, 240, false}, {0, 0, false}};
    for (const auto& c : cases) {
        titleFrame(c.x, c.y, true);
        EXPECT_EQ(playButton.frame, c.over ? 0 : 1) << c.x << "," << c.y;
        EXPECT_EQ(gameStarted, c.over) << c.x << "," << c.y;
        // A hit leaves this true, which would make the next miss, such as (229, 271) after (230,
        // 354), look like a start.
        gameStarted = false;
    }
}

TEST_F(MenuTest, TitleDrawsTheNameThenTheButtonInItsCurrentLook) {
    // The button starts on frame 0, its hover look, so the first frame points away
    std::vector<int> drawnFrames;
    // The first point, y 270, lies on the button's picture, which starts at y 230, but one pixel
    // above the hover box, so it counts as away.
    for (auto [x, y] : {std::pair{480.f, 270.f}, {480.f, 300.f}, {480.f, 300.f}, {0.f, 0.f}}) {
        titleFrame(x, y);
        auto d = rldouble::drawsOfFrame(rldouble::framesBegun());
        ASSERT_EQ(d.size(), 3u);
        expectText(d[0], "Cell", 300, 50, 70);
        EXPECT_EQ(d[0].color.r, 230);
        EXPECT_EQ(d[0].color.g, 41);
        EXPECT_EQ(d[1].text, "Dash");
        EXPECT_EQ(d[1].x, 400);
        EXPECT_EQ(d[1].y, 110);
        EXPECT_EQ(d[2].path, "resources/newPlay.png");
        EXPECT_FLOAT_EQ(d[2].position.x, 230.0f);
        EXPECT_FLOAT_EQ(d[2].position.y, 230.0f);
        // The looks lie side by side, 500 pixels apart: source x 0 gives frame 0, 500 gives frame
        // 1.
        drawnFrames.push_back(static_cast<int>(d[2].source.x) / 500);
    }
    // The look follows the pointer in the same frame, both ways
    EXPECT_EQ(drawnFrames, (std::vector<int>{1, 0, 0, 1}));
}

TEST_F(MenuTest, OnlyALeftPressOverPlayCountsAndOnlyOnce) {
    rldouble::pointAt(480, 300);
    rldouble::click(MOUSE_BUTTON_RIGHT);
    BeginDrawing(), titleScreen(), EndDrawing();
    rldouble::click(MOUSE_BUTTON_MIDDLE);
    BeginDrawing(), titleScreen(), EndDrawing();
    EXPECT_FALSE(gameStarted);
    // A press seen in one frame is gone in the next
    titleFrame(480, 240, true);
    // No click here: had the press above the box lingered, this pointer over Play would start the
    // game.
    titleFrame(480, 300);
    EXPECT_FALSE(gameStarted);
}

TEST_F(MenuTest, ContinueLooksOneFrameLate) {
    std::vector<int> drawnFrames;
    for (auto [x, y] :
         {std::pair{0.f, 0.f}, {450.f, 380.f}, {450.f, 380.f}, {0.f, 0.f}, {0.f, 0.f}}) {
        gameOverFrame(x, y);
        auto d = textureDraws(rldouble::drawsOfFrame(rldouble::framesBegun()));
        ASSERT_EQ(d.size(), 1u);
        drawnFrames.push_back(static_cast<int>(d[0].source.x) / 300);
    }
    // The button is drawn before its look is updated, so each entry shows where the pointer was a
    // frame earlier: away, over, over, away, away gives 0, 0, 1, 1, 0.
    EXPECT_EQ(drawnFrames, (std::vector<int>{0, 0, 1, 1, 0}));
}

TEST_F(MenuTest, ContinueHoverBoxEdges) {
    struct {
        float x, y;
        bool over;
    } cases[] = {{300, 355, true},  {600, 405, true},  {600, 355, true},  {300, 405, true},
                 {299, 380, false}, {601, 380, false}, {450, 354, false}, {450, 406, false},
                 {450, 340, false}, {0, 0, false}};
    for (const auto& c : cases) {
        for (bool clicked : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " clicked " << clicked);
            gameStarted = true;
            // Set again for each pass, with values unlike the 3, 1 and 0 that continuing writes,
            // so a reset can't be missed.
            lives = 0, level = 9, score = 8000;
            gameOverFrame(c.x, c.y, clicked);
            EXPECT_EQ(continueButton.frame, c.over ? 1 : 0);
            // Only a click in the box continues
            bool continued = c.over && clicked;
            EXPECT_EQ(gameStarted, !continued);
            EXPECT_EQ(lives, continued ? 3 : 0);
            EXPECT_EQ(level, continued ? 1 : 9);
            EXPECT_EQ(score, continued ? 0 : 8000);
        }
    }
}

TEST_F(MenuTest, ContinueResetsExactlyFourFields) {
    gameStarted = true;
    lives = -1, level = 17, score = 23000;
    freezeTime = 12, keyInPlay = true, knockbackFrames = 25, knockbackDx = 30;
    promptBlinkTimer = 9;
    player.x = 500, door.x = 600, cops[3].spotted = true;
    gameOverFrame(450, 380, true);
    EXPECT_FALSE(gameStarted);
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(freezeTime, 12);
    EXPECT_TRUE(keyInPlay);
    EXPECT_EQ(knockbackFrames, 25);
    EXPECT_FLOAT_EQ(knockbackDx, 30);
    EXPECT_EQ(promptBlinkTimer, 9);
    EXPECT_EQ(player.x, 500);
    EXPECT_EQ(door.x, 600);
    EXPECT_TRUE(cops[3].spotted);
    EXPECT_EQ(continueButton.frame, 1); // left on the hover look for the next game over
}

TEST_F(MenuTest, ScoreLineIsRightAlignedInSixCharacters) {
    struct {
        int score;
        const char* text;
    } cases[] = {{0, "Score:      0"}, {2000, "Score:   2000"}, {1234567, "Score: 1234567"}};
    for (const auto& c : cases) {
        score = c.score;
        // The pointer stays off Continue, so the score isn't reset. It is padded to six places
        // after one fixed space: 2000 gets two more spaces, while 1234567 widens the line instead
        // of being cut.
        gameOverFrame(0, 0);
        auto d = rldouble::drawsOfFrame(rldouble::framesBegun());
        ASSERT_GE(d.size(), 2u);
        expectText(d[0], "Game Over!", 250, 170, 80);
        expectText(d[1], c.text, 260, 250, 60);
    }
}

} // namespace
