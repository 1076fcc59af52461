#include "platform/start_failure.h"

#include <cstdio>

// Started from a terminal or a launcher, the game has only its standard error
// to say it: mostly there is no X display, or no OpenGL 2.1 on it
void reportStartFailure() {
    std::fprintf(stderr,
                 "cell-dash: could not open the game window (no display, or no OpenGL 2.1?)\n");
}
