// The frame schedule of present as plain functions of the time, so that its
// rules can be checked against a made-up clock. Times are nanoseconds of a
// steady clock.
#pragma once

#include <cstdint>

const int64_t pacer_frame_rate = 60;
const int64_t nanoseconds_per_second = 1000000000;

// A steady 60 frames a second against an absolute schedule: a slow frame is
// caught up by the quick ones after it, so no error accumulates.
struct FrameTimer {
    int64_t base = 0;     // time of frame 0 of the schedule
    int64_t frames = 0;   // frames presented since `base`
    bool running = false; // false until the first present of a schedule
};

// Called just before a present at time `now`; returns the time to present at
// (not after `now`: present at once) and moves the schedule on. The first
// present of a schedule sets its frame 0; a present far behind (the game was
// held, or stalled) starts a new schedule instead of racing to catch up.
int64_t frame_timer_deadline(FrameTimer* timer, int64_t now);
// The next present starts a new schedule.
void frame_timer_restart(FrameTimer* timer);

// Some drivers report vsync but do not wait, or stop waiting later (a hidden
// window on some compositors). Fed the time after each vsync present, this
// says when a second's worth of presents came faster than 75 a second.
struct VsyncCheck {
    int frames = 0;    // presents of the current check
    int64_t start = 0; // time of its first present
};
bool vsync_check_fails(VsyncCheck* check, int64_t now);

// The rule chosen at start-up: vsync paces the game only where one refresh is
// one game frame, about 60 Hz (59.94 Hz displays report 59 or 60; an unknown
// rate reads as 0).
bool pacing_prefers_vsync(bool renderer_vsync, int refresh_hz);
