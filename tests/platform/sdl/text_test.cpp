// Formatted text of the SDL layer: Japanese glyphs, formatting, colour and
// the cache of rendered texts.
#include "sdl_fixtures.h"

#include <cstdlib>
#include <string>
#include <vector>

using Text = StartedPlatform;

// The lit pixels of a region, for comparing two drawings.
static std::vector<uint32_t> region(const Frame& f, int x, int y, int width, int height) {
    // Pixels are gathered row by row without their position, so equal drawings at two places in
    // the frame give equal vectors.
    std::vector<uint32_t> out;
    for (int row = y; row < y + height; row++)
        for (int col = x; col < x + width; col++) out.push_back(f.at(col, row));
    return out;
}

TEST_F(Text, JapaneseTextsShowGlyphsAtTheirTopLeftCorner) {
    // Each format gets the argument 7. The first has no conversion and leaves it unread.
    const char* texts[] = {"ステージクリア！！", "・Stage%d", "%d秒", "%d点", "Countinue %d面から"};
    for (const char* format : texts) {
        platform_clear();
        platform_draw_text(100, 50, platform_make_colour(255, 255, 255), format, 7);
        Frame f = read_frame();
        // The text must light pixels in the 300 by 30 box from its corner. The three checks below
        // cover the areas above, to the left and underneath.
        EXPECT_GT(f.lit(100, 50, 300, 30), 60) << format;
        EXPECT_EQ(f.lit(0, 0, 600, 50), 0) << format;   // nothing above y
        EXPECT_EQ(f.lit(0, 0, 100, 400), 0) << format;  // nothing left of x
        EXPECT_EQ(f.lit(0, 80, 600, 320), 0) << format; // about 16 pixels high
    }
}

// A font without a character usually draws a placeholder box for it, which would pass a test for
// lit pixels alone. Hence the pictures are compared with each other.
TEST_F(Text, DifferentJapaneseCharactersDrawDifferentGlyphsNotTheSameBox) {
    const char* characters[] = {"ス", "テ", "ジ", "秒", "面", "点", "！"};
    std::vector<std::vector<uint32_t>> seen;
    for (const char* c : characters) {
        platform_clear();
        platform_draw_text(10, 10, 0xFFFFFF, "%s", c);
        Frame f = read_frame();
        EXPECT_GT(f.lit(10, 10, 30, 30), 5) << c;
        seen.push_back(region(f, 10, 10, 30, 30));
    }
    // Starting j after i compares each pair once: 21 pairs for seven characters.
    for (size_t i = 0; i < seen.size(); i++)
        for (size_t j = i + 1; j < seen.size(); j++)
            EXPECT_NE(seen[i], seen[j]) << characters[i] << " and " << characters[j];
}

// The texts start 30 rows apart and the compared regions are 20 rows high, so none reaches into
// the next. The third text has its number written out and must match the first pixel for pixel.
TEST_F(Text, NumbersAreFormattedIntoTheText) {
    platform_draw_text(10, 10, 0xFFFFFF, "%d秒", 12);
    platform_draw_text(10, 40, 0xFFFFFF, "%d秒", 13);
    platform_draw_text(10, 70, 0xFFFFFF, "12秒");
    Frame f = read_frame();
    EXPECT_NE(region(f, 10, 10, 60, 20), region(f, 10, 40, 60, 20));
    EXPECT_EQ(region(f, 10, 10, 60, 20), region(f, 10, 70, 60, 20));
}

TEST_F(Text, TextTakesItsColour) {
    struct Case {
        int r, g, b;
    } cases[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (const auto& c : cases) {
        platform_clear();
        platform_draw_text(10, 10, platform_make_colour(c.r, c.g, c.b), "Stage%d", 5);
        Frame f = read_frame();
        int brightest = 0;
        uint32_t colour = 0;
        // Smoothed glyph edges are mixed with the black background and come out darker. The
        // brightest pixel therefore shows the text's own colour; if nothing is lit, the colour
        // stays 0 and fails in every case.
        for (int y = 10; y < 40; y++)
            for (int x = 10; x < 100; x++) {
                uint32_t p = f.at(x, y);
                int sum = red_of(p) + green_of(p) + blue_of(p);
                if (sum > brightest) brightest = sum, colour = p;
            }
        EXPECT_EQ(colour, platform_make_colour(c.r, c.g, c.b)) << c.r << "," << c.g << "," << c.b;
    }
}

// Needs no started platform. The last case shows the clamping: 300 becomes 255, -5 becomes 0 and
// 128 stays, which gives 0xFF0080.
TEST(Colour, PacksRedGreenBlueIntoOneValue) {
    struct Case {
        int r, g, b;
        uint32_t packed;
    } cases[] = {
        {0, 0, 0, 0x000000},   {255, 255, 255, 0xFFFFFF}, {0x12, 0x34, 0x56, 0x123456},
        {255, 0, 0, 0xFF0000}, {0, 0, 255, 0x0000FF},     {300, -5, 128, 0xFF0080},
    };
    for (const auto& c : cases) EXPECT_EQ(platform_make_colour(c.r, c.g, c.b), c.packed);
}

TEST_F(Text, AnUnchangedTextIsRasterisedOnce) {
    int32_t before = platform_text_renders();
    for (int frame = 0; frame < 10; frame++) {
        platform_clear();
        platform_draw_text(430, 30, 0, "Stage%d", 3);
        // Frames 0 to 4 give 50 and frames 5 to 9 give 49, so this line makes two different texts
        // in ten frames.
        platform_draw_text(430, 120, 0, "%d秒", 50 - frame / 5);
        platform_draw_now();
    }
    // "Stage3" once, "50秒" and "49秒" once each.
    EXPECT_EQ(platform_text_renders() - before, 3);
    // The same text in another colour is another picture.
    platform_draw_text(430, 30, 0xFFFFFF, "Stage%d", 3);
    // The draws are carried out before the counter is read, so that a text still waiting would be
    // counted.
    platform_draw_now();
    EXPECT_EQ(platform_text_renders() - before, 4);
}

TEST_F(Text, TheCacheKeepsTheMostRecentlyUsedTexts) {
    int32_t before = platform_text_renders();
    // The numbers suit a cache of 64 texts: "kept" and fillers 0 to 62 just fill it.
    platform_draw_text(0, 0, 0xFFFFFF, "kept");
    for (int i = 0; i < 63; i++) platform_draw_text(0, 0, 0xFFFFFF, "filler %d", i);
    platform_draw_text(0, 0, 0xFFFFFF, "kept"); // still cached; now the newest
    platform_draw_now();
    EXPECT_EQ(platform_text_renders() - before, 64);
    // These 63 new texts push out fillers 0 to 62, while "kept" stays because it was used just
    // before. A cache that dropped the oldest entry regardless of use would render "kept" again
    // and reach 128.
    for (int i = 63; i < 126; i++) platform_draw_text(0, 0, 0xFFFFFF, "filler %d", i);
    platform_draw_text(0, 0, 0xFFFFFF, "kept");
    platform_draw_now();
    EXPECT_EQ(platform_text_renders() - before, 127);
    platform_draw_text(0, 0, 0xFFFFFF, "filler %d", 0); // pushed out long ago
    platform_draw_now();
    EXPECT_EQ(platform_text_renders() - before, 128);
}

TEST_F(Text, EmptyAndLongTextsAreHarmless) {
    platform_draw_text(10, 10, 0xFFFFFF, "%s", "");
    EXPECT_EQ(read_frame().lit(0, 0, 600, 400), 0);
    // With the digit the text has 401 characters, far wider than the 590 pixels left to it. Only
    // the visible part is checked.
    std::string long_text(400, 'W');
    platform_draw_text(10, 10, 0xFFFFFF, "%s%d", long_text.c_str(), 1);
    EXPECT_GT(read_frame().lit(10, 10, 590, 30), 100);
}

// Starts the platform itself, because the font set-up must be in the environment before
// platform_start.
TEST(TextWithoutFont, IsSilentlyAbsent) {
    // A fontconfig set-up that knows no font at all.
    TempFolder folder;
    write_text_file(folder.file("fonts.conf"),
                    "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    const char* before = std::getenv("FONTCONFIG_FILE");
    std::string saved = before ? before : "";
    setenv("FONTCONFIG_FILE", folder.file("fonts.conf").c_str(), 1);
    ASSERT_EQ(platform_start(), 0);
    platform_draw_text(10, 10, 0xFFFFFF, "ステージクリア！！");
    platform_draw_text(10, 40, 0xFFFFFF, "Stage%d", 1);
    EXPECT_EQ(read_frame().lit(0, 0, 600, 400), 0);
    // A text that finds no font does not count as rendered.
    EXPECT_EQ(platform_text_renders(), 0);
    platform_end();
    if (before)
        setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else
        unsetenv("FONTCONFIG_FILE");
    // With the font back, texts show again.
    ASSERT_EQ(platform_start(), 0);
    // The missing font must not be remembered past platform_end: this start looks for one anew.
    platform_draw_text(10, 10, 0xFFFFFF, "Stage%d", 1);
    EXPECT_GT(read_frame().lit(0, 0, 600, 400), 0);
    platform_end();
}
