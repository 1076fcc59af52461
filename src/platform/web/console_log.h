// raylib's log in a browser: every line kept, handed to the console in one
// message per task. A console message costs the page far more than a line of
// text (much more still with developer tools open), and starting the game
// logs some 1,300 lines, three for each texture
#pragma once

// Sends raylib's log to the browser's console from now on
void logToBrowserConsole();
