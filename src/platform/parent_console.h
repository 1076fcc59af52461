// The console that the game was started from, for its log and its start-failure
// line; each system has its own (posix/, windows/)
#pragma once

// Before anything is written: where the game was started with no standard
// output or error of its own, points them at its parent's console, if it has one
void useParentConsole();
