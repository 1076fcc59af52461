// The game in a browser: its start and its pass, which the browser's entry
// and the benchmark of the web version both run, so that the benchmark times
// the game that ships
#pragma once

// raylib's log to the browser's console, file loads through the page, the
// game's start-up, then the page's input in front of raylib's. False when
// the window could not be opened
bool startWebGame();
// One pass: the pads pressed, the frame drawn and shown, then the releases
// that waited for a pass to see their press
void webPass();
