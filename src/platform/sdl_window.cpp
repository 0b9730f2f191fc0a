// Start-up and shut-down, window messages (pause, fullscreen, mute), frame
// pacing and presentation of the picture scaled to the window, random
// numbers.
#include "platform/frame_pacer.h"
#include "platform/platform.h"
#include "platform/platform_tools.h"
#include "platform/platform_web.h"
#include "platform/sdl_internal.h"
#include "platform/window_view.h"

#include <SDL_image.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

SdlLayer sdl;

static std::mt19937 random_source;

// --- the clock the pacing runs on ---

static int64_t system_now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * nanoseconds_per_second + now.tv_nsec;
}

// Sleeps to an absolute time: no error adds up from frame to frame, and no
// core spins while the game waits.
static void system_sleep_until(int64_t time) {
    timespec until{static_cast<time_t>(time / nanoseconds_per_second),
                   static_cast<long>(time % nanoseconds_per_second)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {}
}

static struct {
    int64_t (*now)() = system_now;
    void (*sleep_until)(int64_t) = system_sleep_until;
} pacing_clock;

void platform_set_pacing_clock(int64_t (*now)(), void (*sleep_until)(int64_t)) {
    pacing_clock.now = now ? now : system_now;
    pacing_clock.sleep_until = sleep_until ? sleep_until : system_sleep_until;
}

// --- pacing ---
// With vsync on a display of about 60 Hz, present itself waits for the
// refresh. Anywhere else present sleeps to a steady 60 a second schedule.
static struct {
    bool paced = true;
    bool use_vsync = false;
    FrameTimer timer;
    VsyncCheck check;
} pacing;

static void use_timer() {
    pacing.use_vsync = false;
    // A display far from 60 Hz would otherwise add its own waits.
    SDL_RenderSetVSync(sdl.renderer, 0);
    frame_timer_restart(&pacing.timer);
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
static void pacing_resume() {
    frame_timer_restart(&pacing.timer);
    pacing.check = VsyncCheck{};
}

static void present_timed() {
    // The picture's work is done before the sleep, so the present itself
    // lands close to the deadline.
    SDL_RenderFlush(sdl.renderer);
    int64_t now = pacing_clock.now();
    int64_t deadline = frame_timer_deadline(&pacing.timer, now);
    if (deadline > now) pacing_clock.sleep_until(deadline);
    SDL_RenderPresent(sdl.renderer);
}

static void present_vsync() {
    SDL_RenderPresent(sdl.renderer);
    if (vsync_check_fails(&pacing.check, pacing_clock.now())) use_timer();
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

// --- the picture in the window ---

static SDL_Texture* drawn_picture() {
    return sdl.pictures[sdl.drawing];
}
static SDL_Texture* shown_picture() {
    return sdl.pictures[sdl.drawing ^ 1];
}

// Copies `picture` into the window at its scale, black bars around.
static void put_picture_in_window(SDL_Texture* picture) {
    SDL_SetRenderTarget(sdl.renderer, nullptr);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(sdl.renderer, &width, &height);
    PictureRect rect = picture_rect(width, height);
    SDL_Rect target{rect.x, rect.y, rect.width, rect.height};
    // The picture is copied without blending: where it fills the window,
    // clearing first would only be painted over.
    if (rect.x != 0 || rect.y != 0 || rect.width != width || rect.height != height) {
        SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
        SDL_RenderClear(sdl.renderer);
    }
    SDL_RenderCopy(sdl.renderer, picture, nullptr, &target);
}

static bool open_pictures() {
    Uint32 format = SDL_GetWindowPixelFormat(sdl.window);
    if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_ARGB8888;
    for (SDL_Texture*& picture : sdl.pictures) {
        picture = SDL_CreateTexture(sdl.renderer, format, SDL_TEXTUREACCESS_TARGET, picture_width,
                                    picture_height);
        if (!picture) return false;
        // The screen shows no alpha: a copy to the window ignores it.
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
    }
    sdl.drawing = 0;
    return SDL_SetRenderTarget(sdl.renderer, drawn_picture()) == 0;
}

static void close_pictures() {
    SDL_SetRenderTarget(sdl.renderer, nullptr);
    for (SDL_Texture*& picture : sdl.pictures) {
        if (picture) SDL_DestroyTexture(picture);
        picture = nullptr;
    }
}

// The software renderer draws into the window's own pixels, as many as the
// window has.
static bool window_shows_picture_unscaled() {
    if (!sdl.software || !drawn_picture()) return false;
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(sdl.window, &width, &height);
    return width == picture_width && height == picture_height;
}

// Chosen at the frame's first draw, after the window's messages: a resize
// comes between frames, never inside one.
static void choose_target() {
    if (sdl.target_chosen) return;
    sdl.target_chosen = true;
    sdl.into_window = !drawn_picture() || window_shows_picture_unscaled();
    SDL_SetRenderTarget(sdl.renderer, sdl.into_window ? nullptr : drawn_picture());
}

void prepare_draw(bool covers) {
    choose_target();
    if (!sdl.clear_pending) return;
    sdl.clear_pending = false;
    if (covers) return;
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl.renderer);
}

// Draws what the frame has asked for so far; a frame without a draw shows
// cleared.
static void draw_frame_so_far() {
    draw_recorded();
    prepare_draw();
}

void platform_present() {
    if (!sdl.started) return;
    choose_target();
    bool kept = sdl.into_window && frame_unchanged(sdl.window_has_frame && !sdl.window_disturbed);
    if (!kept) draw_frame_so_far();
    if (!sdl.into_window) put_picture_in_window(drawn_picture());
    if (!pacing.paced) {
        SDL_RenderPresent(sdl.renderer);
    } else if (pacing.use_vsync) {
        present_vsync();
    } else {
        present_timed();
    }
    sdl.window_has_frame = sdl.into_window;
    sdl.window_disturbed = false;
    if (!sdl.into_window) sdl.drawing ^= 1;
    sdl.target_chosen = false;
    frame_presented(kept);
}

// Clearing 600 by 400 pixels costs about as much as drawing the title over
// them, so the clear waits for the first draw of the frame.
void platform_clear() {
    if (sdl.started) record_clear();
}

// --- the held picture: the last frame dimmed, with a caption ---

static const Uint8 hold_dimming = 160; // alpha of the black laid over the frame
static const char* const hold_caption = "PAUSE \u2014 Esc: resume";

// Copies the last frame, drawn straight into the window, into the shown
// picture, where a frame drawn into a picture would be.
static void keep_window_frame() {
    Uint32 format = 0;
    SDL_QueryTexture(shown_picture(), &format, nullptr, nullptr, nullptr);
    int pitch = picture_width * SDL_BYTESPERPIXEL(format);
    std::vector<uint8_t> pixels(static_cast<size_t>(pitch) * picture_height);
    SDL_SetRenderTarget(sdl.renderer, nullptr);
    SDL_Rect area{0, 0, picture_width, picture_height};
    if (SDL_RenderReadPixels(sdl.renderer, &area, format, pixels.data(), pitch) == 0)
        SDL_UpdateTexture(shown_picture(), nullptr, pixels.data(), pitch);
}

// A resize gives the window new pixels at once, even when it comes in the
// same batch of messages as a pause: the last frame, no longer there to read
// back, is drawn again into the shown picture from its draws.
static bool redraw_last_frame() {
    SDL_SetRenderTarget(sdl.renderer, shown_picture());
    sdl.target_chosen = true;
    sdl.into_window = false;
    if (!draw_shown_frame()) return false;
    prepare_draw(); // a frame of only a clear shows cleared
    return true;
}

static void show_held_picture() {
    if (!drawn_picture()) {
        // Nothing kept to show: present what the window has.
        SDL_RenderPresent(sdl.renderer);
        return;
    }
    if (sdl.window_has_frame && (window_shows_picture_unscaled() || !redraw_last_frame()))
        keep_window_frame();
    sdl.window_has_frame = false;
    // Composed in the spare picture; the game's next frame starts from a
    // cleared picture as always.
    SDL_SetRenderTarget(sdl.renderer, drawn_picture());
    sdl.target_chosen = true;
    sdl.into_window = false;
    prepare_draw(true);
    SDL_RenderCopy(sdl.renderer, shown_picture(), nullptr, nullptr);
    SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, hold_dimming);
    SDL_RenderFillRect(sdl.renderer, nullptr);
    SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_NONE);
    text_draw_centred(picture_width / 2, picture_height / 2, 0xFFFFFF, hold_caption);
    put_picture_in_window(drawn_picture());
    SDL_RenderPresent(sdl.renderer);
    sdl.target_chosen = false;
    platform_clear();
}

void platform_show_held_picture() {
    if (sdl.started) show_held_picture();
}

// What the window shows now: between frames, the last frame shown.
int platform_read_window(uint32_t* pixels, int width, int height) {
    if (!sdl.started || !pixels) return -1;
    SDL_SetRenderTarget(sdl.renderer, nullptr);
    SDL_Rect area{0, 0, width, height};
    int result =
        SDL_RenderReadPixels(sdl.renderer, &area, SDL_PIXELFORMAT_ARGB8888, pixels, width * 4);
    if (sdl.target_chosen && !sdl.into_window) SDL_SetRenderTarget(sdl.renderer, drawn_picture());
    return result == 0 ? 0 : -1;
}

// --- life cycle ---

#ifndef __EMSCRIPTEN__
static const char* gl_renderer_name(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return nullptr;
    using GetString = const unsigned char* (*)(unsigned int);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned int gl_renderer = 0x1F01; // GL_RENDERER
    return get_string ? reinterpret_cast<const char*>(get_string(gl_renderer)) : nullptr;
}

// Making a GL context only to read its renderer's name would leave Mesa's
// rasteriser loaded, with its threads and some 60 MB, for as long as the X
// connection lives. A child run of this same program asks instead, while the
// game opens its window; the game itself then never touches GL unless it
// draws with it.
static const char* const gl_probe_variable = "BRICKWALK_GL_PROBE";

__attribute__((constructor)) static void answer_gl_probe() {
    if (!std::getenv(gl_probe_variable)) return;
    const char* name = nullptr;
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        SDL_Window* window =
            SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        SDL_Renderer* renderer =
            window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (renderer) name = gl_renderer_name(renderer);
        std::printf("%s\n", name ? name : "");
        std::fflush(stdout);
    }
    _exit(0);
}

struct GlProbe {
    pid_t pid = -1;
    int answer = -1; // read end of the child's output
};

// Starts the child when the choice depends on its answer: before SDL opens
// the display, so that the child's GL set-up runs beside the game's own.
static GlProbe start_gl_probe() {
    GlProbe probe;
    const char* requested = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const char* video = SDL_getenv("SDL_VIDEODRIVER");
    auto is = [](const char* value, const char* name) {
        return value && std::strcmp(value, name) == 0;
    };
    if ((requested && *requested) || is(video, "dummy") || is(video, "offscreen")) return probe;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return probe;
    std::vector<std::string> variables;
    for (char** v = environ; *v; v++) variables.emplace_back(*v);
    variables.emplace_back(std::string(gl_probe_variable) + "=1");
    std::vector<char*> child_environment;
    for (std::string& v : variables) child_environment.push_back(v.data());
    child_environment.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    char program[] = "/proc/self/exe";
    char* arguments[] = {program, nullptr};
    if (posix_spawn(&probe.pid, program, &actions, nullptr, arguments, child_environment.data()) ==
        0) {
        probe.answer = ends[0];
    } else {
        probe.pid = -1;
        close(ends[0]);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    return probe;
}

// Ends the child, whether it has answered or not.
static void stop_gl_probe(GlProbe probe) {
    if (probe.pid < 0) return;
    close(probe.answer);
    kill(probe.pid, SIGKILL); // gone already, unless it hung
    waitpid(probe.pid, nullptr, 0);
}

// The GL renderer's name as the child saw it; empty when there is none, the
// child failed or took longer than a few seconds.
static std::string gl_probe_answer(GlProbe probe) {
    std::string name;
    if (probe.pid < 0) return name;
    const int patience_ms = 3000;
    pollfd ready{probe.answer, POLLIN, 0};
    char buffer[256];
    while (poll(&ready, 1, patience_ms) > 0) {
        ssize_t got = read(probe.answer, buffer, sizeof buffer);
        if (got <= 0) break;
        name.append(buffer, static_cast<size_t>(got));
    }
    stop_gl_probe(probe);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    return name;
}
#else
// A page has no child processes to ask and one renderer, WebGL, to choose.
struct GlProbe {};
static GlProbe start_gl_probe() {
    return {};
}
static void stop_gl_probe(GlProbe) {}
static std::string gl_probe_answer(GlProbe) {
    return "";
}
#endif

static SDL_Renderer* create_renderer(SDL_Window* window, GlProbe probe) {
    // SDL would back the window of its software renderer with a GL texture,
    // bringing back the very GL rasteriser the software renderer replaces
    // (its start-up and its memory): the software renderer draws straight to
    // the window instead. The accelerated renderers never use this path.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    std::string gl_renderer = gl_probe_answer(probe);
    SDL_Renderer* renderer = nullptr;
    if (!prefer_software_renderer(SDL_GetHint(SDL_HINT_RENDER_DRIVER),
                                  gl_renderer.empty() ? nullptr : gl_renderer.c_str()))
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

// SDL falls back to a video driver that shows nothing when no display is
// reachable; a game nobody can see should say so and stop. Asked for by name
// (the tests, the benchmarks), these drivers are fine.
static bool invisible_without_asking() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (requested && *requested) return false;
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

static SDL_Window* create_window() {
#ifdef __EMSCRIPTEN__
    // The page scales the canvas by whole steps with crisp pixels itself:
    // the canvas keeps the picture's own size, and the browser's compositor
    // does the scaling, far cheaper than drawing every frame at its size.
    return SDL_CreateWindow("Brickwalk", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            picture_width, picture_height, SDL_WINDOW_SHOWN);
#endif
    SDL_Rect usable{0, 0, picture_width, picture_height};
    SDL_GetDisplayUsableBounds(0, &usable);
    int scale = start_scale(usable.w, usable.h);
    // Without the high-DPI flag one window pixel is one screen pixel.
    SDL_Window* window = SDL_CreateWindow(
        "Brickwalk", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, picture_width * scale,
        picture_height * scale, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (window) SDL_SetWindowMinimumSize(window, picture_width, picture_height);
    return window;
}

static void fail_start(const char* why) {
    std::fprintf(stderr, "brickwalk: %s\n", why);
    if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
    if (sdl.window) SDL_DestroyWindow(sdl.window);
    sdl = SdlLayer{};
    SDL_Quit();
}

int platform_start() {
    if (sdl.started) return 0;
    sdl = SdlLayer{};
    logging_open();
    text_prepare();
    if (!files_open()) return -1; // no window without the data to fill it
    GlProbe probe = start_gl_probe();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        stop_gl_probe(probe);
        std::fprintf(stderr, "brickwalk: cannot open a window: %s\n", SDL_GetError());
        return -1;
    }
    if (invisible_without_asking()) {
        stop_gl_probe(probe);
        fail_start("no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?)");
        return -1;
    }
    sdl.window = create_window();
    sdl.renderer = sdl.window ? create_renderer(sdl.window, probe) : nullptr;
    if (!sdl.window) stop_gl_probe(probe);
    if (!sdl.renderer) {
        std::string why = std::string("cannot open a window: ") + SDL_GetError();
        fail_start(why.c_str());
        return -1;
    }
    SDL_RendererInfo info;
    sdl.software =
        SDL_GetRendererInfo(sdl.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Without target pictures the game draws straight into the window, which
    // then keeps the picture's size.
    if (!open_pictures()) {
        close_pictures();
        SDL_SetWindowResizable(sdl.window, SDL_FALSE);
        SDL_SetWindowSize(sdl.window, picture_width, picture_height);
    }
    IMG_Init(IMG_INIT_PNG);
    sdl.started = true;
    pacing_open();
    input_open();
    text_open();  // without a font, texts are silently absent
    sound_open(); // without a device, everything stays silent
    random_source.seed(std::random_device{}());
    draw_list_reset();
    platform_clear();
    return 0;
}

void platform_end() {
    if (!sdl.started) return;
    sound_close();
    text_close();
    images_close();
    input_close();
    close_pictures();
    SDL_DestroyRenderer(sdl.renderer);
    SDL_DestroyWindow(sdl.window);
    IMG_Quit();
    SDL_Quit();
    sdl = SdlLayer{};
    draw_list_reset();
}

// --- window messages ---

static bool fullscreen() {
    return (SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

int platform_fullscreen() {
    return sdl.started && fullscreen() ? 1 : 0;
}

// Keys of the window itself, not of the game: they act on the press.
static void handle_key(const SDL_KeyboardEvent& key) {
    if (key.repeat) return;
    SDL_Keycode code = key.keysym.sym;
    bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    if (sdl.editor_keys && (code == SDLK_ESCAPE || code == SDLK_p || code == SDLK_m)) return;
    if (code == SDLK_ESCAPE || code == SDLK_p) {
        sdl.paused = !sdl.paused;
    } else if (code == SDLK_m) {
        sdl.muted = !sdl.muted;
        sound_mute(sdl.muted);
    } else if (code == SDLK_F11 || (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER))) {
        SDL_SetWindowFullscreen(sdl.window, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

static void handle_window_event(const SDL_WindowEvent& event) {
    sdl.window_disturbed = true;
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

// Handles one message; true when the window may need drawing again.
static bool handle_event(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        sdl.closed = true;
    } else if (event.type == SDL_WINDOWEVENT) {
        handle_window_event(event.window);
        return true;
    } else if (event.type == SDL_KEYDOWN) {
        handle_key(event.key);
        return true;
    } else if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
        sdl.window_disturbed = true;
    } else {
        input_handle_event(event);
    }
    return false;
}

static bool held() {
    return sdl.paused || sdl.focus_lost || sdl.minimised;
}

// How long a held game waits for messages before it looks again.
static const int held_wait_ms = 100;

// The game stands still while paused or while its window is in the
// background: this keeps handling messages, showing the last frame dimmed
// with a caption, until the game may go on or the window is closed. Only an
// explicit focus-lost or minimise message counts as "in the background", so a
// window system that never reports focus (no window manager, the dummy
// driver) never stops the game.
int platform_process_messages() {
    if (!sdl.started) return -1;
    bool holding = false;
    bool redraw = false;
    for (;;) {
        SDL_Event event;
        bool got = holding ? SDL_WaitEventTimeout(&event, held_wait_ms) : SDL_PollEvent(&event);
        while (got) {
            redraw |= handle_event(event);
            got = SDL_PollEvent(&event);
        }
        if (sdl.closed) return -1;
        if (!held()) {
            if (holding) {
                sound_pause(false);
                pacing_resume();
            }
            return 0;
        }
        if (!holding) {
            holding = true;
            redraw = true;
            sound_pause(true);
        }
        if (redraw && !sdl.minimised) show_held_picture();
        redraw = false;
    }
}

#ifdef __EMSCRIPTEN__
// The browser owns the loop: each animation frame looks at the messages once
// and never waits, holding the game the way the desktop loop does.
static bool web_holding = false;

int platform_poll_messages() {
    if (!sdl.started) return -1;
    bool redraw = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) redraw |= handle_event(event);
    if (sdl.closed) return -1;
    if (!held()) {
        if (web_holding) {
            web_holding = false;
            sound_pause(false);
            pacing_resume();
        }
        return 0;
    }
    if (!web_holding) {
        web_holding = true;
        redraw = true;
        sound_pause(true);
    }
    if (redraw && !sdl.minimised) show_held_picture();
    return 1;
}
#endif

// --- random numbers ---

int32_t platform_random(int32_t n) {
    if (n <= 0) return 0;
    return std::uniform_int_distribution<int32_t>(0, n)(random_source);
}

// --- frame read-back ---

int platform_read_frame(uint32_t* pixels) {
    if (!sdl.started || !pixels) return -1;
    draw_frame_so_far();
    SDL_Rect area{0, 0, picture_width, picture_height};
    return SDL_RenderReadPixels(sdl.renderer, &area, SDL_PIXELFORMAT_ARGB8888, pixels,
                                picture_width * 4) == 0
               ? 0
               : -1;
}

int platform_save_frame_png(const char* path) {
    if (!sdl.started || !path) return -1;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, picture_width, picture_height, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!frame) return -1;
    int result = -1;
    auto* pixels = static_cast<uint32_t*>(frame->pixels);
    if (platform_read_frame(pixels) == 0 && frame->pitch == picture_width * 4) {
        // The screen shows no alpha; a draw target that keeps one (opaque
        // draws copy the source alpha) must not punch holes in the picture.
        for (int i = 0; i < picture_width * picture_height; i++) pixels[i] |= 0xFF000000u;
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
