// Enemies are drawn turned half round and mirrored with the transparent flag
// 0: the layer keeps such images without alpha, so these draws must still show
// every stored colour, in its turned place, and touch nothing around them.
#include "sdl_fixtures.h"

#include "core/angles.h"

namespace {

class OpaqueTurns : public StartedPlatform {
  protected:
    TempFolder folder;
};

// Quadrants of an 8 by 8 image: red, clear blue (alpha 0), green, half-clear white.
uint32_t quadrants_with_clear_parts(int x, int y) {
    if (y < 4) return x < 4 ? 0xFFFF0000u : 0x000000FFu;
    return x < 4 ? 0xFF00FF00u : 0x80FFFFFFu;
}

TEST_F(OpaqueTurns, TurnedAndMirroredOpaqueDrawsShowStoredColoursInPlace) {
    write_png(folder.file("e.png"), 8, 8, quadrants_with_clear_parts);
    int32_t image = platform_load_image(folder.file("e.png").c_str());
    ASSERT_GT(image, 0);
    const double pi = HALF_TURN; // as the game turns enemies on the ceiling
    check_turned_quadrants(image, 0,
                           {
                               {0, 1, 0x0000FF, 0xFF0000, 0xFFFFFF, 0x00FF00},
                               {pi, 0, 0xFFFFFF, 0x00FF00, 0x0000FF, 0xFF0000},
                               {pi, 1, 0x00FF00, 0xFFFFFF, 0xFF0000, 0x0000FF},
                           });
}

// Narrow opaque images are stored with a spare column: no draw may show it,
// plain, turned, mirrored or scaled, and none may lose the image's own last
// column. Drawn over white, a shown spare column would be black.
TEST_F(OpaqueTurns, OpaqueDrawsShowExactlyTheImageOverWhatLiesBelow) {
    write_png(folder.file("white.png"), 100, 100, [](int, int) { return 0xFFFFFFFFu; });
    write_png(folder.file("e.png"), 8, 8,
              [](int x, int) { return x == 7 ? 0xFF0000FFu : 0xFFFF0000u; });
    int32_t white = platform_load_image(folder.file("white.png").c_str());
    int32_t image = platform_load_image(folder.file("e.png").c_str());
    ASSERT_GT(image, 0);
    const double pi = HALF_TURN; // as the game turns enemies on the ceiling
    struct Case {
        double scale, angle;
        int mirror;
        int left, right; // first and last column the image covers
        uint32_t left_colour, right_colour;
    } cases[] = {
        {1.0, 0, 0, 46, 53, 0xFF0000, 0x0000FF},
        {1.0, 0, 1, 46, 53, 0x0000FF, 0xFF0000},
        {1.0, pi, 0, 46, 53, 0x0000FF, 0xFF0000},
        {2.0, 0, 0, 42, 57, 0xFF0000, 0x0000FF},
    };
    for (const auto& c : cases) {
        platform_clear();
        platform_draw_image(0, 0, white, 0);
        platform_draw_image_rotated(50, 50, c.scale, c.angle, image, 0, c.mirror);
        Frame f = read_frame();
        EXPECT_EQ(f.at(c.left, 50), c.left_colour) << c.scale << " " << c.angle << " " << c.mirror;
        EXPECT_EQ(f.at(c.right, 50), c.right_colour)
            << c.scale << " " << c.angle << " " << c.mirror;
        EXPECT_EQ(f.at(c.left - 1, 50), 0xFFFFFFu) << c.scale << " " << c.angle << " " << c.mirror;
        EXPECT_EQ(f.at(c.right + 1, 50), 0xFFFFFFu) << c.scale << " " << c.angle << " " << c.mirror;
    }
    platform_clear();
    platform_draw_image(0, 0, white, 0);
    platform_draw_image(46, 46, image, 0);
    Frame f = read_frame();
    EXPECT_EQ(f.at(46, 50), 0xFF0000u);
    EXPECT_EQ(f.at(53, 50), 0x0000FFu);
    EXPECT_EQ(f.at(54, 50), 0xFFFFFFu);
}

} // namespace
