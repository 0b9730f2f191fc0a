// Extras of the SDL layer for tools, benchmarks and the layer's own tests.
// The game itself never calls these. No SDL type crosses this header.
#pragma once

#include <cstdint>
#include <string>

// --- frame ---
// Turns the frame pacing of platform_present on (1, the default) or off (0):
// previews and benchmarks run as fast as they can.
void platform_set_paced(int on);
// How present paces the frames: "vsync" (one frame per display refresh) or
// "timer" (a steady 60 frames a second from the performance counter).
const char* platform_pacing_rule();
// The rule chosen at start-up: 1 (vsync) when the renderer has vsync and the
// display runs at about 60 Hz (refresh_hz 0: unknown).
int platform_pacing_prefers_vsync(int renderer_vsync, int refresh_hz);
// Replaces the clock present paces by: `now` gives nanoseconds of a steady
// clock, `sleep_until` waits until such a time. Null restores the system's
// monotonic clock. Tests pace against a made-up clock with it.
void platform_set_pacing_clock(int64_t (*now)(), void (*sleep_until)(int64_t));
// Switches to the vsync rule as if the display had reported it; present
// still checks that presents really wait, and falls back to the timer.
void platform_assume_vsync();
// Draws now what the frame has asked for so far; otherwise the draws wait
// for present. Benchmarks that time the drawing call it.
void platform_draw_now();
// Present shows a frame that asks for exactly the draws of the last one
// again without drawing it, where the window still holds it (1, the
// default); 0 draws every frame, for benchmarks that draw one frame over and
// over. Kept over platform_start.
void platform_keep_unchanged_frames(int on);

// One draw as the game asked for it, kept until present, with the blend
// state an image was asked under.
enum class FrameDrawKind : uint8_t { Clear, Image, RotatedImage, Text };
struct FrameDraw {
    FrameDrawKind kind = FrameDrawKind::Clear;
    int32_t x = 0, y = 0; // top left; the centre for a rotated image
    int32_t image = 0;
    int32_t transparent = 0;
    int32_t mirror = 0;
    int32_t blend_mode = 0; // images only: texts and clears ignore it
    int32_t blend_strength = 0;
    double scale = 0.0, angle = 0.0;
    uint32_t colour = 0;
    std::string text;

    bool operator==(const FrameDraw&) const = default;
};
// The draws the frame being made has asked for so far, in order: since its
// last clear, which is then the first of them, or else since the last
// present. `count` of them from the pointer returned, which holds until the
// next draw, clear or present. Read only.
const FrameDraw* platform_frame_draws(int32_t* count);

// Copies the draw target (600 by 400) into `pixels` as 0xAARRGGBB, row by
// row, after drawing what the frame has asked for so far. 0 on success, -1
// when the platform is not started or reading fails.
int platform_read_frame(uint32_t* pixels);
// Saves the draw target as a PNG file at `path` (a host path), made whole in
// memory and then put in place as a save is: a failed write (a full disk)
// leaves the old file. 0 on success.
int platform_save_frame_png(const char* path);
// Copies what the window shows (after the last present) into `pixels`,
// `width` by `height` from its top left, as 0xAARRGGBB. 0 on success.
int platform_read_window(uint32_t* pixels, int width, int height);
// Shows what a paused game shows: the last presented frame dimmed, with a
// caption.
void platform_show_held_picture();
// 1 while the window covers the screen.
int platform_fullscreen();
// The SDL id of the game window (0 when none), for tests that drive the mouse.
uint32_t platform_window_id();

// --- counters, since platform_start ---
int32_t platform_image_file_reads(); // image files opened for reading
int32_t platform_text_renders();     // texts rasterised (not served by the cache)
int32_t platform_frames_kept();      // frames shown again without drawing
int32_t platform_sound_file_loads(); // sound and music files decoded

// --- images ---
// The file name the image was loaded by; nullptr for a handle that names no
// image.
const char* platform_image_file_name(int32_t image);

// --- sound ---
int platform_audio_open();                     // 1 when a sound device is open
int32_t platform_last_sound_channel();         // mixer channel of the last play, -1 none
int platform_channel_playing(int32_t channel); // 1 while the channel sounds
int platform_music_playing();                  // 1 while music plays

// --- files ---
// Looks for the data folder afresh from the working directory, as
// platform_start does, without a message when none is found: 1 found, 0 not.
// Files then resolve against what was found (the working directory if none).
int platform_find_data();

// --- tracing, for the start-up bench ---
// Steps of the layer a tracer hears of: each image and sound load (cached or
// not), each handling of the window's messages, each present.
enum PlatformStep : int32_t { StepImageLoad, StepSoundLoad, StepMessages, StepPresent };
// From now on `mark(step, 1)` is called as a step begins and `mark(step, 0)`
// as it ends, on the game's thread; null stops it.
void platform_set_tracer(void (*mark)(PlatformStep step, int begins));
