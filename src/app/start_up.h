// Start-up: the window opened and every object of the World built; the entry
// runs it once, then the frame loop (app/frame_pass.h)
#pragma once

// Seeds rand, opens the window, seeds rand again, builds every object of the World
// and lays out level 1; the pace is left to the entry. False when the window
// could not be opened; nothing was loaded then, and the entry tells the player
bool startUp();
// Every object of the World initialised and level 1 laid out, drawing from rand
// in the game's fixed order; startUp runs it once the window is open
void buildWorld();
// The seed of rand's last seeding, the one the run's layouts follow
unsigned randSeed();
