// Images of the SDL layer, checked on the pixels of the drawn frame.
#include "sdl_fixtures.h"

#include "core/angles.h"

#include <cmath>
#include <cstdlib>

#include <SDL_image.h>
#include <sys/stat.h>

// Drives the image calls of the platform layer end to end: each test writes small PNGs into a
// temporary folder, loads them to handles, draws them and compares pixels of the frame read back.
// Pictures are built so that each wrong outcome shows a different colour from the right one. The
// blend mode is state shared by all later draws, so tests that turn on additive drawing set it
// back to 0 before going on.
class Images : public StartedPlatform {
  protected:
    TempFolder folder;
    std::string path(const char* name) { return folder.file(name); }
};

// Left half opaque red, right half fully transparent green, bottom row half
// transparent white.
static uint32_t half_transparent(int x, int y) {
    // Tested before the column, so the half transparent row spans the full width.
    if (y == 3) return 0x80FFFFFF;
    // The clear half keeps green in its colour bytes: drawn with alpha it leaves the background,
    // drawn without alpha it shows green, which tells the two modes apart.
    return x < 2 ? 0xFFFF0000 : 0x0000FF00;
}

TEST_F(Images, TheTransparentFlagHonoursAlphaAndZeroDrawsOpaque) {
    write_png(path("a.png"), 4, 4, half_transparent);
    int32_t image = platform_load_image(path("a.png").c_str());
    ASSERT_GT(image, 0);
    platform_draw_image(10, 20, image, 1);
    platform_draw_image(30, 20, image, 0);
    Frame f = read_frame();
    // Top-left corner at (x, y), nothing before it.
    EXPECT_EQ(f.at(9, 20), 0u);
    EXPECT_EQ(f.at(10, 19), 0u);
    EXPECT_EQ(f.at(10, 20), 0xFF0000u);
    // Picture pixel (3, 2), in the clear right half.
    EXPECT_EQ(f.at(13, 22), 0u);                // transparent part shows the black below
    // White at alpha 0x80 over black gives about 0x80; the tolerance of 2 allows for rounding in
    // the blend.
    EXPECT_NEAR(red_of(f.at(10, 23)), 0x80, 2); // half transparent white over black
    EXPECT_EQ(f.at(30, 20), 0xFF0000u);
    EXPECT_EQ(f.at(33, 22), 0x00FF00u); // alpha ignored: the stored colour shows
    EXPECT_EQ(f.at(30, 23), 0xFFFFFFu);
    EXPECT_EQ(f.at(34, 20), 0u);
}

TEST_F(Images, LoadingAFileAgainReadsNothingAndGivesTheSameHandle) {
    write_png(path("a.png"), 2, 2, [](int, int) { return 0xFF0000FFu; });
    write_png(path("b.png"), 2, 2, [](int, int) { return 0xFF00FF00u; });
    write_text_file(path("broken.png"), "not an image");
    int32_t a = platform_load_image(path("a.png").c_str());
    int32_t b = platform_load_image(path("b.png").c_str());
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(platform_load_image(path("broken.png").c_str()), -1);
    // Three files were tried, and the broken one counts as a read although it gave no handle.
    EXPECT_EQ(platform_image_file_reads(), 3);
    for (int i = 0; i < 100; i++) {
        EXPECT_EQ(platform_load_image(path("a.png").c_str()), a);
        EXPECT_EQ(platform_load_image(path("broken.png").c_str()), -1);
    }
    EXPECT_EQ(platform_load_image(path("b.png").c_str()), b);
    // Still 3 after 201 more loads: failures are remembered as well as successes, so a broken file
    // isn't opened again on each call.
    EXPECT_EQ(platform_image_file_reads(), 3);
    EXPECT_EQ(platform_load_image(path("missing.png").c_str()), -1);
}

TEST_F(Images, BackslashNamesResolveWithSlashes) {
    std::string sub = path("date");
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    // Written under a forward slash and loaded below with a backslash, so the load succeeds only
    // if the separator is converted.
    write_png(sub + "/chip.png", 2, 2, [](int, int) { return 0xFF00FF00u; });
    int32_t image = platform_load_image((folder.path + "/date\\chip.png").c_str());
    ASSERT_GT(image, 0);
    platform_draw_image(0, 0, image, 1);
    EXPECT_EQ(read_frame().at(1, 1), 0x00FF00u);
}

TEST_F(Images, HandlesThatNameNoImageDrawNothing) {
    write_text_file(path("broken.png"), "not an image");
    int32_t failed = platform_load_image(path("broken.png").c_str());
    write_png(path("a.png"), 8, 8, [](int, int) { return 0xFFFFFFFFu; });
    int32_t real = platform_load_image(path("a.png").c_str());
    ASSERT_GT(real, 0);
    // Covers the failed load's result, zero, negatives, the handle just past the last one issued
    // and both ends of the range, where an index calculation could overflow.
    for (int32_t handle : {failed, -1, 0, real + 1, real + 1000, INT32_MIN, INT32_MAX}) {
        platform_draw_image(100, 100, handle, 1);
        platform_draw_image(100, 100, handle, 0);
        platform_draw_image_rotated(100, 100, 1.0, 0.0, handle, 1, 1);
        // Additive drawing is tried with the same handle, then switched off so that the next
        // handle starts in plain mode.
        platform_set_blend_mode(2, 255);
        platform_draw_image(100, 100, handle, 1);
        platform_set_blend_mode(0, 255);
    }
    // The loaded image is solid white and the frame starts black, so a handle wrongly resolved to
    // it would light pixels somewhere in the 600 by 400 picture.
    EXPECT_EQ(read_frame().lit(0, 0, 600, 400), 0);
}

// Quadrants: top-left red, top-right blue, bottom-left green, bottom-right white.
static uint32_t quadrants(int x, int y) {
    if (y < 4) return x < 4 ? 0xFFFF0000 : 0xFF0000FF;
    return x < 4 ? 0xFF00FF00 : 0xFFFFFFFF;
}

TEST_F(Images, RotatedDrawingTurnsClockwiseAndMirrorsLeftToRight) {
    write_png(path("q.png"), 8, 8, quadrants);
    int32_t image = platform_load_image(path("q.png").c_str());
    ASSERT_GT(image, 0);
    const double pi = HALF_TURN; // as the game turns enemies on the ceiling
    // Each row holds the angle, the mirror flag and the colours expected top-left, top-right,
    // bottom-left and bottom-right. For the quarter turn, green moves from bottom-left to top-left
    // and red from top-left to top-right. In the row with both, mirroring puts green bottom-right
    // and the half turn then carries it to top-left.
    check_turned_quadrants(
        image, 1,
        {
            {0, 0, 0xFF0000, 0x0000FF, 0x00FF00, 0xFFFFFF},
            {0, 1, 0x0000FF, 0xFF0000, 0xFFFFFF, 0x00FF00},
            {pi, 0, 0xFFFFFF, 0x00FF00, 0x0000FF, 0xFF0000},
            {pi, 1, 0x00FF00, 0xFFFFFF, 0xFF0000, 0x0000FF},
            {pi / 2, 0, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x0000FF}, // a quarter turn clockwise
        });
}

TEST_F(Images, RotatedDrawingScalesAboutTheCentre) {
    write_png(path("q.png"), 8, 8, quadrants);
    int32_t image = platform_load_image(path("q.png").c_str());
    platform_draw_image_rotated(200, 200, 2.0, 0.0, image, 1, 0);
    platform_draw_image_rotated(300, 200, 0.5, 0.0, image, 1, 0);
    Frame f = read_frame();
    // The position is the centre: 8 pixels at scale 2 make 16, covering 192 to 207 around 200. No
    // quadrant is black, so the lit count equals the area.
    EXPECT_EQ(f.lit(180, 180, 40, 40), 16 * 16);
    EXPECT_EQ(f.at(192, 192), 0xFF0000u);
    EXPECT_EQ(f.at(207, 207), 0xFFFFFFu);
    // At scale 0.5 the side is 4 pixels, from 298 to 301.
    EXPECT_EQ(f.lit(280, 180, 40, 40), 4 * 4);
    EXPECT_EQ(f.at(298, 198), 0xFF0000u);
}

TEST_F(Images, TheOpaqueFlagAlsoHoldsForRotatedDrawing) {
    write_png(path("a.png"), 4, 4, half_transparent);
    int32_t image = platform_load_image(path("a.png").c_str());
    platform_draw_image_rotated(100, 100, 1.0, 0.0, image, 1, 0);
    platform_draw_image_rotated(200, 100, 1.0, 0.0, image, 0, 0);
    Frame f = read_frame();
    // Centred on 100, the 4 pixel picture starts at 98, so (101, 99) is its pixel (3, 1), in the
    // clear half.
    EXPECT_EQ(f.at(101, 99), 0u);
    EXPECT_EQ(f.at(201, 99), 0x00FF00u);
}

// Additive drawing of grey 0x80 over grey 0x40, by strength.
TEST_F(Images, AdditiveDrawingAddsTheImageScaledByTheClampedStrength) {
    write_png(path("dark.png"), 4, 4, [](int, int) { return 0xFF404040u; });
    // The right half has the same grey at alpha 0, so adding it without regard to alpha would
    // brighten the background.
    write_png(path("glow.png"), 4, 4, [](int x, int) { return x < 2 ? 0xFF808080u : 0x00808080u; });
    int32_t dark = platform_load_image(path("dark.png").c_str());
    int32_t glow = platform_load_image(path("glow.png").c_str());
    // The result is 0x40 + 0x80 * strength / 255, with strength held to 0..255. Strength 64 adds
    // about 0x20 and gives 0x60; 1000 acts as 255 and -300 as 0.
    struct Case {
        int32_t strength;
        int expected; // the grey level after adding
    } cases[] = {
        {255, 0xC0}, {1000, 0xC0}, {128, 0x80}, {64, 0x60}, {0, 0x40}, {-1, 0x40}, {-300, 0x40},
    };
    for (const auto& c : cases) {
        // Without a fresh frame and a plain opaque base, the light added by one case would carry
        // into the next.
        platform_clear();
        platform_draw_image(0, 0, dark, 0);
        platform_set_blend_mode(2, c.strength);
        platform_draw_image(0, 0, glow, 1);
        platform_set_blend_mode(0, 255);
        Frame f = read_frame();
        EXPECT_NEAR(red_of(f.at(0, 0)), c.expected, 2) << c.strength;
        EXPECT_NEAR(blue_of(f.at(1, 3)), c.expected, 2) << c.strength;
        EXPECT_EQ(f.at(3, 0), 0x404040u) << c.strength; // its transparent half adds nothing
    }
    // Back in plain mode the same image covers what lies below.
    platform_draw_image(0, 0, glow, 1);
    // Drawn over the last case's 0x40 grey, a mode still adding would give 0xC0 instead of 0x80.
    EXPECT_EQ(read_frame().at(0, 0), 0x808080u);
}

TEST_F(Images, AdditiveDrawingOfAnOpaqueImageAddsItsTransparentPartsToo) {
    write_png(path("glow.png"), 4, 4, [](int x, int) { return x < 2 ? 0xFF808080u : 0x00202020u; });
    int32_t glow = platform_load_image(path("glow.png").c_str());
    platform_set_blend_mode(2, 255);
    platform_draw_image(0, 0, glow, 0);
    platform_draw_image_rotated(102, 102, 1.0, 0.0, glow, 0, 0);
    platform_set_blend_mode(0, 255);
    Frame f = read_frame();
    EXPECT_EQ(f.at(0, 0), 0x808080u);
    // Alpha is 0 here, yet the stored 0x20 is added to black because the flag asks for an opaque
    // draw.
    EXPECT_EQ(f.at(3, 0), 0x202020u);
    // The rotated draw is centred on 102 and covers 100 to 103, so this is pixel (3, 0) again,
    // reached through the other drawing call.
    EXPECT_EQ(f.at(103, 100), 0x202020u);
}

TEST_F(Images, SavedFrameIsAReadablePng) {
    write_png(path("a.png"), 4, 4, half_transparent);
    platform_draw_image(5, 5, platform_load_image(path("a.png").c_str()), 1);
    platform_draw_image(20, 5, platform_load_image(path("a.png").c_str()), 0);
    ASSERT_EQ(platform_save_frame_png(path("frame.png").c_str()), 0);
    SDL_Surface* saved = IMG_Load(path("frame.png").c_str());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->w, 600);
    EXPECT_EQ(saved->h, 400);
    // Converted to one known 32-bit layout, since the loaded file may come in another; the checks
    // below can then read whole ARGB values.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(saved, SDL_PIXELFORMAT_ARGB8888, 0);
    // The pitch counts bytes, so row 5 is found on a byte pointer before the cast to pixels. That
    // row is the top row of both drawn images.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(argb->pixels) + 5 * argb->pitch);
    EXPECT_EQ(row[5] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(row[4] & 0xFFFFFF, 0u);
    // Every pixel is opaque, also where an image was drawn without its alpha.
    EXPECT_EQ(row[23], 0xFF00FF00u);
    EXPECT_EQ(row[4] >> 24, 0xFFu);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(saved);
}

// The clear that starts a frame is made lazily and left out only where the
// first draw leaves none of it showing; in the window drawn straight into
// (the picture's own size) and in a picture scaled into a larger one alike.
TEST_F(Images, AFrameStartsClearedWhateverItsFirstDrawIs) {
    write_png(path("white.png"), 600, 400, [](int, int) { return 0xFFFFFFFFu; });
    write_png(path("grey.png"), 600, 400, [](int, int) { return 0xFF404040u; });
    write_png(path("clear.png"), 600, 400, [](int, int) { return 0x0000FF00u; });
    int32_t white = platform_load_image(path("white.png").c_str());
    int32_t grey = platform_load_image(path("grey.png").c_str());
    int32_t clear = platform_load_image(path("clear.png").c_str());
    // White left from earlier frames exposes a clear that was wrongly skipped. The transparent
    // picture would show it everywhere, the additive one would stay white instead of 0x404040, and
    // the one shifted by a pixel would leave it in column 0. Only the first case covers every
    // pixel by itself.
    struct Case {
        const char* first_draw;
        int32_t image, x, transparent, additive;
        uint32_t at_origin, at_centre; // what (0, 0) and (300, 200) show
    } cases[] = {
        {"opaque, whole picture", grey, 0, 0, 0, 0x404040, 0x404040},
        {"transparent, whole picture", clear, 0, 1, 0, 0, 0},
        {"additive, whole picture", grey, 0, 0, 1, 0x404040, 0x404040},
        {"opaque, one pixel to the right", grey, 1, 0, 0, 0, 0x404040},
    };
    SDL_Window* window = SDL_GetWindowFromID(platform_window_id());
    for (int scale : {1, 2}) {
        SDL_SetWindowSize(window, 600 * scale, 400 * scale);
        // Lets the platform take in the new window size before anything is drawn at this scale.
        platform_process_messages();
        for (const auto& c : cases) {
            // Both pictures (or the window) hold white from earlier frames.
            for (int frame = 0; frame < 2; frame++) {
                platform_draw_image(0, 0, white, 0);
                platform_present();
                platform_clear();
            }
            // Set only after the white frames, which must be drawn in plain mode, and reset right
            // after the draw under test.
            platform_set_blend_mode(c.additive ? BLEND_ADDITIVE : 0, 255);
            platform_draw_image(c.x, 0, c.image, c.transparent);
            platform_set_blend_mode(0, 255);
            Frame f = read_frame();
            EXPECT_EQ(f.at(0, 0), c.at_origin) << c.first_draw << ", scale " << scale;
            EXPECT_EQ(f.at(300, 200), c.at_centre) << c.first_draw << ", scale " << scale;
            // Finishes this frame and begins another, so the next case's white draw isn't laid
            // over a frame already in use.
            platform_present();
            platform_clear();
        }
    }
}
