// The stage editor's extras: files at the user's own paths, keys and wheel
// as events, the play-test's steered pointer, and child processes.
#include "platform/platform_editor.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// --- files at host paths ---

int platform_read_host_file(const char* path, std::string* bytes, int64_t limit) {
    std::vector<uint8_t> read;
    errno = 0;
    if (!read_whole_file(path, limit < 0 ? 0 : size_t(limit), &read))
        return errno == ENOENT ? 1 : -1;
    bytes->assign(read.begin(), read.end());
    return 0;
}

int platform_write_host_file(const char* path, const std::string& bytes) {
    return replace_file(path, bytes.data(), bytes.size()) == 0 ? 0 : -1;
}

std::string platform_make_scratch_folder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/brickwalk-edit.XXXXXX";
    if (!mkdtemp(pattern.data())) return "";
    return pattern;
}

void platform_remove_scratch_folder(const std::string& folder) {
    if (folder.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string platform_program_folder() {
    return executable_folder();
}

// --- editor input ---

static std::deque<int32_t> key_presses;
static int32_t wheel_steps = 0;
static int32_t button_presses = 0;

static int32_t editor_key_of(const SDL_KeyboardEvent& key) {
    SDL_Keycode code = key.keysym.sym;
    bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    if (ctrl) {
        if (code == SDLK_s) return KeySave;
        if (code == SDLK_z) return shift ? KeyRedo : KeyUndo;
        if (code == SDLK_y) return KeyRedo;
        if (code == SDLK_p) return KeyPreview;
        return KeyNone;
    }
    if (code >= SDLK_0 && code <= SDLK_9) return KeyDigit0 + (code - SDLK_0);
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9) return KeyDigit0 + 1 + (code - SDLK_KP_1);
    if (code == SDLK_KP_0) return KeyDigit0;
    switch (code) {
    case SDLK_F5: return KeyPlayTest;
    case SDLK_F6: return KeyDepth;
    case SDLK_ESCAPE: return KeyBack;
    case SDLK_k: return KeyKeep;
    case SDLK_PAGEDOWN:
    case SDLK_RIGHTBRACKET: return KeyNextKind;
    case SDLK_PAGEUP:
    case SDLK_LEFTBRACKET: return KeyPreviousKind;
    default: return KeyNone;
    }
}

// Runs as events arrive, before the window's own handling.
static int SDLCALL watch_event(void*, SDL_Event* event) {
    if (event->type == SDL_KEYDOWN && !event->key.repeat) {
        int32_t key = editor_key_of(event->key);
        if (key != KeyNone) key_presses.push_back(key);
    } else if (event->type == SDL_MOUSEBUTTONDOWN) {
        if (event->button.button == SDL_BUTTON_LEFT) button_presses |= MOUSE_LEFT;
        if (event->button.button == SDL_BUTTON_RIGHT) button_presses |= MOUSE_RIGHT;
    } else if (event->type == SDL_MOUSEWHEEL) {
        int32_t y = event->wheel.y;
        if (event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        wheel_steps += y;
    }
    return 1;
}

void platform_editor_input_start() {
    sdl.editor_keys = true;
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

void platform_read_real_mouse(int32_t* x, int32_t* y, int32_t* buttons) {
    bool was_on = steer.on;
    steer.on = false;
    platform_read_mouse(x, y);
    *buttons = platform_read_mouse_buttons();
    steer.on = was_on;
}

void platform_set_title(const char* title) {
    if (sdl.window) SDL_SetWindowTitle(sdl.window, title);
}

// --- child processes ---

int platform_start_child(const std::string& program, const std::vector<std::string>& args,
                         const std::string& output_path) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : static_cast<int>(pid);
}

int platform_child_done(int child, int* status) {
    if (child <= 0) return -1;
    int raw = 0;
    pid_t got = waitpid(child, &raw, WNOHANG);
    if (got == 0) return 0;
    if (got != child) return -1;
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
    return 1;
}

void platform_stop_child(int child) {
    if (child <= 0) return;
    kill(child, SIGTERM);
    int raw = 0;
    waitpid(child, &raw, 0);
}
