// Start-up and shut-down, window messages, frame pacing and presentation,
// random numbers.
#include "platform/platform.h"
#include "platform/platform_tools.h"
#include "platform/sdl_internal.h"

#include <SDL_image.h>

#include <random>

SdlLayer sdl;

static std::mt19937 random_source;

// --- pacing ---
// With vsync on a display of about 60 Hz, present itself waits for the
// refresh. Anywhere else frames are paced from the performance counter
// against an absolute schedule, so slow frames are caught up and no error
// accumulates.
static struct {
    bool paced = true;
    bool use_vsync = false;
    uint64_t frequency = 1;
    uint64_t base = 0;   // counter value at frame 0 of the schedule
    uint64_t frames = 0; // frames presented since `base`
    int checked = 0;     // frames of the current check that vsync waits
    uint64_t check_start = 0;
} pacing;

static const int frame_rate = 60;
static const int vsync_check_frames = 60;

static uint64_t schedule_time(uint64_t frame) {
    return pacing.base + frame * pacing.frequency / frame_rate;
}

static void restart_schedule() {
    pacing.base = SDL_GetPerformanceCounter();
    pacing.frames = 0;
}

static void use_timer() {
    pacing.use_vsync = false;
    // A display far from 60 Hz would otherwise add its own waits.
    SDL_RenderSetVSync(sdl.renderer, 0);
    restart_schedule();
}

void pacing_open() {
    pacing.frequency = SDL_GetPerformanceFrequency();
    pacing.checked = 0;
    SDL_RendererInfo info;
    bool vsync = SDL_GetRendererInfo(sdl.renderer, &info) == 0 &&
                 (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(sdl.window);
    int refresh = 0;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) refresh = mode.refresh_rate;
    if (platform_pacing_prefers_vsync(vsync, refresh)) {
        pacing.use_vsync = true;
    } else {
        use_timer();
    }
}

// Vsync paces the game only where one refresh is one game frame: about 60 Hz
// (59.94 Hz displays report 59 or 60). An unknown rate reads as 0.
int platform_pacing_prefers_vsync(int renderer_vsync, int refresh_hz) {
    return renderer_vsync && refresh_hz >= 57 && refresh_hz <= 63 ? 1 : 0;
}

void platform_assume_vsync() {
    if (!sdl.started) return;
    pacing.use_vsync = true;
    pacing.checked = 0;
}

// Sleeps most of the wait in whole milliseconds, then spins the last bit,
// since a sleep may overshoot by a millisecond or more.
static void wait_until(uint64_t target) {
    const uint64_t spin = pacing.frequency * 2 / 1000;
    for (;;) {
        uint64_t now = SDL_GetPerformanceCounter();
        if (now >= target) return;
        uint64_t left = target - now;
        if (left > spin) SDL_Delay(static_cast<Uint32>((left - spin) * 1000 / pacing.frequency));
    }
}

static void present_timed() {
    uint64_t next = schedule_time(pacing.frames + 1);
    uint64_t now = SDL_GetPerformanceCounter();
    // Far behind (the window was in the background, or a long stall): start
    // a new schedule instead of racing through the missed frames.
    if (now > next + pacing.frequency / 6) {
        restart_schedule();
    } else {
        wait_until(next);
        pacing.frames++;
    }
    SDL_RenderPresent(sdl.renderer);
}

static void present_vsync() {
    SDL_RenderPresent(sdl.renderer);
    // Some drivers report vsync but do not wait, or stop waiting later (a
    // hidden window on some compositors): whenever a second's worth of
    // presents ran faster than 75 a second, pace by the timer for good.
    uint64_t now = SDL_GetPerformanceCounter();
    if (pacing.checked == 0) pacing.check_start = now;
    if (++pacing.checked < vsync_check_frames) return;
    pacing.checked = 0;
    if (now - pacing.check_start < (vsync_check_frames - 1) * pacing.frequency / 75) use_timer();
}

void platform_present() {
    if (!sdl.started) return;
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
    else if (pacing.paced)
        restart_schedule();
}

const char* platform_pacing_rule() {
    return pacing.use_vsync ? "vsync" : "timer";
}

void platform_clear() {
    if (!sdl.started) return;
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl.renderer);
}

// --- life cycle ---

static SDL_Renderer* create_renderer(SDL_Window* window) {
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

int platform_start() {
    if (sdl.started) return 0;
    sdl = SdlLayer{};
    text_prepare();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return -1;
    // Without the high-DPI flag the window keeps one pixel per drawn pixel.
    sdl.window = SDL_CreateWindow("Brickwalk", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 600,
                                  400, SDL_WINDOW_SHOWN);
    if (sdl.window) sdl.renderer = create_renderer(sdl.window);
    if (!sdl.renderer) {
        if (sdl.window) SDL_DestroyWindow(sdl.window);
        sdl.window = nullptr;
        SDL_Quit();
        return -1;
    }
    IMG_Init(IMG_INIT_PNG);
    sdl.started = true;
    pacing_open();
    input_open();
    text_open();  // without a font, texts are silently absent
    sound_open(); // without a device, everything stays silent
    random_source.seed(std::random_device{}());
    platform_clear();
    return 0;
}

void platform_end() {
    if (!sdl.started) return;
    sound_close();
    text_close();
    images_close();
    input_close();
    SDL_DestroyRenderer(sdl.renderer);
    SDL_DestroyWindow(sdl.window);
    IMG_Quit();
    SDL_Quit();
    sdl = SdlLayer{};
}

// --- window messages ---

static void handle_window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: sdl.closed = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: sdl.focus_lost = true; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: sdl.focus_lost = false; break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: sdl.minimised = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED: sdl.minimised = false; break;
    default: break;
    }
}

void input_handle_event(const SDL_Event& event);

// The game stands still while its window is in the background: this keeps
// handling messages until the window is active again or closed. Only an
// explicit focus-lost or minimise message counts as "in the background", so a
// window system that never reports focus (no window manager, the dummy
// driver) never stops the game.
int platform_process_messages() {
    if (!sdl.started) return -1;
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT)
                sdl.closed = true;
            else if (event.type == SDL_WINDOWEVENT)
                handle_window_event(event.window);
            else
                input_handle_event(event);
        }
        if (sdl.closed) return -1;
        if (!sdl.focus_lost && !sdl.minimised) return 0;
        SDL_Delay(1);
    }
}

// --- random numbers ---

int32_t platform_random(int32_t n) {
    if (n <= 0) return 0;
    return std::uniform_int_distribution<int32_t>(0, n)(random_source);
}

// --- frame read-back ---

int platform_read_frame(uint32_t* pixels) {
    if (!sdl.started || !pixels) return -1;
    SDL_Rect area{0, 0, 600, 400};
    return SDL_RenderReadPixels(sdl.renderer, &area, SDL_PIXELFORMAT_ARGB8888, pixels, 600 * 4) == 0
               ? 0
               : -1;
}

int platform_save_frame_png(const char* path) {
    if (!sdl.started || !path) return -1;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 600, 400, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!frame) return -1;
    int result = -1;
    auto* pixels = static_cast<uint32_t*>(frame->pixels);
    if (platform_read_frame(pixels) == 0 && frame->pitch == 600 * 4) {
        // The screen shows no alpha; a draw target that keeps one (opaque
        // draws copy the source alpha) must not punch holes in the picture.
        for (int i = 0; i < 600 * 400; i++) pixels[i] |= 0xFF000000u;
        result = IMG_SavePNG(frame, path) == 0 ? 0 : -1;
    }
    SDL_FreeSurface(frame);
    return result;
}

uint32_t platform_window_id() {
    return sdl.window ? SDL_GetWindowID(sdl.window) : 0;
}
int32_t platform_image_file_reads() {
    return sdl.image_file_reads;
}
int32_t platform_text_renders() {
    return sdl.text_renders;
}
