// The data folder as the game uses it: every file the game names is there,
// decodes, has the size its drawing needs, and is fit for the way it is drawn.
#include "content/content.h"
#include "fake_platform.h"
#include "play/bursts.h"
#include "platform/rules/file_path.h"
#include "core/game_state.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba; // 4 bytes a pixel, rows top to bottom
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * w + x) * 4]; }
};

bool load(const std::string& path, Picture& out) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return false;
    out.w = s->w;
    out.h = s->h;
    out.rgba.resize(size_t(s->w) * s->h * 4);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&out.rgba[size_t(y) * s->w * 4],
                    static_cast<uint8_t*>(s->pixels) + y * s->pitch, size_t(s->w) * 4);
    SDL_FreeSurface(s);
    return true;
}

Picture picture(const char* game_name) {
    Picture p;
    EXPECT_TRUE(load(native_path(game_name), p)) << game_name << ": " << IMG_GetError();
    return p;
}

double luminance(const uint8_t* p) {
    return (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
}

// Mean and spread of the luminance over a rectangle.
struct Stats {
    double mean = 0, spread = 0, max = 0;
};
Stats region(const Picture& p, int x0, int y0, int x1, int y1) {
    Stats s;
    double sum = 0, sum2 = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            double l = luminance(p.at(x, y));
            sum += l;
            sum2 += l * l;
            s.max = std::max(s.max, l);
            ++n;
        }
    s.mean = sum / n;
    s.spread = std::sqrt(std::max(0.0, sum2 / n - s.mean * s.mean));
    return s;
}

// The names the game itself asks for: everything load_assets loads, the
// player image, the particle images, and the enemy images of the stage setup.
std::set<std::string> names_the_game_loads() {
    fake_reset();
    game_state_init();
    load_assets();
    for (int type = 1; type <= 5; ++type) spawn_burst(1, 0, 100, 100, type);
    std::set<std::string> names;
    for (const auto& call : fake.of(FakeOp::LoadImage)) names.insert(call.text);
    for (const auto& call : fake.of(FakeOp::LoadSound)) names.insert(call.text);
    // Loaded by the new-game reset and the stage setup.
    for (const char* n :
         {"date\\char.png", "date\\enemy1.png", "date\\enemy2.png", "date\\enemy3.png"})
        names.insert(n);
    return names;
}

class DataFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        SDL_Init(0);
        IMG_Init(IMG_INIT_PNG);
    }
    static void TearDownTestSuite() {
        IMG_Quit();
        SDL_Quit();
    }
};

TEST_F(DataFiles, EveryFileTheGameNamesExists) {
    std::set<std::string> names = names_the_game_loads();
    // 41 start-up images (32 cells and 11 screen images, sharing key.png and
    // jinkou.png), 9 sounds, 5 particles, the player and enemy 3 (enemies 1
    // and 2 are cell images too).
    EXPECT_EQ(names.size(), 57u);
    for (const auto& name : names)
        EXPECT_TRUE(std::filesystem::is_regular_file(native_path(name.c_str()))) << name;
    EXPECT_TRUE(std::filesystem::is_regular_file(native_path("date\\snow4.mid")));
}

TEST_F(DataFiles, EveryImageDecodesAtTheSizeItsDrawingNeeds) {
    // The screens fill the window, the board or the panel; everything else
    // the game loads is a 20 by 20 cell, actor or icon, except the particles
    // and the menu arrow.
    const std::map<std::string, std::pair<int, int>> screens = {
        {"date\\title.png", {600, 400}},  {"date\\over.png", {600, 400}},
        {"date\\back.png", {600, 400}},   {"date\\stat.png", {200, 400}},
        {"date\\haikei.png", {400, 400}}, {"date\\haikei2.png", {400, 400}},
    };
    int pictures = 0;
    for (const auto& name : names_the_game_loads()) {
        if (name.ends_with(".wav")) continue;
        Picture p = picture(name.c_str());
        ++pictures;
        if (auto it = screens.find(name); it != screens.end()) {
            EXPECT_EQ(p.w, it->second.first) << name;
            EXPECT_EQ(p.h, it->second.second) << name;
        } else if (name.find("chip") != std::string::npos) {
            // Particles are drawn centred at up to 1.5 times: small sprites.
            EXPECT_GE(p.w, 6) << name;
            EXPECT_LE(p.w, 16) << name;
            EXPECT_GE(p.h, 6) << name;
            EXPECT_LE(p.h, 16) << name;
        } else if (name == "date\\yajirusi.png") {
            // Drawn at x 210 with the menu text at x 240, lines 30 apart.
            EXPECT_GE(p.w, 12);
            EXPECT_LE(p.w, 30);
            EXPECT_LE(p.h, 30);
        } else {
            EXPECT_EQ(p.w, 20) << name;
            EXPECT_EQ(p.h, 20) << name;
        }
    }
    EXPECT_EQ(pictures, 48);
}

TEST_F(DataFiles, PicturesDrawnOpaqueHaveNoHoles) {
    // Backgrounds, the panel and the enemies are drawn with their alpha
    // ignored; a hole would show whatever colour hides under it.
    for (const char* name : {"date\\title.png", "date\\over.png", "date\\stat.png",
                             "date\\haikei.png", "date\\haikei2.png", "date\\back.png",
                             "date\\enemy1.png", "date\\enemy2.png", "date\\enemy3.png"}) {
        Picture p = picture(name);
        int holes = 0;
        for (size_t i = 3; i < p.rgba.size(); i += 4) holes += p.rgba[i] != 255;
        EXPECT_EQ(holes, 0) << name;
    }
}

TEST_F(DataFiles, PanelIconsLookTheSameDrawnOpaqueOnThePanel) {
    // The panel draws these icons with their alpha ignored: the pixels they
    // leave see-through must already hold the panel's colour under them.
    Picture panel = picture("date\\stat.png");
    struct Row {
        const char* icon;
        int y;
    };
    for (const Row& row : {Row{"date\\meta1.png", 60}, Row{"date\\key.png", 180},
                           Row{"date\\turuhasi.png", 210}, Row{"date\\jinkou.png", 240}}) {
        Picture icon = picture(row.icon);
        for (int i = 0; i < 6; ++i) {
            int worst = 0;
            for (int y = 0; y < icon.h; ++y)
                for (int x = 0; x < icon.w; ++x) {
                    const uint8_t* s = icon.at(x, y);
                    const uint8_t* d = panel.at(30 + 30 * i + x, row.y + y);
                    for (int c = 0; c < 3; ++c) {
                        int blended = (s[c] * s[3] + d[c] * (255 - s[3])) / 255;
                        worst = std::max(worst, std::abs(blended - s[c]));
                    }
                }
            EXPECT_LE(worst, 3) << row.icon << " at icon " << i;
        }
    }
}

TEST_F(DataFiles, PanelIsLightAndQuietUnderItsBlackTexts) {
    Picture panel = picture("date\\stat.png");
    for (int y : {30, 120, 150}) {
        Stats s = region(panel, 30, y, 190, y + 18);
        EXPECT_GT(s.mean, 0.7) << "text row at y " << y;
        EXPECT_LT(s.spread, 0.03) << "text row at y " << y;
    }
}

TEST_F(DataFiles, TitleAndGameOverAreCalmAndDarkBehindTheirTexts) {
    // White and red texts must read: dark, even ground behind them.
    struct Area {
        const char* name;
        int x0, y0, x1, y1;
    };
    for (const Area& a : {Area{"date\\title.png", 210, 198, 460, 320},
                          Area{"date\\over.png", 178, 226, 430, 250}}) {
        Stats s = region(picture(a.name), a.x0, a.y0, a.x1, a.y1);
        EXPECT_LT(s.max, 0.2) << a.name;
        EXPECT_LT(s.spread, 0.02) << a.name;
    }
    // ...while the rest of the title is a picture, not a flat fill.
    EXPECT_GT(region(picture("date\\title.png"), 0, 0, 600, 190).spread, 0.05);
}

TEST_F(DataFiles, TheTwoPlayBackgroundsAreDifferentWorlds) {
    Picture a = picture("date\\haikei.png"), b = picture("date\\haikei2.png");
    double diff = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) diff += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    EXPECT_GT(diff / a.rgba.size(), 20.0);
}

TEST_F(DataFiles, GlowIsBrightInTheMiddleAndFadesOut) {
    Picture g = picture("date\\jinkou2.png");
    auto energy = [&](int x, int y) { return luminance(g.at(x, y)) * g.at(x, y)[3] / 255.0; };
    EXPECT_GT(energy(10, 10), 0.8);
    for (int corner : {0, 19}) EXPECT_LT(energy(corner, corner), 0.05);
    EXPECT_GT(energy(10, 10), energy(10, 4));
    EXPECT_GT(energy(10, 4), energy(10, 1));
}

// Mean colour of the opaque-ish pixels, and how many pixels are see-through.
struct Look {
    double r = 0, g = 0, b = 0;
    int clear = 0;
};
Look look(const Picture& p) {
    Look l;
    int n = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const uint8_t* q = p.at(x, y);
            if (q[3] < 128) {
                ++l.clear;
                continue;
            }
            l.r += q[0], l.g += q[1], l.b += q[2], ++n;
        }
    if (n) l.r /= n, l.g /= n, l.b /= n;
    return l;
}
double distance(const Look& a, const Look& b) {
    return std::hypot(a.r - b.r, a.g - b.g, a.b - b.b);
}

// Hue of the mean colour in degrees, 0 to 360.
double hue(const Look& l) {
    double mx = std::max({l.r, l.g, l.b}), mn = std::min({l.r, l.g, l.b}), d = mx - mn;
    if (d <= 0) return 0;
    double h = mx == l.r   ? std::fmod((l.g - l.b) / d, 6.0)
               : mx == l.g ? (l.b - l.r) / d + 2
                           : (l.r - l.g) / d + 4;
    h *= 60;
    return h < 0 ? h + 360 : h;
}
double hue_gap(const Look& a, const Look& b) {
    double d = std::fabs(hue(a) - hue(b));
    return std::min(d, 360 - d);
}

TEST_F(DataFiles, GhostsAreSeeThroughVersionsOfTheirBlocks) {
    struct Pair {
        const char* block;
        const char* ghost;
    };
    for (const Pair& p :
         {Pair{"date\\ao.png", "date\\ao2.png"}, Pair{"date\\aka.png", "date\\aka2.png"},
          Pair{"date\\midori.png", "date\\midori2.png"},
          Pair{"date\\kiro.png", "date\\kiro2.png"}}) {
        Look block = look(picture(p.block)), ghost = look(picture(p.ghost));
        EXPECT_EQ(block.clear, 0) << p.block;
        EXPECT_GT(ghost.clear, 200) << p.ghost << " should be mostly see-through";
        // The ghost's drawn lines keep the block's hue...
        double own = hue_gap(block, ghost);
        for (const Pair& other : {Pair{"date\\ao.png", ""}, Pair{"date\\aka.png", ""},
                                  Pair{"date\\midori.png", ""}, Pair{"date\\kiro.png", ""}}) {
            if (std::string(other.block) == p.block) continue;
            // ...closer to its own block than to any other colour's block.
            EXPECT_LT(own, distance(look(picture(other.block)), ghost))
                << p.ghost << " vs " << other.block;
        }
    }
}

TEST_F(DataFiles, TheTwoStatesOfEachSwitchArePlainlyDifferent) {
    EXPECT_GT(distance(look(picture("date\\orb.png")), look(picture("date\\orb2.png"))), 40.0);
    EXPECT_GT(distance(look(picture("date\\orb3.png")), look(picture("date\\orb4.png"))), 40.0);
}

TEST_F(DataFiles, NoTwoCellKindsShareAPicture) {
    // Keyed by the pixels as a string: GCC 12 warns falsely (at -O2) on a map
    // keyed by byte vectors.
    std::map<std::string, std::string> seen;
    fake_reset();
    game_state_init();
    load_assets();
    std::set<std::string> cells;
    for (const auto& call : fake.of(FakeOp::LoadImage)) {
        bool is_cell = false;
        for (int code = 0; code < 106; ++code)
            is_cell |= game.tile_images[code] == call.handle && call.handle > 0;
        if (is_cell) cells.insert(call.text);
    }
    EXPECT_EQ(cells.size(), 32u);
    for (const auto& name : cells) {
        Picture p = picture(name.c_str());
        auto [it, fresh] = seen.emplace(std::string(p.rgba.begin(), p.rgba.end()), name);
        EXPECT_TRUE(fresh) << name << " is the same picture as " << it->second;
    }
}

TEST_F(DataFiles, ParticlesHaveSeeThroughCorners) {
    for (const char* name : {"date\\chip.png", "date\\chip2.png", "date\\chip3.png",
                             "date\\chip4.png", "date\\chip5.png"}) {
        Picture p = picture(name);
        EXPECT_LT(p.at(0, 0)[3], 128) << name;
        EXPECT_LT(p.at(p.w - 1, p.h - 1)[3], 128) << name;
        EXPECT_GT(look(p).clear, 0) << name;
        EXPECT_LT(look(p).clear, p.w * p.h) << name << " is empty";
    }
}

} // namespace
