// Gamepads play through the game's own keys and clicks, as the web page's
// touch controls do, so the rules know nothing of pads: before each pass the
// pads' controls become presses and releases of the keys that the prisoner
// and the play turn read, and a click on the button a menu screen offers.
// Each platform reads its pads into a PadState, in the standard layout that
// GLFW and browsers both give, and hands the presses on to raylib
#pragma once

#include <raylib.h>

// One pad's controls, or those of every pad at once
struct PadState {
    bool south = false; // A, Cross
    bool west = false;  // X, Square
    bool start = false;
    bool dpadUp = false;
    bool dpadDown = false;
    bool dpadLeft = false;
    bool dpadRight = false;
    float stickX = 0.0f;       // left stick, -1 (left) to 1 (right)
    float stickY = 0.0f;       // left stick, -1 (up) to 1 (down)
    float rightTrigger = 0.0f; // 0 at rest to 1 pulled in
};

// Another pad's controls added to those of the pads before it: a button down
// on any pad is down, and the stick furthest from its centre steers
void addPad(PadState& pads, const PadState& pad);

// Where the pads' presses go: the game's input as raylib takes it in
struct GameInput {
    void (*key)(int key, bool down);
    void (*pointer)(Vector2 at); // game pixels
    void (*leftButton)(bool down);
};

// What the pads hold down of the game's keys and buttons from pass to pass
class Gamepads {
  public:
    // Before a pass: the pads as they are now, turned into the presses and
    // releases that this pass and the screen it shows need
    void beforePass(const PadState& pads, const GameInput& into);

  private:
    unsigned keysDown = 0;     // a bit for each of the pads' keys they hold down
    bool clicking = false;     // the left button is down for the last pass's click
    bool southWasDown = false; // the pads' buttons one pass ago, for their presses
    bool startWasDown = false;
    bool southClicked = false; // south's press clicked a button: no E until it is let go
    void holdKeys(unsigned wanted, const GameInput& into);
};
