// M turns the sound off or on: a caption over the window says which for
// about a second and a half, laid over the game's frame, never drawn into it.
#include "sdl_fixtures.h"

#include <chrono>
#include <thread>
#include <vector>

namespace {

// Where the caption shows at scale 1: a band near the bottom of the picture.
constexpr int BAND_TOP = 320, BAND_BOTTOM = 384;
constexpr uint32_t GREY = 0x808080;
constexpr int CAPTION_PIXELS = 30; // a few letters in white, at least

class MuteCaption : public StartedPlatform {
  protected:
    TempFolder folder;
    int32_t backdrop = 0;
    void SetUp() override {
        StartedPlatform::SetUp();
        write_png(folder.file("grey.png"), 600, 400, [](int, int) { return 0xFF000000u | GREY; });
        backdrop = platform_load_image(folder.file("grey.png").c_str());
        ASSERT_GT(backdrop, 0);
    }
    // One frame of the game: its messages, its draws (returned as the
    // platform recorded them), present and the next frame's clear.
    std::vector<FrameDraw> frame() {
        EXPECT_EQ(platform_process_messages(), 0);
        platform_draw_image(0, 0, backdrop, 0);
        int32_t count = 0;
        const FrameDraw* draws = platform_frame_draws(&count);
        std::vector<FrameDraw> recorded(draws, draws + count);
        platform_present();
        platform_clear();
        return recorded;
    }
    static int white_in_band() {
        std::vector<uint32_t> shown(600 * 400);
        EXPECT_EQ(platform_read_window(shown.data(), 600, 400), 0);
        int white = 0;
        for (int y = BAND_TOP; y < BAND_BOTTOM; y++)
            for (int x = 0; x < 600; x++) white += (shown[y * 600 + x] & 0xFF) > 200;
        return white;
    }
};

void press_m() {
    SDL_Event m{};
    m.type = SDL_KEYDOWN;
    m.key.windowID = platform_window_id();
    m.key.state = SDL_PRESSED;
    m.key.keysym.sym = SDLK_m;
    m.key.keysym.scancode = SDL_SCANCODE_M;
    SDL_PushEvent(&m);
}

} // namespace

TEST_F(MuteCaption, MShowsACaptionOverTheFramesForAboutASecondAndAHalf) {
    for (int round = 0; round < 2; round++) { // sound off, then on again
        SCOPED_TRACE(round == 0 ? "Sound off" : "Sound on");
        std::vector<FrameDraw> before = frame();
        frame(); // shown again without drawing, where the window keeps it
        ASSERT_EQ(white_in_band(), 0) << "a caption before M";
        press_m();
        auto pressed = std::chrono::steady_clock::now();
        std::vector<FrameDraw> with_caption = frame();
        EXPECT_EQ(with_caption, before) << "the caption changed the game's draws";
        EXPECT_GT(white_in_band(), CAPTION_PIXELS) << "no caption after M";
        frame();
        if (std::chrono::steady_clock::now() - pressed < std::chrono::milliseconds(1200)) {
            EXPECT_GT(white_in_band(), CAPTION_PIXELS) << "the caption went at once";
        }
        std::this_thread::sleep_until(pressed + std::chrono::milliseconds(1600));
        EXPECT_EQ(frame(), before);
        EXPECT_EQ(white_in_band(), 0) << "the caption stays after its time";
        frame(); // a kept frame must not bring it back either
        EXPECT_EQ(white_in_band(), 0) << "a kept frame shows the caption again";
    }
}
