// The file names of the game's screenshots, the desktop's and the browser's
#pragma once

// The next screenshot's name: screenshot000.png, screenshot001.png, ...,
// numbered from 0 in each run, as raylib numbers its own
const char* nextScreenshotName();
