// A record of the run for the end-to-end tests, which play the real game through
// the X server and must know what it saw whatever the machine's load: with
// CELLDASH_PASS_LOG naming a file, the game writes there the seed its layouts
// follow, then one line before each pass of the frame loop with the input that
// pass sees. Without it, nothing is written and nothing is read.
//
//   seed 1767268800
//   pass 0 0.052113 480 300 keys buttons
//   pass 1 0.068791 480 300 keys 262 buttons 0
//
// A pass line holds the pass's number from 0, the time on the frame timer's
// clock (seconds since the window opened), the pointer in window pixels, and the
// raylib codes of the keys and mouse buttons held down.
#pragma once

#include <cstdio>

class PassLog {
  public:
    PassLog() = default;
    PassLog(const PassLog&) = delete;
    PassLog& operator=(const PassLog&) = delete;
    // No destructor: the file closes with the program, each line already
    // flushed, and a destructor calling fclose (which may throw, as far as C++
    // knows) would make the game need the system's C++ runtime library

    // Opens the file that CELLDASH_PASS_LOG names, if any, and writes the seed
    void open(unsigned seed);
    // The line of the pass about to run; keptDown adds the keys that the entry
    // keeps from raylib (the desktop window's F11, Enter with Alt, F12)
    void passStarts(bool (*keptDown)(int key) = nullptr);

  private:
    std::FILE* file_ = nullptr;
    long pass_ = 0;
};
