// What the process has used so far, as its system counts it
#pragma once

// CPU time of all the process's threads, user and system, in seconds
double processCpuSeconds();
// The most resident memory the process has had, in KiB
long peakRssKb();
