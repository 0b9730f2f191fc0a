// Helpers for the SDL layer's integration tests: tiny image, sound and music
// files made at test time in a temporary folder, read-back of the drawn
// frame, and a started platform per test suite.
#pragma once

#include "platform/platform.h"
#include "platform/platform_tools.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A fresh folder under /tmp, removed with everything in it at the end.
struct TempFolder {
    std::string path;
    TempFolder();
    ~TempFolder();
    std::string file(const std::string& name) const { return path + "/" + name; }
};

// Writes a PNG whose pixel (x, y) is argb(x, y), as 0xAARRGGBB.
void write_png(const std::string& path, int width, int height,
               const std::function<uint32_t(int, int)>& argb);
// A square wave of `seconds`, 16-bit mono.
void write_wav(const std::string& path, double seconds);
// A type-0 MIDI file with one note held for about `seconds`.
void write_midi(const std::string& path, double seconds);
void write_text_file(const std::string& path, const std::string& content);

// The draw target as 600 by 400 pixels 0xAARRGGBB.
struct Frame {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(600 * 400);
    uint32_t at(int x, int y) const { return pixels[y * 600 + x] & 0xFFFFFF; }
    // Pixels in the rectangle that are not black.
    int lit(int x, int y, int width, int height) const;
};
Frame read_frame();
// Fills a rectangle of the frame being drawn in an opaque colour, after what
// every draw of the layer does first (the frame's target, the clear asked for).
void fill_rect(SDL_Rect rect, uint8_t red, uint8_t green, uint8_t blue);

// An 8 by 8 image drawn turned by `angle` and maybe mirrored, and the colour
// each of its quadrants should show in the frame.
struct TurnCase {
    double angle;
    int mirror;
    uint32_t top_left, top_right, bottom_left, bottom_right;
};
// Draws `image` centred on (100, 100) once per case, each on a cleared frame,
// and checks its quadrants and that it lights exactly its 64 pixels.
void check_turned_quadrants(int32_t image, int32_t transparent, const std::vector<TurnCase>& cases);

// Holds or releases a key in SDL's own keyboard state, which the pad reads.
void set_key(SDL_Scancode key, bool held);

// Runs a started platform around each test of a suite.
class StartedPlatform : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override { platform_end(); }
};

// Channel values of a 0xRRGGBB colour.
inline int red_of(uint32_t c) {
    return (c >> 16) & 0xFF;
}
inline int green_of(uint32_t c) {
    return (c >> 8) & 0xFF;
}
inline int blue_of(uint32_t c) {
    return c & 0xFF;
}
