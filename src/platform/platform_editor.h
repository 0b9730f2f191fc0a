// Extras of the platform for the stage editor: files named by the user's own
// paths, keys and the wheel as events, a pointer the editor may steer, and
// child processes. The game never calls these. No SDL type crosses this header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// --- files at host paths ---
// The whole file into `bytes`: 0; 1 when there is no file at `path`; -1 when
// it is not a readable regular file (a folder, a pipe) or is larger than
// `limit` bytes.
int platform_read_host_file(const char* path, std::string* bytes, int64_t limit);
// Replaces the file whole (a temporary file beside it, then a rename), so a
// reader sees either the old bytes or the new ones. 0 on success; else -1
// and, when `why` is given, the reason in a few words.
int platform_write_host_file(const char* path, const std::string& bytes,
                             std::string* why = nullptr);
// A fresh private folder for scratch files, "" on failure; and its removal.
std::string platform_make_scratch_folder();
void platform_remove_scratch_folder(const std::string& folder);

// --- the window ---
// The window class the editor's window gets (its desktop entry's
// StartupWMClass), in place of the game's; call before platform_start.
void platform_editor_window_class(const char* window_class);

// --- editor input ---
enum EditorKey : int32_t {
    KeyNone = 0,
    KeyDigit0 = 1,    // KeyDigit0 + n for the digit n
    KeySave = 20,     // Ctrl+S
    KeyUndo,          // Ctrl+Z
    KeyRedo,          // Ctrl+Y or Ctrl+Shift+Z
    KeyPreview,       // Ctrl+P
    KeyPlayTest,      // F5
    KeyDepth,         // F6
    KeyBack,          // Escape
    KeyKeep,          // K
    KeyNextKind,      // Page Down or ]
    KeyPreviousKind,  // Page Up or [
    KeySaveAs,        // Ctrl+Shift+S
    KeyOpen,          // Ctrl+O
    KeyHelp,          // F1
    KeyNextStage,     // Ctrl+Page Down
    KeyPreviousStage, // Ctrl+Page Up
    KeyEnter,         // Return or the keypad's Enter
    KeyBackspace,     // Backspace
    KeyPaste,         // Ctrl+V
    KeyAnswerSave,    // S, to a question
    KeyAnswerDiscard, // D, to a question
};
// Starts collecting key presses and wheel turns (after platform_start).
void platform_editor_input_start();
// The next key press since the last call, KeyNone when there is none.
int32_t platform_next_editor_key();
// Wheel steps since the last call: positive away from the user.
int32_t platform_take_wheel();
// Buttons (1 left, 2 right) pressed since the last call, however briefly:
// a click shorter than a frame still counts.
int32_t platform_take_button_presses();
// While on, the game's mouse reads report this position and these buttons
// instead of the real pointer's; the real ones stay readable below.
void platform_steer_mouse(int on, int32_t x, int32_t y, int32_t buttons);
void platform_read_real_mouse(int32_t* x, int32_t* y, int32_t* buttons);
// The window's title bar.
void platform_set_title(const char* title);
// Typing a line of text: while on, typed characters collect (as UTF-8) for
// platform_take_typed_text; off drops what was not taken.
void platform_editor_typing(int on);
std::string platform_take_typed_text();
std::string platform_clipboard_text(); // "" when the clipboard holds no text

// --- closing ---
// After platform_process_messages reported the window closed: 1 when its own
// close button asked (someone is there to answer a question), 0 when a
// signal did (TERM, INT, HUP).
int platform_close_came_from_window();
// The editor answers a close with a question: the window stays open and
// platform_process_messages reports it open again.
void platform_keep_window_open();

// --- child processes ---
// Starts `program` with `args` (argv after the name), its standard output and
// error into the file `output_path`. A child id (>0), or -1.
int platform_start_child(const std::string& program, const std::vector<std::string>& args,
                         const std::string& output_path);
// 1 (exit status in `status`) once the child has ended, 0 while it runs, -1
// for an unknown id. Never waits.
int platform_child_done(int child, int* status);
// Ends a running child (the editor closing while a probe runs).
void platform_stop_child(int child);
