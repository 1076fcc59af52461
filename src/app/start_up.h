// Start-up and one pass of the frame loop; main runs them
#pragma once

// Seeds rand, opens the window, builds every object of the World and lays out
// level 1. False when the window could not be opened; nothing was loaded then
bool startUp();
// One frame: clear, run the screen that the World's state selects, show it
void framePass();
