// The steady clock the frame pacing runs on.
#include "platform/host/host.h"
#include "platform/rules/frame_pacer.h"

#include <cerrno>
#include <ctime>

int64_t monotonic_now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * nanoseconds_per_second + now.tv_nsec;
}

// Sleeps to an absolute time: no error adds up from frame to frame, and no
// core spins while the game waits.
void sleep_until_monotonic(int64_t time) {
    timespec until{static_cast<time_t>(time / nanoseconds_per_second),
                   static_cast<long>(time % nanoseconds_per_second)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {}
}
