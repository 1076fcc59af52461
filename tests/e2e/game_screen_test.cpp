// The game screen of the real game in runs whose clock stands at a known time,
// so that the game's own layout code says where the prisoner, the door and the
// cop stand: the first frame of level 1, walking, the door, and the time freeze.
#include "game_session.h"
#include "heart_places.h"
#include "known_layout.h"
#include "pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace e2e {
namespace {

const Area kWholeWindow{0, 0, 960, 540};
// The layout of this start leaves the prisoner room to walk up and left, and
// gives level 2 a cop who walks from the start and stands within the freeze's
// reach; the cases check that before they rely on it. Should a change to the
// layout code take that away, another start time will do.
// The Windows C library's rand gives other layouts for the same seed, and
// under wine the window takes up to a second to open, so that its seeding of
// rand falls in the start's second or the next: the Windows build starts at a
// time whose two seconds both lay out the yard that way, and the first frame
// tells which of the two it is
const char* startTime() {
    return underWine() ? "2026-01-01 12:00:10" : "2026-01-01 12:00:00";
}
constexpr unsigned kSecondsToSeed = 1; // seconds after the start the seed may be, under wine
constexpr int kPrisonerWidth = 60, kPrisonerHeight = 94;

// A frame of level 1 (or 2), as the game draws it back to front
Scene levelScene(const LevelLayout& layout, bool facingLeft, const char* hint, const char* score) {
    Scene s;
    s.floor(resource("ground.png"));
    s.sprite(resource(layout.greenDoor ? "doorGreen.png" : "door.png"), 0, 52, 100, layout.door.x,
             layout.door.y);
    // The hint is RAYWHITE on the floor: rendered on black to pick out its pixels
    s.text(referenceText({{hint, 10, 10, 30, kRaywhite}}, Color{0, 0, 0, 255}), kRaywhite,
           {0, 0, 960, 120});
    s.sprite(resource(facingLeft ? "newPrisonerFlipped.png" : "newPrisoner.png"), 0, kPrisonerWidth,
             kPrisonerHeight, layout.prisoner.x, layout.prisoner.y);
    for (HeartPlace h : heartPlaces) {
        s.sprite(resource("newHeart.png"), 0, heartSize, heartSize, h.x, h.y);
    }
    s.text(referenceText({{score, 40, 500, 25, kRed}}, kRaywhite), kRed, {0, 480, 960, 60});
    return s;
}

class GameScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        GameOptions options;
        options.fakeStart = startTime();
        game = std::make_unique<GameSession>(options);
        game->start();
        game->moveMouse(480, 300);
        game->click();
        game->moveMouse(5, 5);
        game->settle();
        Screenshot first = game->screenshot();
        unsigned start = seedAt(startTime());
        for (unsigned seed = start; seed <= start + (underWine() ? kSecondsToSeed : 0); ++seed) {
            auto candidate = knownLayout(seed, game->displayName());
            if (prisonerNear(first, candidate[0].prisoner, false, 0).misses == 0) {
                layouts = candidate;
                break;
            }
        }
        ASSERT_FALSE(layouts.empty()) << "the first frame shows none of the start's layouts";
    }
    void TearDown() override {
        if (game && game->running()) {
            ExitStatus status = game->close();
            EXPECT_EQ(status.code, 0) << status.describe();
        }
    }

    // Where the standing prisoner is, searched around a spot, on the sheet of
    // his facing
    Match prisonerNear(const Screenshot& shot, Spot around, bool facingLeft, int reach = 40) {
        return locate(shot, resource(facingLeft ? "newPrisonerFlipped.png" : "newPrisoner.png"), 0,
                      kPrisonerWidth, kPrisonerHeight,
                      {around.x - reach, around.y - reach, 2 * reach + 1, 2 * reach + 1});
    }

    // Holds a key for about this many frames and lets the prisoner come to a stand
    void walk(const std::string& key, int frames) {
        game->tap(key, Millis(frames * 1000 / 60));
        game->settle(250ms);
    }

    // Where the prisoner stands within an area, on the sheet of his facing. A
    // busy machine can still be drawing his last steps when the screenshot is
    // taken: he is looked for again a little later before he counts as missing
    Match standingWithin(const Area& area, bool facingLeft) {
        constexpr int kMostLooks = 3;
        Match m{};
        for (int look = 0; look < kMostLooks; ++look) {
            if (look > 0) {
                game->settle(250ms);
            }
            m = locate(game->screenshot(),
                       resource(facingLeft ? "newPrisonerFlipped.png" : "newPrisoner.png"), 0,
                       kPrisonerWidth, kPrisonerHeight, area);
            if (m.misses == 0) {
                break;
            }
        }
        return m;
    }

    // Walks the prisoner along one axis to a coordinate, from where he stands,
    // and says where he got to. A held key takes him one step a frame, and a
    // busy machine shows fewer frames than the time held would give: after each
    // hold a screenshot shows how far he came, and one still short of the spot
    // walks on for the rest. Walks never turn back, so his facing stays that of
    // the way he set out
    void walkAlong(Spot& at, bool& facingLeft, bool across, int to) {
        constexpr int kStep = 3;         // pixels a frame
        constexpr int kCloseEnough = 6;  // pixels: shorter than the shortest hold that counts
        constexpr int kShortestHold = 4; // frames: a shorter press may fall within one frame
        constexpr int kMostHolds = 5;
        int& pos = across ? at.x : at.y;
        const int sign = to > pos ? 1 : -1;
        if (across && to != pos) {
            facingLeft = sign < 0;
        }
        const char* key = across ? (sign > 0 ? "Right" : "Left") : (sign > 0 ? "Down" : "Up");
        for (int hold = 0; hold < kMostHolds && sign * (to - pos) >= kCloseEnough; ++hold) {
            walk(key, std::max(sign * (to - pos) / kStep, kShortestHold));
            // Somewhere from where he stood to a few steps past the spot
            int past = to + sign * (kShortestHold + 2) * kStep;
            int low = std::min(pos, past), high = std::max(pos, past);
            Area strip =
                across ? Area{low, at.y, high - low + 1, 1} : Area{at.x, low, 1, high - low + 1};
            Match m = standingWithin(strip, facingLeft);
            ASSERT_EQ(m.misses, 0) << "no prisoner on his way from " << pos << " to " << to;
            pos = across ? m.x : m.y;
        }
    }

    // Walks the prisoner into a wall along one axis and says where he stopped.
    // Each hold lasts some 15 frames longer than the way there takes, so he
    // pushes against the wall; a busy machine shows fewer frames than the time
    // held would give, so one still short of the wall walks on. He is looked
    // for anywhere on his line: one who walked through the wall is found there
    void walkIntoTheWall(Spot& at, bool facingLeft, bool across, int wall) {
        constexpr int kStep = 3;    // pixels a frame
        constexpr int kPushOn = 15; // frames past the wall
        constexpr int kMostHolds = 5;
        int& pos = across ? at.x : at.y;
        const int sign = wall > pos ? 1 : -1;
        const char* key = across ? (sign > 0 ? "Right" : "Left") : (sign > 0 ? "Down" : "Up");
        const Area line = across ? Area{0, at.y, 960 - kPrisonerWidth + 1, 1}
                                 : Area{at.x, 0, 1, 540 - kPrisonerHeight + 1};
        for (int hold = 0; hold < kMostHolds && sign * (wall - pos) > 0; ++hold) {
            walk(key, sign * (wall - pos) / kStep + kPushOn);
            Match m = standingWithin(line, facingLeft);
            ASSERT_EQ(m.misses, 0) << key << ": no prisoner on his line";
            pos = across ? m.x : m.y;
        }
    }

    // Walks from the level-1 spot onto the door: down or up to its height
    // first, then across to stand over it
    void walkOntoTheDoor() {
        const LevelLayout& one = layouts[0];
        Spot at = one.prisoner;
        bool facingLeft = false; // as every sprite starts
        walkAlong(at, facingLeft, false, one.door.y);
        walkAlong(at, facingLeft, true, one.door.x);
    }

    // The cop of level 2, searched around a spot in all his frames and facings
    Match copNear(const Screenshot& shot, Spot around, int reach) {
        Match best{};
        for (const char* sheet : {"newCop.png", "newCopFlipped.png"}) {
            for (int frame = 0; frame < 3; ++frame) {
                Match m =
                    locate(shot, resource(sheet), frame, 60, 87,
                           {around.x - reach, around.y - reach, 2 * reach + 1, 2 * reach + 1});
                if (best.opaque == 0 || m.misses < best.misses) {
                    best = m;
                }
            }
        }
        return best;
    }

    // Opens level 2 and, with the cop frozen by P, walks the prisoner right
    // onto him; releasing P then lets the cop catch him, and the cop, who has
    // seen him now, keeps chasing him until no life is left. The freeze lasts
    // 300 frames for the whole run, so E, P and the walk go in one chain of
    // input, aimed at the cop's spot from the layout: he walks only for the few
    // frames before P
    void beCaughtUntilGameOver() {
        walkOntoTheDoor();
        const LevelLayout& two = layouts[1];
        Spot cop = two.cops.at(0).at;
        int dy = cop.y - 2 - two.prisoner.y, dx = cop.x - two.prisoner.x;
        ASSERT_LT((std::abs(dx) + std::abs(dy)) / 3, 250);
        auto held = [](int pixels) { return std::to_string(std::abs(pixels) / 3 / 60.0); };
        game->xdotool({"keydown", "e",
                       "sleep",   "0.060",
                       "keyup",   "e",
                       "keydown", "p",
                       "keydown", dy > 0 ? "Down" : "Up",
                       "sleep",   held(dy),
                       "keyup",   dy > 0 ? "Down" : "Up",
                       "keydown", dx > 0 ? "Right" : "Left",
                       "sleep",   held(dx),
                       "keyup",   dx > 0 ? "Right" : "Left"});
        game->settle(100ms);
        Screenshot onCop = game->screenshot();
        for (HeartPlace h : heartPlaces) {
            Scene heart;
            heart.floor(resource("ground.png"));
            heart.sprite(resource("newHeart.png"), 0, heartSize, heartSize, h.x, h.y);
            ASSERT_EQ(mismatches(onCop, heart, {h.x, h.y, heartSize, 25}), 0)
                << "a life was lost in the freeze";
        }
        game->keyUp("p");
        for (auto deadline = std::chrono::steady_clock::now() + 30s;;) {
            game->settle(300ms);
            Screenshot shot = game->screenshot();
            if (mismatches(shot, gameOverScene(), {240, 160, 500, 100}) == 0) {
                return;
            }
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no game over within 30 s";
        }
    }

    // The game-over screen after a game that reached level 2, Continue normal
    static Scene gameOverScene(int continueFrame = 0) {
        Scene s;
        s.text(referenceText(
                   {{"Game Over!", 250, 170, 80, kRed}, {"Score:   1000", 260, 250, 60, kRed}},
                   kRaywhite),
               kRed, kWholeWindow);
        s.sprite(resource("newContinue.png"), continueFrame, 300, 100, 300, 330);
        return s;
    }

    std::vector<LevelLayout> layouts;
    std::unique_ptr<GameSession> game;
};

TEST_F(GameScreen, PlayShowsLevelOneExactlyAsItsLayoutPutsIt) {
    Screenshot shot = game->screenshot();
    const LevelLayout& one = layouts[0];
    EXPECT_EQ(mismatches(shot, levelScene(one, false, "Head for the door", "Score:      0"),
                         kWholeWindow),
              0);
}

TEST_F(GameScreen, ThePrisonerWalksWithArrowsAndWasdFacesHisWayAndStopsAtTheWalls) {
    struct Step {
        const char* key;
        int dx, dy; // per frame
        bool facingLeft;
    };
    // Each key in turn, from wherever the last one left him; up and down keep
    // the facing of the last sideways step
    const Step steps[] = {
        {"Left", -3, 0, true}, {"Right", 3, 0, false}, {"a", -3, 0, true},  {"d", 3, 0, false},
        {"Up", 0, -3, false},  {"Down", 0, 3, false},  {"w", 0, -3, false}, {"s", 0, 3, false},
    };
    Spot at = layouts[0].prisoner;
    // Room for the first steps of 20 frames, 60 pixels, to the left and up
    ASSERT_TRUE(at.x >= 100 && at.y >= 100);
    for (const Step& step : steps) {
        walk(step.key, 20);
        // A held key lasts a frame or two more than asked, and a busy machine
        // shows fewer frames than the time held would give: he is looked for
        // on his line, anywhere from one step on to three steps past the 20th
        Spot first{at.x + step.dx, at.y + step.dy};
        Spot last{at.x + 23 * step.dx, at.y + 23 * step.dy};
        Area line{std::min(first.x, last.x), std::min(first.y, last.y),
                  std::abs(last.x - first.x) + 1, std::abs(last.y - first.y) + 1};
        Screenshot shot = game->screenshot();
        Match m =
            locate(shot, resource(step.facingLeft ? "newPrisonerFlipped.png" : "newPrisoner.png"),
                   0, kPrisonerWidth, kPrisonerHeight, line);
        ASSERT_EQ(m.misses, 0) << step.key << ": no prisoner facing "
                               << (step.facingLeft ? "left" : "right") << " from (" << first.x
                               << ", " << first.y << ") to (" << last.x << ", " << last.y << ")";
        // On his line, whole steps of 3 pixels from where he stood
        EXPECT_EQ((m.x - at.x) % 3 + (m.y - at.y) % 3, 0) << step.key;
        at = {m.x, m.y};
    }

    // Long walks end at the play area's edges, 40 pixels inside the window
    walkIntoTheWall(at, true, true, 40);
    walkIntoTheWall(at, true, false, 40);
    Screenshot corner = game->screenshot();
    Match m = prisonerNear(corner, {40, 40}, true, 3);
    EXPECT_EQ(m.misses, 0);
    EXPECT_EQ(m.x, 40);
    EXPECT_EQ(m.y, 40);
    // Down the left wall first: along the top wall the hearts, drawn after
    // him, would cover his head where he is looked for
    walkIntoTheWall(at, true, false, 406);
    walkIntoTheWall(at, false, true, 860);
    Screenshot other = game->screenshot();
    m = prisonerNear(other, {920 - kPrisonerWidth, 500 - kPrisonerHeight}, false, 3);
    EXPECT_EQ(m.misses, 0);
    EXPECT_EQ(m.x, 860);
    EXPECT_EQ(m.y, 406);
}

TEST_F(GameScreen, EAtTheDoorOpensLevelTwoWithOneCopAndScoresAThousand) {
    walkOntoTheDoor();
    Screenshot atDoor = game->screenshot();
    const LevelLayout& one = layouts[0];
    bool facingLeft = one.door.x < one.prisoner.x;
    Match prisoner = prisonerNear(atDoor, one.door, facingLeft, 15);
    ASSERT_EQ(prisoner.misses, 0) << "the prisoner is not on the door";
    // The E prompt stands over him, in one of its two frames
    Match prompt0 = locate(atDoor, resource("neweKey.png"), 0, 25, 23,
                           {prisoner.x + 17, prisoner.y - 30, 1, 1});
    Match prompt1 = locate(atDoor, resource("neweKey.png"), 1, 25, 23,
                           {prisoner.x + 17, prisoner.y - 30, 1, 1});
    EXPECT_TRUE(prompt0.misses == 0 || prompt1.misses == 0) << "no E prompt over the prisoner";

    game->tap("e");
    game->settle();
    Screenshot two = game->screenshot();
    const LevelLayout& next = layouts[1];
    ASSERT_EQ(next.cops.size(), 1u);
    // He keeps facing the way he walked onto the door
    Scene expected = levelScene(next, facingLeft, "Watch out for the guard!", "Score:   1000");
    // All but the cop, who has walked off his spot since
    Spot cop = next.cops[0].at;
    int copMisses = mismatches(two, expected, {cop.x - 90, cop.y - 90, 240, 267});
    EXPECT_EQ(mismatches(two, expected, kWholeWindow) - copMisses, 0);
    EXPECT_EQ(copNear(two, cop, 30).misses, 0) << "no cop near (" << cop.x << ", " << cop.y << ")";
}

TEST_F(GameScreen, HoldingPFreezesTheCopWhoWalksOnOnceItIsReleased) {
    walkOntoTheDoor();
    // The cop of level 2 starts walking at once and keeps on for over a second
    const CopStart& cop = layouts[1].cops.at(0);
    ASSERT_TRUE(cop.dx != 0 || cop.dy != 0);
    ASSERT_GE(cop.wanderFrames, 60);

    game->xdotool({"keydown", "e", "sleep", "0.060", "keyup", "e", "keydown", "p"});
    game->settle(150ms);
    Screenshot first = game->screenshot();
    game->settle(400ms);
    Screenshot later = game->screenshot();
    game->keyUp("p");
    game->settle(300ms);
    Screenshot released = game->screenshot();

    int changed = 0, moved = 0;
    for (int y = 0; y < 540; ++y) {
        for (int x = 0; x < 960; ++x) {
            changed += near(first.at(x, y), later.at(x, y), 0) ? 0 : 1;
            moved += near(later.at(x, y), released.at(x, y), 0) ? 0 : 1;
        }
    }
    EXPECT_EQ(changed, 0) << "the picture changed while P was held";
    EXPECT_GT(moved, 100) << "the cop did not walk on after P";
}

TEST_F(GameScreen, CapturesEndInGameOverWithTheScoreAndEscapeEndsItThere) {
    beCaughtUntilGameOver();
    if (HasFatalFailure()) {
        return;
    }
    Screenshot shot = game->screenshot();
    EXPECT_EQ(mismatches(shot, gameOverScene(), kWholeWindow), 0);
    // TearDown closes the game with Escape and wants exit code 0
}

TEST_F(GameScreen, ContinueLeadsToTheTitleAndPlayStartsAFreshGame) {
    beCaughtUntilGameOver();
    if (HasFatalFailure()) {
        return;
    }
    game->moveMouse(450, 380);
    game->settle();
    EXPECT_EQ(mismatches(game->screenshot(), gameOverScene(1), kWholeWindow), 0)
        << "Continue does not show its hover frame";
    game->click();
    game->settle();
    Scene title;
    title.text(
        referenceText({{"Cell", 300, 50, 70, kRed}, {"Dash", 400, 110, 70, kRed}}, kRaywhite), kRed,
        kWholeWindow);
    title.sprite(resource("newPlay.png"), 1, 500, 167, 230, 230);
    EXPECT_EQ(mismatches(game->screenshot(), title, kWholeWindow), 0) << "no title screen";

    game->moveMouse(480, 300);
    game->click();
    game->moveMouse(5, 5);
    game->settle(600ms);
    // Level 1 again with three lives and no score. The prisoner and the door
    // stand where the lost game left them, so only the bands above and below
    // the play area are compared: hint, hearts and score line
    Scene fresh;
    fresh.floor(resource("ground.png"));
    fresh.text(referenceText({{"Head for the door", 10, 10, 30, kRaywhite}}, Color{0, 0, 0, 255}),
               kRaywhite, {0, 0, 960, 120});
    for (HeartPlace h : heartPlaces) {
        fresh.sprite(resource("newHeart.png"), 0, heartSize, heartSize, h.x, h.y);
    }
    fresh.text(referenceText({{"Score:      0", 40, 500, 25, kRed}}, kRaywhite), kRed,
               {0, 480, 960, 60});
    Screenshot playing = game->screenshot();
    EXPECT_EQ(mismatches(playing, fresh, {0, 0, 960, 40}), 0);
    EXPECT_EQ(mismatches(playing, fresh, {0, 500, 960, 40}), 0);
}

} // namespace
} // namespace e2e
