// The narrow seam between the game and the outside world. The game calls only
// these operations; the SDL layer (sdl_*.cpp here) implements them for the
// real program and a recording double implements them for the unit tests.
// No SDL type crosses this header.
#pragma once

#include <cstdint>

// --- life cycle ---
int platform_start();            // opens the 600 by 400 window; -1 on failure
void platform_end();             // closes everything platform_start opened
int platform_process_messages(); // 0 while the window is open, -1 once closed;
                                 // does not return while the window is inactive

// --- frame ---
void platform_present(); // shows the finished frame, paced to ~60 frames a second
void platform_clear();   // clears the draw target to black

// --- input ---
// Makes `key_code` (a keyboard scan code in the game's table: 0x2C Z, 0x2D X,
// 0x13 R, 0xCB Left, 0xCD Right, ...) the only key of pad bit `bit`.
void platform_map_key(int32_t bit, int32_t key_code);
int32_t platform_read_pad();                      // held state of the mapped keys as bits
void platform_read_mouse(int32_t* x, int32_t* y); // window position in pixels
int32_t platform_read_mouse_buttons();            // 1 left, 2 right, held

// --- images ---
// Returns a graphic handle (>0), -1 on failure. Loading a name again returns
// the same image without reading the file again.
int32_t platform_load_image(const char* file_name);
void platform_draw_image(int32_t x, int32_t y, int32_t image, int32_t transparent);
// Centre in integer pixels; angle in radians; mirror flips left to right.
void platform_draw_image_rotated(int32_t cx, int32_t cy, double scale, double angle, int32_t image,
                                 int32_t transparent, int32_t mirror);
// Mode 2: additive with strength clamped to 0..255; mode 0: plain.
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
