#pragma once
#include <ctime>

/// Milliseconds of CPU the calling thread has used. Unlike a wall clock it leaves out the time
/// the thread waits, for a processor that other programs hold or for the disk, so that a frame's
/// cost reads the same on a busy machine as on a quiet one.
inline double ThreadCpuMilliseconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
