// Start-up and one pass of the frame loop; main runs them
#pragma once

// The game's pace: each pass is one frame of the game's clock. Each entry holds
// it its own way (raylib's frame timer on the desktop, a schedule over the
// display's frames in the browser)
constexpr int framesPerSecond = 60;

// Seeds rand, opens the window, seeds rand again, builds every object of the World
// and lays out level 1; the pace is left to the entry. False when the window
// could not be opened; nothing was loaded then, and the entry tells the player
bool startUp();
// Every object of the World initialised and level 1 laid out, drawing from rand
// in the game's fixed order; startUp runs it once the window is open
void buildWorld();
// The seed of rand's last seeding, the one the run's layouts follow
unsigned randSeed();
// The three screens of the game, one of which each pass runs
enum class Screen { Title, Play, GameOver };
// The screen that the World's state selects for the next pass
Screen screenShowing();
// The picture of one frame: clear, run the screen that the World's state
// selects; drawn wherever the entry has begun drawing
void drawPicture();
// One frame drawn straight onto the window and shown
void framePass();
