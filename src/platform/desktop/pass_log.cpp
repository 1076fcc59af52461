/*
 * Writes the seed and then one line of input per pass; while file_ is null, because the variable
 * is unset or empty or the open failed, passStarts does nothing.
 */
#include "platform/desktop/pass_log.h"

#include <raylib.h>

#include <cstdlib>

void PassLog::open(unsigned seed) {
    const char* path = std::getenv("CELLDASH_PASS_LOG");
    if (!path || *path == '\0')
        return;
    // Mode "w" empties a log left at the same path by an earlier run.
    file_ = std::fopen(path, "w");
    if (!file_)
        return;
    std::fprintf(file_, "seed %u\n", seed);
    std::fflush(file_);
}

void PassLog::passStarts(bool (*keptDown)(int key)) {
    if (!file_)
        return;
    Vector2 pointer = GetMousePosition();
    std::fprintf(file_, "pass %ld %.6f %d %d keys", pass_++, GetTime(), static_cast<int>(pointer.x),
                 static_cast<int>(pointer.y));
    // Codes come out in ascending order, and a key that both raylib and keptDown report is still
    // listed once.
    for (int key = KEY_NULL + 1; key <= KEY_KB_MENU; ++key)
        if (IsKeyDown(key) || (keptDown && keptDown(key)))
            std::fprintf(file_, " %d", key);
    std::fputs(" buttons", file_);
    for (int button = MOUSE_BUTTON_LEFT; button <= MOUSE_BUTTON_BACK; ++button)
        if (IsMouseButtonDown(button))
            std::fprintf(file_, " %d", button);
    std::fputc('\n', file_);
    // The tests read each line as the game runs
    std::fflush(file_);
}
