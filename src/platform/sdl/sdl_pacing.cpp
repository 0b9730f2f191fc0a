// Frame pacing of present: with vsync on a display of about 60 Hz, present
// itself waits for the refresh; anywhere else present sleeps to a steady 60 a
// second schedule (rules/frame_pacer.h) on a clock tests may replace.
#include "platform/platform_tools.h"
#include "platform/rules/frame_pacer.h"
#include "platform/sdl/sdl_internal.h"

namespace {

struct {
    int64_t (*now)() = monotonic_now;
    void (*sleep_until)(int64_t) = sleep_until_monotonic;
} pacing_clock;

struct {
    bool paced = true;
    bool use_vsync = false;
    FrameTimer timer;
    VsyncCheck check;
} pacing;

void use_timer() {
    pacing.use_vsync = false;
    // A display far from 60 Hz would otherwise add its own waits.
    SDL_RenderSetVSync(sdl.renderer, 0);
    frame_timer_restart(&pacing.timer);
}

void present_timed() {
    // The picture's work is done before the sleep, so the present itself
    // lands close to the deadline.
    SDL_RenderFlush(sdl.renderer);
    int64_t now = pacing_clock.now();
    int64_t deadline = frame_timer_deadline(&pacing.timer, now);
    if (deadline > now) pacing_clock.sleep_until(deadline);
    SDL_RenderPresent(sdl.renderer);
}

void present_vsync() {
    SDL_RenderPresent(sdl.renderer);
    if (vsync_check_fails(&pacing.check, pacing_clock.now())) use_timer();
}

} // namespace

void platform_set_pacing_clock(int64_t (*now)(), void (*sleep_until)(int64_t)) {
    pacing_clock.now = now ? now : monotonic_now;
    pacing_clock.sleep_until = sleep_until ? sleep_until : sleep_until_monotonic;
}

void pacing_open() {
    pacing.timer = FrameTimer{};
    pacing.check = VsyncCheck{};
    SDL_RendererInfo info;
    bool vsync = SDL_GetRendererInfo(sdl.renderer, &info) == 0 &&
                 (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(sdl.window);
    int refresh = 0;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) refresh = mode.refresh_rate;
    if (pacing_prefers_vsync(vsync, refresh)) {
        pacing.use_vsync = true;
    } else {
        use_timer();
    }
}

int platform_pacing_prefers_vsync(int renderer_vsync, int refresh_hz) {
    return pacing_prefers_vsync(renderer_vsync != 0, refresh_hz) ? 1 : 0;
}

void platform_assume_vsync() {
    if (!sdl.started) return;
    pacing.use_vsync = true;
    pacing.check = VsyncCheck{};
}

// After the game was held (paused, in the background) the next frame starts
// a fresh schedule and a fresh check.
void pacing_resume() {
    frame_timer_restart(&pacing.timer);
    pacing.check = VsyncCheck{};
}

void present_paced() {
    if (!pacing.paced) {
        SDL_RenderPresent(sdl.renderer);
    } else if (pacing.use_vsync) {
        present_vsync();
    } else {
        present_timed();
    }
}

void platform_set_paced(int on) {
    pacing.paced = on != 0;
    if (!sdl.started) return;
    if (pacing.use_vsync)
        SDL_RenderSetVSync(sdl.renderer, pacing.paced ? 1 : 0);
    else
        frame_timer_restart(&pacing.timer);
}

const char* platform_pacing_rule() {
    return pacing.use_vsync ? "vsync" : "timer";
}
