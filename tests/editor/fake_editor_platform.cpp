#include "fake_editor_platform.h"

#include "fake_platform.h"
#include "platform/platform_editor.h"

FakeEditorPlatform fake_editor;

void fake_editor_reset() {
    fake_editor = FakeEditorPlatform{};
}

int platform_read_host_file(const char* path, std::string* bytes, int64_t limit) {
    if (fake_editor.unreadable.count(path)) return -1;
    auto found = fake_editor.files.find(path);
    if (found == fake_editor.files.end()) return 1;
    if (static_cast<int64_t>(found->second.size()) > limit) return -1;
    *bytes = found->second;
    return 0;
}

int platform_write_host_file(const char* path, const std::string& bytes, std::string* why) {
    if (fake_editor.fail_writes) {
        if (why) *why = "No space left on device";
        return -1;
    }
    fake_editor.writes++;
    fake_editor.files[path] = bytes;
    return 0;
}

std::string platform_make_scratch_folder() {
    return "/scratch";
}
void platform_remove_scratch_folder(const std::string&) {}
std::string platform_program_folder() {
    return "/program";
}

void platform_editor_input_start() {}

int32_t platform_next_editor_key() {
    if (fake_editor.keys.empty()) return KeyNone;
    int32_t key = fake_editor.keys.front();
    fake_editor.keys.pop_front();
    return key;
}

int32_t platform_take_wheel() {
    int32_t steps = fake_editor.wheel;
    fake_editor.wheel = 0;
    return steps;
}

// The double has one pointer: steering sets it as the game will read it.
int32_t platform_take_button_presses() {
    return 0;
}

void platform_steer_mouse(int on, int32_t x, int32_t y, int32_t buttons) {
    fake_editor.steered = on;
    fake_editor.steer_x = x;
    fake_editor.steer_y = y;
    fake_editor.steer_buttons = buttons;
    if (!on) return;
    fake.mouse_x = x;
    fake.mouse_y = y;
    fake.mouse_buttons = buttons;
}

void platform_read_real_mouse(int32_t* x, int32_t* y, int32_t* buttons) {
    *x = fake.mouse_x;
    *y = fake.mouse_y;
    *buttons = fake.mouse_buttons;
}

void platform_set_title(const char*) {}

int platform_start_child(const std::string&, const std::vector<std::string>&, const std::string&) {
    return -1;
}
int platform_child_done(int, int*) {
    return -1;
}
void platform_stop_child(int) {}
