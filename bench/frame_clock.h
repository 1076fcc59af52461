// The clock every window benchmark runs on. A frame counts as shown when raylib
// swaps its buffers: the bench programs are linked with
// -Wl,--wrap=glfwSwapBuffers, so each swap passes through here and is stamped.
// After a warm-up second the clock measures a window of play: the intervals
// between swaps and the CPU the process spent (all threads, user and system);
// when the window is over it asks GLFW to close the window, so the program's
// ordinary `while (!WindowShouldClose())` loop ends by itself.
#pragma once

namespace frameclock {

// Reads the clock's own options and leaves the rest to the program:
//   --seconds S      length of the measured window (default 20)
//   --warmup S       frames shown before the window starts count for nothing (default 1)
//   --launched-at T  wall-clock time in seconds (bash's EPOCHREALTIME) just before the
//                    program was started; start-up is measured from it
//   --log FILE       where report() appends its one-line summary (default standard output)
//   --frames FILE    also write every swap time, one a line, in seconds
//   --shot FILE      save the 60th frame as a PNG before it is shown
// Returns false on an option it does not know.
bool configure(int argc, char** argv);

// Appends one line of key=value pairs for the program called `name`:
// startup_ms, frames, cpu_s (user+sys over the window), median_ms, p99_ms, max_ms
// (intervals between swaps within the window) and peak_rss_kb. False when the
// program showed no frame or the swaps never came through the clock.
bool report(const char* name);

} // namespace frameclock
