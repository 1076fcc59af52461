// Libraries of the system that the game keeps loaded for its whole run; each
// system has its own list (posix/, windows/)
#pragma once

// Loads them before the window opens; they stay loaded until the process ends,
// whatever the window's library unloads when it closes
void keepSystemLibraries();
