// A frame that asks for exactly the draws of the last one is shown again
// without drawing; any change, window message, pause or read-back draws it
// afresh, so the window always shows what the draws ask for.
#include "sdl_fixtures.h"

#include <functional>
#include <numbers>

namespace {

// The draws of one frame, each a knob a case can turn.
struct FrameDraws {
    int32_t sprite_x = 100;
    int32_t transparent = 1;
    int32_t additive = 0;
    double angle = 0.0;
    int32_t mirror = 0;
    const char* text = "Stage1";
    uint32_t colour = 0xFFFFFF;
    bool extra_draw = false;
};

int pixels_apart(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int apart = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        apart += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    return apart;
}

} // namespace

class KeptFrames : public StartedPlatform {
  protected:
    TempFolder folder;
    int32_t backdrop = 0, sprite = 0;

    void SetUp() override {
        StartedPlatform::SetUp();
        write_png(folder.file("backdrop.png"), 600, 400, [](int x, int y) {
            return 0xFF000000u | uint32_t(x / 3) << 8 | uint32_t(y / 4);
        });
        // Left half opaque red, right half half-transparent green.
        write_png(folder.file("sprite.png"), 8, 8,
                  [](int x, int) { return x < 4 ? 0xFFFF0000u : 0x8000FF00u; });
        backdrop = platform_load_image(folder.file("backdrop.png").c_str());
        sprite = platform_load_image(folder.file("sprite.png").c_str());
        ASSERT_GT(backdrop, 0);
        ASSERT_GT(sprite, 0);
    }
    void TearDown() override {
        platform_keep_unchanged_frames(1);
        StartedPlatform::TearDown();
    }

    void draw(const FrameDraws& d) {
        platform_draw_image(0, 0, backdrop, 0);
        platform_set_blend_mode(d.additive ? BLEND_ADDITIVE : 0, 255);
        platform_draw_image(d.sprite_x, 50, sprite, d.transparent);
        platform_set_blend_mode(0, 255);
        platform_draw_image_rotated(300, 200, 2.0, d.angle, sprite, 1, d.mirror);
        platform_draw_text(20, 300, d.colour, "%s", d.text);
        if (d.extra_draw) platform_draw_image(400, 50, sprite, 0);
    }
    // One frame of the game's loop: draws, present, the next frame's clear.
    void show(const FrameDraws& d) {
        draw(d);
        platform_present();
        platform_clear();
    }
    static std::vector<uint32_t> window() {
        std::vector<uint32_t> pixels(600 * 400);
        EXPECT_EQ(platform_read_window(pixels.data(), 600, 400), 0);
        return pixels;
    }
};

TEST_F(KeptFrames, AnUnchangedFrameIsShownAgainWithoutDrawing) {
    FrameDraws base;
    show(base);
    std::vector<uint32_t> first = window();
    int32_t kept = platform_frames_kept();
    show(base);
    show(base);
    EXPECT_EQ(platform_frames_kept() - kept, 2);
    EXPECT_EQ(pixels_apart(window(), first), 0);
}

// Each case turns one knob: the frame is drawn, and the window shows exactly
// what the same draws show when every frame is drawn.
TEST_F(KeptFrames, AnyChangeOfTheDrawsDrawsTheFrame) {
    struct Case {
        const char* change;
        FrameDraws draws;
    } cases[] = {
        {"sprite a pixel to the right", {.sprite_x = 101}},
        {"sprite opaque", {.transparent = 0}},
        {"sprite added", {.additive = 1}},
        {"turned a quarter", {.angle = std::numbers::pi / 2}},
        {"mirrored", {.mirror = 1}},
        {"another text", {.text = "Stage2"}},
        {"text in another colour", {.colour = 0xFF0000}},
        {"no text", {.text = ""}},
        {"one draw more", {.extra_draw = true}},
    };
    FrameDraws base;
    show(base);
    std::vector<uint32_t> base_pixels = window();
    for (const Case& c : cases) {
        platform_keep_unchanged_frames(0);
        int32_t kept = platform_frames_kept();
        show(c.draws);
        show(c.draws);
        EXPECT_EQ(platform_frames_kept(), kept) << c.change << ": kept while told to draw";
        std::vector<uint32_t> expected = window();
        ASSERT_GT(pixels_apart(expected, base_pixels), 0)
            << c.change << ": the case changes nothing on screen";

        platform_keep_unchanged_frames(1);
        show(base);
        show(base);
        kept = platform_frames_kept();
        show(c.draws);
        EXPECT_EQ(platform_frames_kept(), kept) << c.change;
        EXPECT_EQ(pixels_apart(window(), expected), 0) << c.change;
    }
}

// Without a clear first, a frame draws over the last one: drawing the same
// added sprite again must brighten it again.
TEST_F(KeptFrames, AFrameThatDoesNotStartWithAClearIsAlwaysDrawn) {
    auto add_sprite = [&] {
        platform_set_blend_mode(BLEND_ADDITIVE, 40);
        platform_draw_image(100, 50, sprite, 1);
        platform_set_blend_mode(0, 255);
        platform_present();
    };
    auto red_at_sprite = [] { return (window()[53 * 600 + 101] >> 16) & 0xFF; };
    add_sprite(); // on the clear of the fixture's start
    int32_t kept = platform_frames_kept();
    uint32_t before = red_at_sprite();
    for (int frame = 0; frame < 2; frame++) {
        add_sprite();
        uint32_t after = red_at_sprite();
        EXPECT_GT(after, before) << "frame " << frame;
        before = after;
    }
    EXPECT_EQ(platform_frames_kept(), kept);
}

// After anything that may have touched the window, the next frame is drawn
// even though its draws are those of the last one.
TEST_F(KeptFrames, AWindowMessageAPauseOrAReadBackDrawsTheNextFrame) {
    SDL_Window* game_window = SDL_GetWindowFromID(platform_window_id());
    auto push = [](Uint32 type, Uint8 window_event) {
        SDL_Event event{};
        event.type = type;
        event.window.windowID = platform_window_id();
        event.window.event = window_event;
        SDL_PushEvent(&event);
        platform_process_messages();
    };
    auto nothing = [] {};
    struct Case {
        const char* what;
        std::function<void()> between_frames;
        bool read_back = false; // the frame read back after its draws
    } cases[] = {
        {"exposed", [&] { push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED); }},
        {"render targets reset", [&] { push(SDL_RENDER_TARGETS_RESET, 0); }},
        {"held picture shown", [] { platform_show_held_picture(); }},
        {"a scaled frame between",
         [&] {
             SDL_SetWindowSize(game_window, 1200, 800);
             platform_process_messages();
             show({});
             SDL_SetWindowSize(game_window, 600, 400);
             platform_process_messages();
         }},
        {"the frame read back before present", nothing, true},
    };
    FrameDraws base;
    show(base);
    std::vector<uint32_t> base_pixels = window();
    for (const Case& c : cases) {
        show(base);
        show(base);
        int32_t kept = platform_frames_kept();
        c.between_frames();
        draw(base);
        if (c.read_back) { EXPECT_GT(read_frame().lit(100, 50, 8, 8), 0) << c.what; }
        platform_present();
        platform_clear();
        EXPECT_EQ(platform_frames_kept(), kept) << c.what;
        EXPECT_EQ(pixels_apart(window(), base_pixels), 0) << c.what;
    }
}
