// The game on the desktop (Linux and Windows): its start and its pass, which
// the game's entry and the benchmark of the real game both run, so that the
// benchmark times the game that ships
#pragma once

// The game's start-up, then the window at its monitor's scale with its input,
// the pass log (platform/desktop/pass_log.h) and the pace of 60 passes a
// second. False when the window could not be opened
bool startDesktopGame();
// One pass: the pads pressed, the pass's line of the log, the frame drawn at
// the window's scale and shown
void desktopPass();
// Frees the picture and closes the window
void closeDesktopGame();
