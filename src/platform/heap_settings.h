// How the C library's heap serves the game. Start-up loads 424 textures, whose
// copies the software renderer keeps (some 30 MiB), and decodes the largest
// pictures through buffers of hundreds of KiB; a frame with many cops frees and
// takes back megabytes. Most of that cost is the system's page faults, which
// these settings spare
#pragma once

// Before the window opens: freed memory stays in the heap for the next load or
// frame, large blocks come from the heap too, and the heap grows once by what
// start-up needs, in huge pages where the system gives them on request.
// Nothing on a C library other than glibc's
void settleHeap();
