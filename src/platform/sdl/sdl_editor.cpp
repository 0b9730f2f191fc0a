// The stage editor's extras in the window: keys and wheel as events, the
// play-test's steered pointer, and the title bar.
#include "platform/platform.h"
#include "platform/platform_editor.h"
#include "platform/sdl/sdl_internal.h"

#include <cstdlib>
#include <deque>
#include <string>

// --- the window ---

// The game's start names its class only where none is set (sdl_start.cpp).
void platform_editor_window_class(const char* window_class) {
    // The final 1 replaces a value already in the environment. SDL reads these variables while it
    // sets up video, so a call after that comes too late to name the class.
    setenv("SDL_VIDEO_X11_WMCLASS", window_class, 1);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", window_class, 1);
}

// --- editor input ---

static std::deque<int32_t> key_presses;
// The event watch adds to these between reads, and each take function returns the total and zeroes
// it: wheel steps of 3 and then -1 are taken as 2.
static int32_t wheel_steps = 0;
static int32_t button_presses = 0;
static bool typing = false;
static std::string typed;

// Shift matters only for S and Z here; the other Ctrl keys answer the same with or without it.
static int32_t editor_ctrl_key_of(SDL_Keycode code, bool shift) {
    switch (code) {
    case SDLK_s: return shift ? KeySaveAs : KeySave;
    case SDLK_z: return shift ? KeyRedo : KeyUndo;
    case SDLK_y: return KeyRedo;
    case SDLK_p: return KeyPreview;
    case SDLK_o: return KeyOpen;
    case SDLK_v: return KeyPaste;
    case SDLK_PAGEDOWN: return KeyNextStage;
    case SDLK_PAGEUP: return KeyPreviousStage;
    default: return KeyNone;
    }
}

static int32_t editor_key_of(const SDL_KeyboardEvent& key) {
    SDL_Keycode code = key.keysym.sym;
    bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    // Returns even when the Ctrl table has no match, so Ctrl+D never counts as the plain D answer,
    // nor Ctrl+5 as a digit.
    if (ctrl) return editor_ctrl_key_of(code, shift);
    if (code >= SDLK_0 && code <= SDLK_9) return KeyDigit0 + (code - SDLK_0);
    // SDL numbers keypad 1 to 9 in a row with 0 after the 9, so the offset starts at 1 and 0 has
    // its own line: keypad 3 gives KeyDigit0 + 1 + 2.
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9) return KeyDigit0 + 1 + (code - SDLK_KP_1);
    if (code == SDLK_KP_0) return KeyDigit0;
    switch (code) {
    case SDLK_F1: return KeyHelp;
    case SDLK_F5: return KeyPlayTest;
    case SDLK_F6: return KeyDepth;
    case SDLK_ESCAPE: return KeyBack;
    case SDLK_k: return KeyKeep;
    case SDLK_PAGEDOWN:
    case SDLK_RIGHTBRACKET: return KeyNextKind;
    case SDLK_PAGEUP:
    case SDLK_LEFTBRACKET: return KeyPreviousKind;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyEnter;
    case SDLK_BACKSPACE: return KeyBackspace;
    case SDLK_s: return KeyAnswerSave;
    case SDLK_d: return KeyAnswerDiscard;
    default: return KeyNone;
    }
}

// Runs as events arrive, before the window's own handling.
static int SDLCALL watch_event(void*, SDL_Event* event) {
    // Auto-repeat is dropped, so a held key queues a single press.
    if (event->type == SDL_KEYDOWN && !event->key.repeat) {
        int32_t key = editor_key_of(event->key);
        if (key != KeyNone) key_presses.push_back(key);
    } else if (event->type == SDL_MOUSEBUTTONDOWN) {
        // Presses are kept as bits: a click that is down and up again between two takes is still
        // reported, but two clicks of one button merge into one.
        if (event->button.button == SDL_BUTTON_LEFT) button_presses |= MOUSE_LEFT;
        if (event->button.button == SDL_BUTTON_RIGHT) button_presses |= MOUSE_RIGHT;
    } else if (event->type == SDL_TEXTINPUT && typing) {
        typed += event->text.text;
    } else if (event->type == SDL_MOUSEWHEEL) {
        int32_t y = event->wheel.y;
        // A flipped wheel reports its steps with the sign reversed; negating them gives both
        // settings the same direction.
        if (event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        wheel_steps += y;
    }
    // SDL ignores what an event watch returns, so this does not filter the event.
    return 1;
}

void platform_editor_input_start() {
    leave_keys_to_editor();
    // Call once: a second registration would run the watch twice per event and double every key
    // press and wheel step.
    SDL_AddEventWatch(watch_event, nullptr);
}

int32_t platform_next_editor_key() {
    if (key_presses.empty()) return KeyNone;
    int32_t key = key_presses.front();
    key_presses.pop_front();
    return key;
}

int32_t platform_take_wheel() {
    int32_t steps = wheel_steps;
    wheel_steps = 0;
    return steps;
}

int32_t platform_take_button_presses() {
    int32_t presses = button_presses;
    button_presses = 0;
    return presses;
}

static struct {
    bool on = false;
    int32_t x = 0, y = 0, buttons = 0;
} steer;

// Returns false with the outputs untouched when steering is off, which sends the mouse readers on
// to SDL's own state. Any output may be null.
bool steered_mouse(int32_t* x, int32_t* y, int32_t* buttons) {
    if (!steer.on) return false;
    if (x) *x = steer.x;
    if (y) *y = steer.y;
    if (buttons) *buttons = steer.buttons;
    return true;
}

void platform_steer_mouse(int on, int32_t x, int32_t y, int32_t buttons) {
    steer.on = on != 0;
    steer.x = x;
    steer.y = y;
    steer.buttons = buttons;
}

// Steering is switched off just for the two reads, since both ask steered_mouse first, and then
// put back as it was. Unlike x and y, buttons must not be null.
void platform_read_real_mouse(int32_t* x, int32_t* y, int32_t* buttons) {
    bool was_on = steer.on;
    steer.on = false;
    platform_read_mouse(x, y);
    *buttons = platform_read_mouse_buttons();
    steer.on = was_on;
}

void platform_set_title(const char* title) {
    // A title given before the window exists is dropped, not kept for later.
    if (sdl.window) SDL_SetWindowTitle(sdl.window, title);
}

void platform_editor_typing(int on) {
    typing = on != 0;
    // Cleared on stopping as well as starting, so text must be taken before typing is switched
    // off.
    typed.clear();
    if (typing)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

std::string platform_take_typed_text() {
    std::string text;
    text.swap(typed);
    return text;
}

std::string platform_clipboard_text() {
    // SDL allocates this text for the caller, so it is copied before being freed with SDL_free.
    char* text = SDL_GetClipboardText(); // "" (never null) when there is none
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}

// --- closing ---

int platform_close_came_from_window() {
    return window_close_came_from_window() ? 1 : 0;
}

void platform_keep_window_open() {
    window_keep_open();
}
