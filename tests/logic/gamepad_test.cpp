#include "world_fixture.h"

#include "app/frame_pass.h"
#include "app/start_up.h"
#include "platform/gamepad.h"

#include <cmath>
#include <set>
#include <vector>

namespace {

// raylib's input as the pads' presses reach it: a key is down from its press
// to its release, and the left button counts as pressed in a pass only when
// it went down since the pass before, as raylib compares it with the last pass
std::set<int> keysDown;
bool leftDown = false;

void pressKey(int key, bool down) {
    if (down)
        keysDown.insert(key);
    else
        keysDown.erase(key);
    rldouble::hold(keysDown);
}

void movePointer(Vector2 at) {
    rldouble::pointAt(at.x, at.y);
}

void pressLeft(bool down) {
    if (down && !leftDown)
        rldouble::click();
    leftDown = down;
}

constexpr GameInput standIn{pressKey, movePointer, pressLeft};

class GamepadTest : public WorldTest {
  protected:
    Gamepads gamepads;

    void SetUp() override {
        WorldTest::SetUp();
        buildWorld();
        keysDown.clear();
        leftDown = false;
        // The player's mouse rests away from every button
        rldouble::pointAt(5, 5);
    }
    // One pass of the game, the pads held as given
    void pass(const PadState& pads) {
        gamepads.beforePass(pads, standIn);
        framePass();
    }
    // In play at a spot clear of the walls and the door: how far one pass
    // with these pads moves the prisoner, and then one with the pads let go
    Vector2 step(const PadState& pads) {
        gameStarted = true;
        player.x = 400;
        player.y = 250;
        door.x = 100;
        door.y = 100;
        pass(pads);
        Vector2 moved{static_cast<float>(player.x - 400), static_cast<float>(player.y - 250)};
        const int x = player.x, y = player.y;
        pass(PadState{});
        EXPECT_EQ(player.x, x) << "still walking once the pads are let go";
        EXPECT_EQ(player.y, y) << "still walking once the pads are let go";
        return moved;
    }
};

PadState stick(float x, float y) {
    PadState pads;
    pads.stickX = x;
    pads.stickY = y;
    return pads;
}

PadState dpad(bool up, bool down, bool left, bool right) {
    PadState pads;
    pads.dpadUp = up;
    pads.dpadDown = down;
    pads.dpadLeft = left;
    pads.dpadRight = right;
    return pads;
}

PadState south() {
    PadState pads;
    pads.south = true;
    return pads;
}

PadState start() {
    PadState pads;
    pads.start = true;
    return pads;
}

// A diagonal step is 2 pixels across and 3 up or down, as with two arrow keys
TEST_F(GamepadTest, StickWalksInEightDirectionsOnlyPastHalfItsTravel) {
    const struct {
        float x, y;
        float dx, dy;
    } cases[] = {
        {0, 0, 0, 0},
        {0.3f, 0, 0, 0},
        {0.5f, 0, 0, 0},
        {0, -0.5f, 0, 0},
        {0.51f, 0, 3, 0},
        {0.9f, 0, 3, 0},
        {-0.9f, 0, -3, 0},
        {0, -0.9f, 0, -3},
        {0, 0.9f, 0, 3},
        // Half the travel counts along the stick's slant, not along each axis
        {0.4f, 0.4f, 2, 3},
        {-0.7f, -0.7f, -2, -3},
        {0.7f, -0.7f, 2, -3},
        {-0.3f, 0.3f, 0, 0},
        // Each direction takes the 45 degrees around it
        {0.9f, 0.35f, 3, 0},
        {0.9f, 0.4f, 2, 3},
        {-0.35f, 0.9f, 0, 3},
        {-0.4f, 0.9f, -2, 3},
        {-1, -0.3f, -3, 0},
    };
    for (const auto& c : cases) {
        const Vector2 moved = step(stick(c.x, c.y));
        EXPECT_EQ(moved.x, c.dx) << c.x << "," << c.y;
        EXPECT_EQ(moved.y, c.dy) << c.x << "," << c.y;
    }
}

TEST_F(GamepadTest, DpadWalksAsTheArrowKeys) {
    const struct {
        PadState pads;
        float dx, dy;
    } cases[] = {
        {dpad(false, false, false, true), 3, 0},
        {dpad(false, false, true, false), -3, 0},
        {dpad(true, false, false, false), 0, -3},
        {dpad(false, true, false, false), 0, 3},
        {dpad(true, false, true, false), -2, -3},
        {dpad(false, true, false, true), 2, 3},
        // Opposite directions cancel out, as opposite keys do
        {dpad(false, false, true, true), 0, 0},
        {dpad(true, true, false, false), 0, 0},
    };
    for (const auto& c : cases) {
        const Vector2 moved = step(c.pads);
        EXPECT_EQ(moved.x, c.dx) << "D-pad case " << (&c - cases);
        EXPECT_EQ(moved.y, c.dy) << "D-pad case " << (&c - cases);
    }
}

TEST_F(GamepadTest, EveryPadPlaysAtOnce) {
    PadState resting = stick(0.1f, 0.05f);
    resting.west = true;
    PadState pads = stick(0.9f, 0);
    addPad(pads, resting);
    EXPECT_EQ(step(pads).x, 3) << "a resting stick took the lead";
    PadState both = resting;
    addPad(both, stick(0, -0.9f));
    EXPECT_EQ(step(both).y, -3) << "the later pad's stick was not heard";
    EXPECT_TRUE(both.west);
}

TEST_F(GamepadTest, SouthOrStartClicksTheMenusButtonOncePerPress) {
    pass(south());
    ASSERT_EQ(screenShowing(), Screen::Play) << "south did not click Play";
    // Still held when the game ends: no click until the next press
    lives = 0;
    pass(south());
    pass(south());
    EXPECT_EQ(screenShowing(), Screen::GameOver);
    pass(PadState{});
    pass(start());
    ASSERT_EQ(screenShowing(), Screen::Title) << "Start did not click Continue";
    pass(start());
    pass(start());
    EXPECT_EQ(screenShowing(), Screen::Title) << "a held Start clicked again";
    pass(PadState{});
    pass(start());
    EXPECT_EQ(screenShowing(), Screen::Play) << "Start did not click Play";
}

// Each pass is judged on its own: a release that clicked would show in the
// very pass that let go, before any later press could hide it
TEST_F(GamepadTest, LettingGoOfTheButtonThatClickedContinueClicksNothing) {
    const PadState none{};
    const struct {
        const char* what;
        std::vector<PadState> passes;
        std::vector<Screen> showing; // after each pass
    } cases[] = {
        {"south held over Continue, then let go",
         {south(), south(), none, none},
         {Screen::Title, Screen::Title, Screen::Title, Screen::Title}},
        {"Start held over Continue, then let go",
         {start(), start(), none, none},
         {Screen::Title, Screen::Title, Screen::Title, Screen::Title}},
        {"south let go in the pass that presses Start",
         {south(), south(), start(), none},
         {Screen::Title, Screen::Title, Screen::Play, Screen::Play}},
    };
    for (const auto& c : cases) {
        gameStarted = true;
        lives = 0;
        pass(none);
        ASSERT_EQ(screenShowing(), Screen::GameOver) << c.what;
        for (std::size_t i = 0; i < c.passes.size(); ++i) {
            pass(c.passes[i]);
            EXPECT_EQ(screenShowing(), c.showing[i]) << c.what << ", pass " << i;
        }
    }
}

TEST_F(GamepadTest, SouthIsEInPlayButNotThePressThatClickedPlay) {
    player.x = door.x;
    player.y = door.y;
    pass(south());
    ASSERT_EQ(screenShowing(), Screen::Play);
    pass(south());
    pass(south());
    EXPECT_EQ(level, 1) << "the press on Play also opened the door";
    pass(PadState{});
    pass(south());
    EXPECT_EQ(level, 2) << "south at the door did not open it";
}

TEST_F(GamepadTest, WestOrTheRightTriggerPastHalfHoldsP) {
    const struct {
        bool west;
        float trigger;
        bool freezes;
    } cases[] = {
        {true, 0, true},      {false, 0.9f, true},  {false, std::nextafter(0.5f, 1.0f), true},
        {false, 0.5f, false}, {false, 0.3f, false}, {false, 0, false}};
    gameStarted = true;
    for (const auto& c : cases) {
        PadState pads;
        pads.west = c.west;
        pads.rightTrigger = c.trigger;
        const int before = freezeTime;
        pass(pads);
        pass(pads);
        EXPECT_EQ(before - freezeTime, c.freezes ? 2 : 0) << c.west << "," << c.trigger;
        const int held = freezeTime;
        pass(PadState{});
        EXPECT_EQ(freezeTime, held) << "P still held once the pad let go";
    }
}

// The pads press and release only what they hold, so the keyboard's keys and
// the mouse's clicks go on as they were
TEST_F(GamepadTest, PadsAtRestLeaveTheKeyboardAndMouseAlone) {
    pressKey(KEY_RIGHT, true);
    gameStarted = true;
    player.x = 400;
    player.y = 250;
    for (int i = 0; i < 3; ++i)
        pass(PadState{});
    EXPECT_EQ(player.x, 409);
    gameStarted = false;
    rldouble::pointAt(480, 300);
    rldouble::click();
    pass(PadState{});
    EXPECT_EQ(screenShowing(), Screen::Play);
}

} // namespace
