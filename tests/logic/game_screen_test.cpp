#include "world_fixture.h"

#include "app/start_up.h"
#include "heart_places.h"
#include "rules/game_screen.h"

#include <algorithm>

namespace {

class GameScreenTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The tests count on the values this set-up leaves, such as level 1, three lives, a score
        // of 0 and 300 of freeze time, and set only what they need to differ.
        buildWorld();
        gameStarted = true;
    }
    std::vector<rldouble::Draw> frame() {
        BeginDrawing();
        gameScreen();
        EndDrawing();
        return rldouble::drawsOfFrame(rldouble::framesBegun());
    }
    // What each draw shows: a file name or the text itself
    static std::vector<std::string> names(const std::vector<rldouble::Draw>& draws) {
        std::vector<std::string> out;
        for (const auto& d : draws)
            out.push_back(d.kind == rldouble::Draw::Text ? "text:" + d.text : d.path);
        return out;
    }
};

TEST_F(GameScreenTest, DrawsBackToFrontWithTheTurnInTheMiddle) {
    level = 6;
    keyInPlay = true;
    player.setPosition(400, 200);
    key.setPosition(410, 230); // under the prisoner: the prompt shows
    door.setPosition(700, 300);
    for (int i = 0; i < 4; ++i) {
        cops[i].setPosition(100 + 150 * i, 420);
        cops[i].direction = {0, 0};
        cops[i].wanderTimer = 100;
        cops[i].spotted = true;
        cops[i].flipped = false;
    }
    // The list is compared whole, so an extra, missing or swapped draw fails the test.
    std::vector<std::string> want(8, "resources/ground.png");
    for (const char* s : {"resources/door.png", "resources/lock.png", "resources/key.png",
                          "text:You see the key... you can guess what to do"})
        want.push_back(s);
    for (int i = 0; i < 4; ++i)
        want.push_back("resources/newCop.png");
    for (int i = 0; i < 4; ++i)
        want.push_back("resources/newAlert.png");
    for (const char* s :
         {"resources/neweKey.png", "resources/newPrisoner.png", "resources/newHeart.png",
          "resources/newHeart.png", "resources/newHeart.png", "text:Score:      0"})
        want.push_back(s);
    auto d = frame();
    EXPECT_EQ(names(d), want);
    // Cops and their marks in index order, the marks over where each cop stood
    ASSERT_EQ(d.size(), want.size());
    // Draws 0 to 7 are floor tiles and 8 to 11 the door, lock, key and hint, so cops start at 12
    // and their marks at 16. A mark sits 8 right of its cop and 57 above: cop 1 at (250, 420) has
    // its mark at (258, 363).
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(d[12 + i].position.x, 100.0f + 150.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(d[16 + i].position.x, 108.0f + 150.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(d[16 + i].position.y, 363.0f);
    }
}

// Each active cop is drawn pulled into the play area, in index order, and the same
// frame's update reads what that draw found
TEST_F(GameScreenTest, CopsAreDrawnPulledInAndBounceInTheSameFrame) {
    level = 4; // three cops
    player.setPosition(100, 100);
    door.setPosition(800, 40);
    const int startX[] = {30, 500, 880};
    const int drawnX[] = {40, 500, 860};
    const int wantX[] = {40, 499, 860}; // the outside ones bounced back onto the edge
    for (int i = 0; i < 3; ++i) {
        cops[i].setPosition(startX[i], 400);
        // The outer two head out of the play area and the middle one walks left, free of the
        // edges.
        cops[i].direction = {i == 2 ? 1.0f : -1.0f, 0};
        cops[i].wanderTimer = 100;
        cops[i].hitEdge = false;
    }
    std::vector<float> drawn;
    for (const auto& d : frame())
        if (d.path.find("newCop") != std::string::npos)
            drawn.push_back(d.position.x);
    ASSERT_EQ(drawn.size(), 3u);
    // The middle cop shows the order: drawn at 500, it ends the frame at 499, so the draw comes
    // before the step. Cop 0 starts at 30, is drawn at 40 and stays there with its direction
    // turned round.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(drawn[static_cast<size_t>(i)], static_cast<float>(drawnX[i]));
        EXPECT_EQ(cops[i].x, wantX[i]) << "cop " << i;
        EXPECT_EQ(cops[i].y, 400) << "cop " << i;
    }
    EXPECT_FLOAT_EQ(cops[0].direction.x, 1.0f);
    EXPECT_FLOAT_EQ(cops[1].direction.x, -1.0f);
    EXPECT_FLOAT_EQ(cops[2].direction.x, -1.0f);
}

TEST_F(GameScreenTest, FloorTilesCoverTheWindowColumnsFirst) {
    auto d = frame();
    // The row changes fastest: both tiles of a column come before the next column. Tiles stand 300
    // apart, though the source is 303 wide.
    const float want[8][2] = {{0, 0},   {0, 300},   {300, 0}, {300, 300},
                              {600, 0}, {600, 300}, {900, 0}, {900, 300}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(d[static_cast<size_t>(i)].position.x, want[i][0]);
        EXPECT_FLOAT_EQ(d[static_cast<size_t>(i)].position.y, want[i][1]);
        EXPECT_FLOAT_EQ(d[static_cast<size_t>(i)].source.width, 303);
    }
    // The ground is left at the place of the last tile drawn.
    EXPECT_EQ(ground.x, 900);
    EXPECT_EQ(ground.y, 300);
}

TEST_F(GameScreenTest, DoorIsPulledInBeforeItsBoxIsTaken) {
    door.setPosition(880, 420);
    frame();
    EXPECT_EQ(door.x, 868);
    EXPECT_EQ(door.y, 400);
    // The box sits at the door's x and 25 below its y. Taken before the pull, it would have been
    // at (880, 445).
    EXPECT_FLOAT_EQ(doorBox.x, 868);
    EXPECT_FLOAT_EQ(doorBox.y, 425);
    EXPECT_EQ(lock.x, 868); // follows the door although no key is in play
    EXPECT_EQ(lock.y, 400);
}

TEST_F(GameScreenTest, HintsOfTheFirstSixLevels) {
    const char* hints[] = {"Head for the door",
                           "Watch out for the guard!",
                           "The guards are fast, try not to let\n them see you",
                           "You can freeze time by holding P",
                           "Be sparing with your time freeze; it runs out\n fast",
                           "You see the key... you can guess what to do",
                           nullptr};
    for (int l = 1; l <= 7; ++l) {
        level = l;
        keyInPlay = false;
        // Every cop is parked far from the prisoner, standing still and unspotted, so no capture
        // or alert disturbs the frame.
        for (Cop& cop : cops)
            cop.setPosition(860, 410), cop.direction = {0, 0}, cop.spotted = false;
        player.setPosition(100, 100);
        std::vector<rldouble::Draw> texts;
        for (const auto& d : frame())
            if (d.kind == rldouble::Draw::Text)
                texts.push_back(d);
        // The score is one text and a hint makes two, with the hint drawn first. Level 6 shows its
        // hint even with no key in play.
        ASSERT_EQ(texts.size(), hints[l - 1] ? 2u : 1u) << "level " << l;
        if (hints[l - 1]) {
            expectText(texts[0], hints[l - 1], 10, 10, 30);
            EXPECT_EQ(texts[0].color.r, 245);
        }
        EXPECT_EQ(texts.back().x, 40);
        EXPECT_EQ(texts.back().y, 500);
        EXPECT_EQ(texts.back().size, 25);
        EXPECT_EQ(texts.back().color.r, 230);
    }
}

TEST_F(GameScreenTest, LevelOneDrawsNoCopAndNoKey) {
    for (const auto& n : names(frame())) {
        EXPECT_EQ(n.find("Cop"), std::string::npos);
        EXPECT_NE(n, "resources/key.png");
        EXPECT_NE(n, "resources/lock.png");
    }
}

TEST_F(GameScreenTest, CaptureShowsInThisFramesHud) {
    level = 2;
    player.setPosition(400, 200);
    cops[0].setPosition(430, 200), cops[0].direction = {0, 0}, cops[0].wanderTimer = 100;
    // The rightmost heart goes; the others stay where they are, above the play area
    std::vector<std::pair<float, float>> heartsAt;
    // The capture happens before the hearts are drawn, so this same frame shows two, not three.
    for (const auto& d : frame())
        if (d.path == "resources/newHeart.png")
            heartsAt.emplace_back(d.position.x, d.position.y);
    EXPECT_EQ(lives, 2);
    std::vector<std::pair<float, float>> firstTwo;
    for (int i = 0; i < 2; ++i)
        firstTwo.emplace_back(heartPlaces[i].x, heartPlaces[i].y);
    EXPECT_EQ(heartsAt, firstTwo);
    int hearts = 0;
    // With no life left no heart is drawn
    lives = 0;
    // Ends any knockback, so that the second frame plays an ordinary turn.
    knockbackFrames = 0;
    hearts = 0;
    for (const auto& n : names(frame()))
        hearts += n == "resources/newHeart.png";
    EXPECT_EQ(hearts, 0);
}

// E held on: the level changes once, as the next frame takes the new door's box
TEST_F(GameScreenTest, EHeldAtTheDoorOpensOneLevelOnly) {
    player.setPosition(400, 200);
    door.setPosition(420, 200);
    // The key stays down over both frames below, with no release between them.
    rldouble::hold({KEY_E});
    // Level 2 puts the prisoner where the old door stood, the new door far off
    // and its cop in the top-left corner
    rldouble::scriptRand({0, 340, 120, 720, 20, 0, 0});
    frame();
    ASSERT_EQ(level, 2);
    ASSERT_EQ(player.x, 420);
    ASSERT_EQ(player.y, 200);
    auto next = names(frame());
    EXPECT_EQ(level, 2);
    EXPECT_EQ(score, 1000);
    EXPECT_EQ(std::count(next.begin(), next.end(), "resources/neweKey.png"), 0);
    // The prisoner still stands at x 420, where the old door was, so a box left there would have
    // let the held E open another level.
    EXPECT_FLOAT_EQ(doorBox.x, 800.0f);
}

TEST_F(GameScreenTest, KnockbackFramesDrawOnlyThePrisonerInTheTurn) {
    level = 2;
    cops[0].setPosition(700, 400), cops[0].spotted = true;
    knockbackFrames = 10;
    // Held keys go unheard during knockback: P would otherwise have taken from the freeze time,
    // which stays at 300.
    rldouble::hold({KEY_RIGHT, KEY_P, KEY_E});
    int copX = cops[0].x;
    auto n = names(frame());
    EXPECT_EQ(knockbackFrames, 9);
    EXPECT_EQ(cops[0].x, copX);
    EXPECT_EQ(freezeTime, 300);
    // The cop is spotted, yet its mark is not drawn.
    EXPECT_EQ(std::count(n.begin(), n.end(), "resources/newAlert.png"), 0);
}

} // namespace
