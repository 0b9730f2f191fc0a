/*
 * Plays the editor's host from one global record: a test scripts files, keys, typed text, wheel
 * steps and child statuses there, and these functions answer from it and note what the editor did.
 * The pointer and pack files go into the other record, fake, because the headless platform reads
 * them from there. The record outlives a test, so fake_editor_reset has to run before each test
 * that counts on a blank start.
 */
#include "fake_editor_platform.h"

#include <cerrno>

#include "fake_platform.h"
#include "platform/platform_editor.h"
#include "platform/platform_packs.h"
#include "platform/platform_tools.h"

FakeEditorPlatform fake_editor;

void fake_editor_reset() {
    // The whole record is replaced, files and children included; fake_reset, in contrast, carries
    // its files over.
    fake_editor = FakeEditorPlatform{};
}

int platform_read_host_file(const char* path, std::string* bytes, int64_t limit) {
    // Being a key in the map is enough; the bool stored with it is not looked at. The answers are
    // 0 for read, 1 for absent and -1 for unreadable or too long.
    if (fake_editor.unreadable.count(path)) return -1;
    auto found = fake_editor.files.find(path);
    if (found == fake_editor.files.end()) return 1;
    // A file of exactly limit bytes is still read. On every failure *bytes keeps what it held.
    if (static_cast<int64_t>(found->second.size()) > limit) return -1;
    *bytes = found->second;
    return 0;
}

int platform_write_host_file(const char* path, const std::string& bytes, std::string* why) {
    // This check comes before the count, so writes rises only for writes that took effect and a
    // test can compare it to show that nothing was written.
    if (fake_editor.fail_writes) {
        if (why) *why = "No space left on device";
        return -1;
    }
    fake_editor.writes++;
    fake_editor.files[path] = bytes;
    return 0;
}

// The double has no pixels: a picture is a few bytes, put in place whole.
int platform_save_frame_png(const char* path) {
    if (fake_editor.fail_writes) return -1;
    fake_editor.writes++;
    fake_editor.files[path] = "PNG";
    return 0;
}

std::string platform_make_scratch_folder() {
    // Numbered from the list of folders made, which removal does not shorten, so the first is
    // /scratch1 and a removed name is not handed out again.
    std::string folder = "/scratch" + std::to_string(fake_editor.scratch_made.size() + 1);
    fake_editor.scratch_made.push_back(folder);
    return folder;
}
void platform_remove_scratch_folder(const std::string& folder) {
    // With an empty name the prefix below would be "/", which would erase every file with an
    // absolute path.
    if (folder.empty()) return;
    fake_editor.scratch_removed.push_back(folder);
    // The added slash keeps neighbours apart: removing /scratch1 leaves /scratch10/a alone. erase
    // returns the next entry, so the loop steps forward by itself only when it keeps a file.
    for (auto file = fake_editor.files.begin(); file != fake_editor.files.end();)
        file = file->first.rfind(folder + "/", 0) == 0 ? fake_editor.files.erase(file) : ++file;
}
// Beside the editor ("/program"), else among the installed helpers.
std::string platform_helper_program(const char* name) {
    for (const char* folder : {"/program/", "/installed/lib/brickwalk/"})
        for (const std::string& program : fake_editor.programs)
            if (program == folder + std::string(name)) return program;
    return "";
}

// A pack's files are on the headless record's disk, where its reads
// (headless_packs.cpp) find them.
int platform_write_pack_file(const std::string& folder, const std::string& name,
                             const std::string& bytes) {
    // Failure is a positive errno value here, not the -1 of the other writers.
    if (fake_editor.fail_writes) return ENOSPC;
    fake_editor.writes++;
    fake.files[folder + "/" + name] = bytes;
    return 0;
}
int platform_make_folders(const std::string&) {
    return 0;
}

void platform_editor_window_class(const char*) {}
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
    // Letting go leaves the pointer where steering last put it.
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

void platform_editor_typing(int on) {
    fake_editor.typing = on != 0;
}
std::string platform_take_typed_text() {
    // Text scripted while typing is off stays queued until typing is turned on; the swap then
    // hands it over once.
    if (!fake_editor.typing) return "";
    std::string text;
    text.swap(fake_editor.typed);
    return text;
}
std::string platform_clipboard_text() {
    return fake_editor.clipboard;
}

int platform_close_came_from_window() {
    return fake_editor.close_from_window ? 1 : 0;
}
void platform_keep_window_open() {
    fake_editor.kept_open++;
}

// Children are recorded, never run: a program the double knows as one
// starts; the test says when it ends by setting its status.
int platform_start_child(const std::string& program, const std::vector<std::string>& args,
                         const std::string& output_path) {
    bool known = false;
    for (const std::string& p : fake_editor.programs) known = known || p == program;
    if (!known) return -1;
    fake_editor.children.push_back({program, args, output_path});
    // The first child gets 1001, the second 1002; platform_child_done takes 1001 off again to find
    // the index.
    return static_cast<int>(fake_editor.children.size()) + 1000;
}
int platform_child_done(int child, int* status) {
    int index = child - 1001;
    if (index < 0 || index >= static_cast<int>(fake_editor.children.size())) return -1;
    auto ended = fake_editor.child_status.find(child);
    // Without a scripted status the child counts as still running, and *status is left untouched.
    if (ended == fake_editor.child_status.end()) return 0;
    *status = ended->second;
    return 1;
}
void platform_stop_child(int child) {
    // Only noted: a stopped child still reports as running until the test gives it a status.
    fake_editor.stopped.push_back(child);
}
