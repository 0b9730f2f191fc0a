// Window messages and the window's own keys: closing, pause, focus and
// minimising hold the game; mute; fullscreen.
#include "platform/platform.h"
#include "platform/platform_tools.h"
#include "platform/platform_web.h"
#include "platform/sdl/sdl_internal.h"

namespace {

// Cleared with the layer (window_messages_forget): at each start and end.
struct WindowState {
    bool closed = false;       // the user has closed the window: stays so (unless kept open)
    bool close_button = false; // the window's own close button asked, not a signal
    bool focus_lost = false;   // set by an explicit focus-lost event only
    bool minimised = false;
    bool paused = false; // by the player's key; the window's focus pauses as well
    bool muted = false;
    bool editor_keys = false; // the stage editor takes Escape, P and M for its own
};

WindowState window;

// How long a held game waits for messages before it looks again.
const int held_wait_ms = 100;

bool fullscreen() {
    return (SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// Keys of the window itself, not of the game: they act on the press.
void handle_key(const SDL_KeyboardEvent& key) {
    if (key.repeat) return;
    SDL_Keycode code = key.keysym.sym;
    bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    if (window.editor_keys && (code == SDLK_ESCAPE || code == SDLK_p || code == SDLK_m)) return;
    if (code == SDLK_ESCAPE || code == SDLK_p) {
        window.paused = !window.paused;
    } else if (code == SDLK_m) {
        window.muted = !window.muted;
        sound_mute(window.muted);
        notice_show(window.muted ? "Sound off" : "Sound on");
    } else if (code == SDLK_F11 || (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER))) {
        SDL_SetWindowFullscreen(sdl.window, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

void handle_window_event(const SDL_WindowEvent& event) {
    window_disturbed();
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        window.closed = true;
        window.close_button = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST: window.focus_lost = true; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: window.focus_lost = false; break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: window.minimised = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED: window.minimised = false; break;
    default: break;
    }
}

// Handles one message; true when the window may need drawing again.
bool handle_event(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        window.closed = true;
    } else if (event.type == SDL_WINDOWEVENT) {
        handle_window_event(event.window);
        return true;
    } else if (event.type == SDL_KEYDOWN) {
        handle_key(event.key);
        return true;
    } else if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
        window_disturbed();
    } else {
        input_handle_event(event);
    }
    return false;
}

bool held() {
    return window.paused || window.focus_lost || window.minimised;
}

// The game stands still while paused or while its window is in the
// background: this keeps handling messages, showing the last frame dimmed
// with a caption, until the game may go on or the window is closed. Only an
// explicit focus-lost or minimise message counts as "in the background", so a
// window system that never reports focus (no window manager, the dummy
// driver) never stops the game.
int process_messages() {
    bool holding = false;
    bool redraw = false;
    for (;;) {
        SDL_Event event;
        bool got = holding ? SDL_WaitEventTimeout(&event, held_wait_ms) : SDL_PollEvent(&event);
        while (got) {
            redraw |= handle_event(event);
            got = SDL_PollEvent(&event);
        }
        if (hang_up_received()) window.closed = true; // the terminal closed: as on TERM
        if (window.closed) return -1;
        if (!held()) {
            if (holding) {
                input_frame_begins(); // a click on the held picture is not the game's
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
        if (redraw && !window.minimised) show_held_picture();
        redraw = false;
    }
}

} // namespace

#ifdef __EMSCRIPTEN__
// The browser owns the loop: each animation frame looks at the messages once
// and never waits, holding the game the way the desktop loop does.
static bool web_holding = false;

int platform_poll_messages() {
    if (!sdl.started) return -1;
    input_frame_begins(); // as the desktop's messages do before each frame
    bool redraw = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) redraw |= handle_event(event);
    if (window.closed) return -1;
    if (!held()) {
        if (web_holding) {
            web_holding = false;
            input_frame_begins(); // a click on the held picture is not the game's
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
    if (redraw && !window.minimised) show_held_picture();
    return 1;
}

void platform_web_set_in_background(int on) {
    window.focus_lost = on != 0;
}
#endif

int platform_process_messages() {
    if (!sdl.started) return -1;
    trace_mark(StepMessages, true);
    input_frame_begins();
    int result = process_messages();
    trace_mark(StepMessages, false);
    return result;
}

void window_messages_forget() {
    window = WindowState{};
}

void leave_keys_to_editor() {
    window.editor_keys = true;
}

// A quit with no close of the window before it came from a signal (SDL
// turns TERM and INT into one) or the terminal's hang-up.
bool window_close_came_from_window() {
    return window.close_button && !hang_up_received();
}

void window_keep_open() {
    window.closed = false;
    window.close_button = false;
}

int platform_fullscreen() {
    return sdl.started && fullscreen() ? 1 : 0;
}

uint32_t platform_window_id() {
    return sdl.window ? SDL_GetWindowID(sdl.window) : 0;
}
