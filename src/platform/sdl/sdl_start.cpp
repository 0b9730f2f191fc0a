// Start-up and shut-down: the data folder first, then the window, the
// renderer the GL probe's answer chooses, and each concern's own part.
#include "platform/platform.h"
#include "platform/platform_packs.h"
#include "platform/rules/window_view.h"
#include "platform/sdl/sdl_internal.h"

#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <string>

SdlLayer sdl;

namespace {

const char* const window_class = "org.brickwalk.brickwalk"; // as the desktop entry
const char* const icon_file = "date\\icon.png";

// Everything the layer keeps from one start to its end, as before any start.
void forget_layer() {
    sdl = SdlLayer{};
    present_forget();
    window_messages_forget();
    notice_forget();
    draw_list_reset();
}

// The player hears of missing data in a message box as well, where one can
// show.
bool may_show_message_box() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
        return false;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// A box with one button that Return and Escape press as well.
void show_error_box(const char* text) {
    SDL_MessageBoxButtonData button{};
    button.flags =
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    button.text = "Close";
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_ERROR;
    box.title = "Brickwalk cannot start";
    box.message = text;
    box.numbuttons = 1;
    box.buttons = &button;
    int pressed = 0;
    SDL_ShowMessageBox(&box, &pressed);
}

SDL_Renderer* create_renderer(SDL_Window* window, const Child& probe) {
    // SDL would back the window of its software renderer with a GL texture,
    // bringing back the very GL rasteriser the software renderer replaces
    // (its start-up and its memory): the software renderer draws straight to
    // the window instead. The accelerated renderers never use this path.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    std::string gl_renderer = gl_probe_answer(probe);
    SDL_Renderer* renderer = nullptr;
    if (!gl_probe_found_no_gpu() &&
        !prefer_software_renderer(SDL_GetHint(SDL_HINT_RENDER_DRIVER),
                                  gl_renderer.empty() ? nullptr : gl_renderer.c_str()))
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

// SDL falls back to a video driver that shows nothing when no display is
// reachable; a game nobody can see should say so and stop. Asked for by name
// (the tests, the benchmarks), these drivers are fine.
bool invisible_without_asking() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (requested && *requested) return false;
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// The game's own icon; a missing or damaged one leaves the window without.
void set_window_icon(SDL_Window* window) {
    SDL_Surface* icon = quiet_png_surface(icon_file);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// The desktop entry's name, for the window system to match the window with
// its entry and icon; read by SDL as it starts. The player's choice wins.
void name_window_class() {
    setenv("SDL_VIDEO_X11_WMCLASS", window_class, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", window_class, 0);
}

SDL_Window* create_window() {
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
    if (window) set_window_icon(window);
    return window;
}

void fail_start(const char* why) {
    log_message(LogRepeat::Always, "brickwalk: %s", why);
    if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
    if (sdl.window) SDL_DestroyWindow(sdl.window);
    forget_layer();
    SDL_Quit();
}

// The data folder; false, after telling the player, when there is none.
bool open_data() {
    std::string why;
    if (files_open(&why)) return true;
    if (may_show_message_box()) show_error_box(why.c_str());
    return false;
}

// The window, with the renderer the GL probe's answer chooses, once SDL has
// started; false after saying why.
bool open_window(const Child& probe) {
    if (invisible_without_asking()) {
        stop_gl_probe(probe);
        fail_start("no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?)");
        return false;
    }
    sdl.window = create_window();
    sdl.renderer = sdl.window ? create_renderer(sdl.window, probe) : nullptr;
    if (!sdl.window) stop_gl_probe(probe);
    if (!sdl.renderer) {
        std::string why = std::string("cannot open a window: ") + SDL_GetError();
        fail_start(why.c_str());
        return false;
    }
    return true;
}

// Each concern's own part, in the window opened.
void open_parts() {
    SDL_RendererInfo info;
    bool software =
        SDL_GetRendererInfo(sdl.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Without target pictures the game draws straight into the window, which
    // then keeps the picture's size.
    if (!present_open(software)) {
        present_close();
        SDL_SetWindowResizable(sdl.window, SDL_FALSE);
        SDL_SetWindowSize(sdl.window, picture_width, picture_height);
    }
    IMG_Init(IMG_INIT_PNG);
    sdl.started = true;
    pacing_open();
    input_open();
    text_open();  // without a font, texts are absent (said once)
    sound_open(); // without a device, everything stays silent
    random_seed();
    draw_list_reset();
    platform_clear();
}

} // namespace

// SDL's Wayland driver, tried where no compositor runs, prints an error line
// of its own (XDG_RUNTIME_DIR is invalid...): without WAYLAND_DISPLAY every
// other driver is tried, in SDL's order, unless the player named one.
void leave_out_absent_wayland() {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((asked && *asked) || SDL_getenv("WAYLAND_DISPLAY")) return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); i++) {
        const char* name = SDL_GetVideoDriver(i);
        if (!name || std::strcmp(name, "wayland") == 0) continue;
        drivers += (drivers.empty() ? "" : ",") + std::string(name);
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

void platform_tell_start_failure(const char* text) {
    log_message(LogRepeat::Always, "brickwalk: %s", text);
    if (may_show_message_box()) show_error_box(text);
}

int platform_start() {
    if (sdl.started) return 0;
    // A program whose main did not ask first still answers the probe here,
    // before it does anything of a game.
    platform_answer_gl_probe();
    forget_layer();
    logging_open();
    hang_up_closes();
    if (!open_data()) return -1; // no window without the data to fill it
    Child probe = start_gl_probe();
    // No thread of ours may run across SDL_Init: with no session bus, libdbus
    // forks inside it, and a child forked while another thread holds an
    // allocator lock (the sanitizers' allocator is not made safe across fork)
    // waits for that lock for ever, and the game for the child. So the font
    // lookup runs here, before it, beside the GL probe's child.
    text_find_font();
    name_window_class();
    leave_out_absent_wayland();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        stop_gl_probe(probe);
        log_message(LogRepeat::Always, "brickwalk: cannot open a window: %s", SDL_GetError());
        return -1;
    }
    if (!open_window(probe)) return -1;
    open_parts();
    return 0;
}

void platform_end() {
    if (!sdl.started) return;
    sound_close();
    text_close();
    images_close();
    input_close();
    present_close();
    SDL_DestroyRenderer(sdl.renderer);
    SDL_DestroyWindow(sdl.window);
    IMG_Quit();
    SDL_Quit();
    forget_layer();
}
