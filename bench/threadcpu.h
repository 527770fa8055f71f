#pragma once

#include <ctime>

// The processor time of the calling thread in microseconds: beside the wall
// time, a figure that the load of a busy machine hardly moves.
inline double threadCpuMicros()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}
