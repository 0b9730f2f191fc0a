// The narrow seam between the game and the outside world. The game calls only
// these operations; the SDL layer (sdl/ and host/ here) implements them for
// the real program, the headless backend (headless/) for the tools that play
// without a window, and the unit tests' recording double is built on that.
// No SDL type crosses this header.
#pragma once

#include <cstdint>

// --- life cycle ---
// The first call of a program's main. Where the running program is the GL
// probe that platform_start runs as a child of the game (a second run of
// the same program, started to name the GL renderer without the game
// loading GL itself), this answers on stdout and ends the program at once;
// in any other run it returns and does nothing. platform_start asks the same
// question first, for a main that did not.
void platform_answer_gl_probe();
int platform_start();            // opens the 600 by 400 window; -1 on failure
void platform_end();             // closes everything platform_start opened
int platform_process_messages(); // 0 while the window is open, -1 once closed;
                                 // does not return while the window is inactive

// --- frame ---
void platform_present(); // shows the finished frame, paced to ~60 frames a second
void platform_clear();   // clears the draw target to black

// --- input ---
// Pad bits: four directions, then the buttons; button n (counted from 0) is
// bit PAD_BUTTON_0 shifted left by n, for keyboard defaults and controller
// buttons alike.
constexpr int32_t PAD_DOWN = 0x01;
constexpr int32_t PAD_LEFT = 0x02;
constexpr int32_t PAD_RIGHT = 0x04;
constexpr int32_t PAD_UP = 0x08;
constexpr int32_t PAD_BUTTON_0 = 0x10;
constexpr int32_t pad_button(int n) {
    return PAD_BUTTON_0 << n;
}
// The buttons the game reads, by what they do.
constexpr int32_t PAD_CONFIRM = pad_button(0); // Z
constexpr int32_t PAD_X = pad_button(1);
constexpr int32_t PAD_RETRY = pad_button(2); // R

// The keys the game may put on a pad bit.
enum PadKey : int32_t { KeyZ, KeyX, KeyR, KeyLeft, KeyRight };

// Makes `key` the only key of pad bit `bit`.
void platform_map_key(int32_t bit, PadKey key);
int32_t platform_read_pad();                      // held state of the mapped keys as bits
void platform_read_mouse(int32_t* x, int32_t* y); // window position in pixels

// Mouse buttons, as bits of platform_read_mouse_buttons.
constexpr int32_t MOUSE_LEFT = 1;
constexpr int32_t MOUSE_RIGHT = 2;
int32_t platform_read_mouse_buttons(); // buttons held

// --- images ---
// Draw flags: whether an image's transparent pixels show what lies below,
// and whether it is mirrored left to right.
constexpr int32_t DRAW_OPAQUE = 0;
constexpr int32_t DRAW_TRANSPARENT = 1;
constexpr int32_t DRAW_UNMIRRORED = 0;
constexpr int32_t DRAW_MIRRORED = 1;

// Blend modes: plain drawing, and adding the image's colours with a strength
// clamped to 0..255.
constexpr int32_t BLEND_PLAIN = 0;
constexpr int32_t BLEND_ADDITIVE = 2;
constexpr int32_t BLEND_FULL_STRENGTH = 255;

// Returns a graphic handle (>0), -1 on failure. Loading a name again returns
// the same image without reading the file again.
int32_t platform_load_image(const char* file_name);
void platform_draw_image(int32_t x, int32_t y, int32_t image, int32_t transparent);
// Centre in integer pixels; angle in radians.
void platform_draw_image_rotated(int32_t cx, int32_t cy, double scale, double angle, int32_t image,
                                 int32_t transparent, int32_t mirror);
void platform_set_blend_mode(int32_t mode, int32_t strength);

// --- text ---
uint32_t platform_make_colour(int32_t red, int32_t green, int32_t blue);
// printf-style ("%d"), top-left at (x, y), Japanese-capable default font.
void platform_draw_text(int32_t x, int32_t y, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// --- sound ---
// Returns a sound handle (>0) with `buffers` playback buffers, -1 on failure.
int32_t platform_load_sound(const char* file_name, int32_t buffers);
void platform_play_sound(int32_t sound);         // once, from the start, returns at once
void platform_play_music(const char* file_name); // loops; replaces any music

// --- files ---
// The game names files Windows-style, relative to its data
// ("date\\stages\\brocks1.txt"); the platform finds where they are.
// Reads up to `capacity` bytes of the data file into `buffer`: the number of
// bytes read (the rest of a longer file is never read), or -1 when there is no
// regular file to read (missing, unreadable, a folder, a pipe, a device).
// Never waits for a writer.
int32_t platform_read_file(const char* file_name, char* buffer, int32_t capacity);
// The same for a file the game writes: such files live where the player may
// write, which need not be beside the data.
int32_t platform_read_saved_file(const char* file_name, char* buffer, int32_t capacity);
// Replaces the saved file whole with `size` bytes: a reader at any moment, a
// crash or a second copy of the game saving at once sees the old contents or
// the new ones, never a mix. 0 on success, -1 on failure (the old file stays).
int platform_write_saved_file(const char* file_name, const char* bytes, int32_t size);

// --- random numbers ---
int32_t platform_random(int32_t n); // 0..n inclusive
