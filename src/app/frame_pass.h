// One pass of the frame loop: the screen that the World's state selects,
// drawn and updated in one go. Each entry runs the passes at the game's pace
#pragma once

// The game's pace: each pass is one frame of the game's clock. Each entry holds
// it its own way (raylib's frame timer on the desktop, a schedule over the
// display's frames in the browser)
constexpr int framesPerSecond = 60;

// The three screens of the game, one of which each pass runs
enum class Screen { Title, Play, GameOver };
// The screen that the World's state selects for the next pass
Screen screenShowing();
// The picture of one frame: clear, run the screen that the World's state
// selects; drawn wherever the entry has begun drawing
void drawPicture();
// One frame drawn straight onto the window and shown
void framePass();
