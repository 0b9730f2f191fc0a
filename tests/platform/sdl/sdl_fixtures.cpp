/*
 * Makes input for the platform tests and inspects what comes out. The media writers build complete
 * files from a formula or a length in seconds, so a test can load them through the platform's
 * ordinary calls; the sound and music writers assemble their bytes in a string and hand it to the
 * text writer. Checking goes the other way: a frame is read back into a pixel array, then sampled
 * or counted. The platform must be started before frames are drawn or read.
 */
#include "sdl_fixtures.h"

#include "platform/sdl/sdl_internal.h"

#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

// mkdtemp fills in the X's in place, so the pattern has to be a writable array.
TempFolder::TempFolder() {
    char pattern[] = "/tmp/brickwalk-platform-XXXXXX";
    const char* made = mkdtemp(pattern);
    path = made ? made : "/tmp";
}

// The fallback /tmp is shared and must not be deleted. The error code keeps a failed removal from
// throwing out of the destructor.
TempFolder::~TempFolder() {
    std::error_code ignored;
    if (path != "/tmp") std::filesystem::remove_all(path, ignored);
}

void write_png(const std::string& path, int width, int height,
               const std::function<uint32_t(int, int)>& argb) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    for (int y = 0; y < height; y++) {
        // The pitch counts bytes and may exceed width * 4, so the row is found on a byte pointer
        // before the cast.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                y * surface->pitch);
        for (int x = 0; x < width; x++) row[x] = argb(x, y);
    }
    EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

static void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
static void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void write_wav(const std::string& path, double seconds) {
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    std::string data;
    // The sign flips every 50 samples, a period of 100: 22050 / 100 gives about 220 Hz. As signed
    // 16-bit values the levels are 8192 and -8192.
    for (uint32_t i = 0; i < samples; i++) put16(data, (i / 50) % 2 ? 0x2000 : 0xE000);
    std::string wav = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    put32(wav, 36 + static_cast<uint32_t>(data.size()));
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1); // PCM
    put16(wav, 1); // mono
    put32(wav, rate);
    put32(wav, rate * 2);
    put16(wav, 2);
    put16(wav, 16);
    wav += "data";
    put32(wav, static_cast<uint32_t>(data.size()));
    wav += data;
    write_text_file(path, wav);
}

void write_midi(const std::string& path, double seconds) {
    // 480 ticks a quarter note at the default 120 beats a minute: 960 a second.
    uint32_t length = static_cast<uint32_t>(seconds * 960);
    std::string track;
    // The explicit lengths keep the zero bytes, at which a plain literal would end.
    track += std::string("\x00\xC0\x00", 3);     // piano
    track += std::string("\x00\x90\x3C\x64", 4); // note on, middle C
    std::string delta;                           // variable-length ticks
    // Seven bits a byte, highest first, with the top bit set on all but the last: one second is
    // 960 ticks, written 0x87 0x40.
    for (int shift = 21; shift > 0; shift -= 7)
        if (length >> shift) delta += static_cast<char>(0x80 | ((length >> shift) & 0x7F));
    delta += static_cast<char>(length & 0x7F);
    track += delta + std::string("\x80\x3C\x40", 3); // note off
    track += std::string("\x00\xFF\x2F\x00", 4);     // end of track
    std::string midi = std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xE0", 14);
    midi += "MTrk";
    uint32_t n = static_cast<uint32_t>(track.size());
    // MIDI lengths are big-endian, so put32 cannot be used here.
    midi += static_cast<char>(n >> 24);
    midi += static_cast<char>(n >> 16);
    midi += static_cast<char>(n >> 8);
    midi += static_cast<char>(n);
    midi += track;
    write_text_file(path, midi);
}

void write_text_file(const std::string& path, const std::string& content) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
}

// Alpha is ignored, so opaque black counts as unlit. The rectangle must lie inside the frame, as
// nothing clips it.
int Frame::lit(int x, int y, int width, int height) const {
    int count = 0;
    for (int row = y; row < y + height; row++)
        for (int col = x; col < x + width; col++)
            if (at(col, row) != 0) count++;
    return count;
}

Frame read_frame() {
    Frame frame;
    EXPECT_EQ(platform_read_frame(frame.pixels.data()), 0);
    return frame;
}

void fill_rect(SDL_Rect rect, uint8_t red, uint8_t green, uint8_t blue) {
    draw_recorded();
    prepare_draw();
    SDL_SetRenderDrawColor(sdl.renderer, red, green, blue, 255);
    SDL_RenderFillRect(sdl.renderer, &rect);
}

void check_turned_quadrants(int32_t image, int32_t transparent,
                            const std::vector<TurnCase>& cases) {
    for (const auto& c : cases) {
        platform_clear();
        platform_draw_image_rotated(100, 100, 1.0, c.angle, image, transparent, c.mirror);
        Frame f = read_frame();
        // The image covers 96..103 on both axes.
        EXPECT_EQ(f.at(98, 98), c.top_left) << c.angle << " " << c.mirror;
        EXPECT_EQ(f.at(101, 98), c.top_right) << c.angle << " " << c.mirror;
        EXPECT_EQ(f.at(98, 101), c.bottom_left) << c.angle << " " << c.mirror;
        EXPECT_EQ(f.at(101, 101), c.bottom_right) << c.angle << " " << c.mirror;
        // The counted area reaches 6 pixels beyond the image on each side, so a stray pixel
        // outside it raises the count above 64.
        EXPECT_EQ(f.lit(90, 90, 20, 20), 64) << c.angle << " " << c.mirror;
    }
}

void set_key(SDL_Scancode key, bool held) {
    // SDL hands out its live key table read-only; the tests press keys by
    // writing into it, since the dummy video driver has no keyboard.
    auto* state = const_cast<Uint8*>(SDL_GetKeyboardState(nullptr));
    state[key] = held ? 1 : 0;
}

// A failed start ends only this function, so a derived SetUp runs on after it. Pacing is off so
// that presents do not sleep.
void StartedPlatform::SetUp() {
    ASSERT_EQ(platform_start(), 0);
    platform_set_paced(0);
    platform_clear();
}
