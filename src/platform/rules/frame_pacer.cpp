/*
 * Computes present times from a FrameTimer and judges from a VsyncCheck whether vsync really
 * waits; the caller owns both states and supplies the clock.
 */
#include "platform/rules/frame_pacer.h"

namespace {

// Further behind than this, catching up would show a burst of hurried frames.
const int64_t catch_up_limit = nanoseconds_per_second / 6;
const int vsync_check_frames = 60;
const int64_t fastest_vsync_rate = 75;

// Multiplying before dividing, from a fixed base, keeps rounding from adding up: frame 1 falls at
// 16666666 ns, frame 3 at exactly 50000000.
int64_t schedule_time(const FrameTimer& timer, int64_t frame) {
    return timer.base + frame * nanoseconds_per_second / pacer_frame_rate;
}

} // namespace

int64_t frame_timer_deadline(FrameTimer* timer, int64_t now) {
    if (timer->running) {
        int64_t next = schedule_time(*timer, timer->frames + 1);
        if (now <= next + catch_up_limit) {
            timer->frames++;
            return next;
        }
    }
    timer->running = true;
    timer->base = now;
    timer->frames = 0;
    return now;
}

void frame_timer_restart(FrameTimer* timer) {
    timer->running = false;
}

bool vsync_check_fails(VsyncCheck* check, int64_t now) {
    if (check->frames == 0) check->start = now;
    if (++check->frames < vsync_check_frames) return false;
    check->frames = 0;
    // 60 presents span 59 intervals, so the limit is about 787 ms; true 60 Hz takes about 983.
    return now - check->start <
           (vsync_check_frames - 1) * nanoseconds_per_second / fastest_vsync_rate;
}

bool pacing_prefers_vsync(bool renderer_vsync, int refresh_hz) {
    return renderer_vsync && refresh_hz >= 57 && refresh_hz <= 63;
}
