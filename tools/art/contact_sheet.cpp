// Lays every small picture of the data folder out on one sheet, enlarged and
// labelled, so the whole set can be judged at a glance.
//   contact_sheet [data folder] [output png]
#include "canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// One picture to show: its name inside the data folder and the caption printed under it.
struct Entry {
    const char* file;
    const char* label;
};

// The length of this list also sets the width of the strips drawn over the play backgrounds in
// main.
const Entry cells[] = {
    {"brock.png", "1 Brick"},
    {"brock2.png", "2 HardBrick"},
    {"toge.png", "3 Spike"},
    {"st.png", "4 Start"},
    {"gl.png", "5 Goal"},
    {"enemy1.png", "6 Enemy1Spawn"},
    {"enemy2.png", "7 Enemy2Spawn"},
    {"key.png", "8 Key"},
    {"doar.png", "9 Door"},
    {"juel.png", "10 Jewel"},
    {"bane.png", "11 Spring"},
    {"turuhasi.png", "12 Pickaxe"},
    {"warpin.png", "15 WarpIn"},
    {"warpout.png", "16 WarpOut"},
    {"brock3.png", "17 Wall"},
    {"kinsi.png", "18 NoFlipZone"},
    {"idou_brock.png", "19 MovableBlock"},
    {"orb.png", "22 BlueRedSwitchA"},
    {"orb2.png", "23 BlueRedSwitchB"},
    {"ao2.png", "24 BlueGhost"},
    {"aka2.png", "25 RedGhost"},
    {"orb3.png", "26 GreenYellowSwitchA"},
    {"orb4.png", "27 GreenYellowSwitchB"},
    {"midori2.png", "28 GreenGhost"},
    {"kiro2.png", "29 YellowGhost"},
    {"kaiten.png", "30 Rotator"},
    {"jinkou.png", "100 PlacedBlock"},
    {"idousaki.png", "101 MoveTarget"},
    {"ao.png", "102 BlueBlock"},
    {"aka.png", "103 RedBlock"},
    {"midori.png", "104 GreenBlock"},
    {"kiro.png", "105 YellowBlock"},
};
const Entry actors[] = {
    {"char.png", "player"},
    {"enemy1.png", "enemy 1"},
    {"enemy2.png", "enemy 2"},
    {"enemy3.png", "enemy 3"},
};
const Entry icons[] = {
    {"meta1.png", "life"},        {"key.png", "key icon"}, {"turuhasi.png", "pickaxe icon"},
    {"jinkou.png", "block icon"}, {"jinkou2.png", "glow"}, {"yajirusi.png", "menu arrow"},
};
const Entry particles[] = {
    {"chip.png", "chip brick"},   {"chip2.png", "chip2 hurt"},  {"chip3.png", "chip3 sparkle"},
    {"chip4.png", "chip4 trail"}, {"chip5.png", "chip5 stone"},
};
const Entry screens[] = {
    {"title.png", "title"},
    {"over.png", "over"},
    {"stat.png", "stat"},
    {"haikei.png", "haikei (1-10)"},
    {"haikei2.png", "haikei2 (11-20)"},
    {"back.png", "back"},
};

// Asks fontconfig for the file of the best match for "sans"; returns an empty string when there is
// none.
std::string find_font() {
    std::string path;
    FcInit();
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("sans"));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        path = reinterpret_cast<const char*>(file);
    // file points into match, so the path had to be copied into the string before this release.
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
    return path;
}

// Shared by the label calls; while it is null, label draws nothing and the sheet is still made.
TTF_Font* font = nullptr;

void label(Canvas& c, int x, int y, const std::string& text, Rgba colour) {
    if (!font) return;
    SDL_Surface* s =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255});
    if (!s) return;
    // Converted to RGBA32 so that the bytes can be read below as red, green, blue and alpha.
    SDL_Surface* t = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    for (int j = 0; j < t->h; ++j)
        for (int i = 0; i < t->w; ++i) {
            auto* p = static_cast<uint8_t*>(t->pixels) + j * t->pitch + 4 * i;
            // The glyph's own alpha is blended, which keeps its smoothed edges over whatever lies
            // beneath.
            blend(c, x + i, y + j, rgb(p[0], p[1], p[2], p[3]));
        }
    SDL_FreeSurface(t);
}

// Squares of 6 pixels in two greys behind a picture make its transparent parts visible.
void checker(Canvas& c, int x, int y, int w, int h) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            put(c, x + i, y + j, ((i / 6 + j / 6) % 2) ? rgb(92, 96, 112) : rgb(120, 124, 140));
}

} // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "date";
    std::string out = argc > 2 ? argv[2] : "docs/art_contact_sheet.png";
    std::error_code ec;
    // The error is not examined here: if the folder could not be made, save_png fails at the end
    // and that is reported. An output name without a folder gives an empty parent path.
    std::filesystem::create_directories(std::filesystem::path(out).parent_path(), ec);
    // No SDL subsystem is started, so no display is needed; surfaces work without one.
    SDL_Init(0);
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
    std::string font_file = find_font();
    if (!font_file.empty()) font = TTF_OpenFont(font_file.c_str(), 12);
    if (!font) std::fprintf(stderr, "no font found; the sheet will have no labels\n");

    // A 20-pixel cell enlarged three times is 60 high; its two captions start at 62 and 76, which
    // fits the 96 of a slot. Seven slots and the margins make the sheet 7 * 168 + 20 = 1196 wide.
    const int scale = 3, slot_w = 168, slot_h = 96, columns = 7;
    // The height is a generous working size; the sheet is cropped to the rows used before saving.
    Canvas sheet = make_canvas(columns * slot_w + 20, 2600, rgb(34, 36, 48));
    // The running top edge of the next thing to draw. The section lambda and the blocks after it
    // all advance it, so their order is the order on the sheet.
    int y = 10;
    int missing = 0;
    auto section = [&](const char* title, const Entry* list, size_t n) {
        label(sheet, 10, y, title, rgb(255, 220, 120));
        y += 22;
        for (size_t i = 0; i < n; ++i) {
            int col = int(i) % columns, x = 10 + col * slot_w;
            // A new row starts before items 7, 14 and so on, but not before item 0, whose row is
            // already at y.
            if (col == 0 && i > 0) y += slot_h;
            Canvas img;
            if (!load_png(dir + "/" + list[i].file, img)) {
                ++missing;
                label(sheet, x, y, std::string("MISSING ") + list[i].file, rgb(255, 80, 80));
                // The slot stays taken, with its red caption, so the pictures after it keep their
                // places.
                continue;
            }
            Canvas big = scaled(img, scale);
            checker(sheet, x, y, big.w, big.h);
            paste(sheet, big, x, y);
            label(sheet, x, y + big.h + 2, list[i].label, rgb(235, 238, 245));
            label(sheet, x, y + big.h + 16, list[i].file, rgb(150, 156, 176));
        }
        // The loop leaves y at the top of the last row, so that row's height is added here.
        y += slot_h + 12;
    };
    section("Cells (CellKind code and name)", cells, std::size(cells));
    section("Actors (player faces right, enemies face left)", actors, std::size(actors));
    section("Icons and overlays", icons, std::size(icons));
    section("Particles", particles, std::size(particles));

    // Every cell over both play backgrounds, as the board draws them, at twice
    // the size: the real test of readability.
    for (const char* bg_name : {"haikei.png", "haikei2.png"}) {
        Canvas bg;
        if (!load_png(dir + "/" + bg_name, bg)) {
            ++missing;
            continue;
        }
        label(sheet, 10, y, std::string("Cells over ") + bg_name + " (twice the size)",
              rgb(255, 220, 120));
        y += 22;
        const int per_row = int(std::size(cells));
        // One strip holds a 20-pixel column per cell and is 60 high: a row of background above the
        // cells, the cells, and a row below.
        Canvas strip = make_canvas(per_row * 20, 60, Rgba{});
        for (int j = 0; j < strip.h; ++j)
            for (int i = 0; i < strip.w; ++i)
                put(strip, i, j, get(bg, (i * 400 / strip.w) % 400, 300 + j));
        // The cells sit at height 20. A missing one is passed over without counting, since the
        // section above has counted it.
        for (int i = 0; i < per_row; ++i) {
            Canvas img;
            if (!load_png(dir + "/" + cells[i].file, img)) continue;
            paste(strip, img, i * 20, 20);
        }
        Canvas big = scaled(strip, 2);
        if (big.w > sheet.w - 20) { // wrap into two rows
            // Rounded up to whole cells of 40 pixels, so no cell is cut: 32 cells give 16 * 40 =
            // 640, and the strip of 1280 splits into two halves of 640.
            int half = (per_row + 1) / 2 * 40;
            Canvas first = make_canvas(half, big.h, Rgba{}),
                   second = make_canvas(big.w - half, big.h, Rgba{});
            for (int j = 0; j < big.h; ++j) {
                for (int i = 0; i < half; ++i) put(first, i, j, get(big, i, j));
                for (int i = half; i < big.w; ++i) put(second, i - half, j, get(big, i, j));
            }
            paste(sheet, first, 10, y);
            paste(sheet, second, 10, y + big.h + 6);
            y += 2 * big.h + 20;
        } else {
            paste(sheet, big, 10, y);
            y += big.h + 14;
        }
    }

    label(sheet, 10, y, "Screens (half size)", rgb(255, 220, 120));
    y += 22;
    // Screens flow from left to right; row_h remembers the tallest in the current row so the next
    // row starts below it.
    int x = 10, row_h = 0;
    for (const auto& s : screens) {
        Canvas img;
        if (!load_png(dir + "/" + s.file, img)) {
            ++missing;
            continue;
        }
        // Halved by taking every second pixel in both directions, without averaging.
        Canvas half = make_canvas(img.w / 2, img.h / 2, Rgba{});
        for (int j = 0; j < half.h; ++j)
            for (int i = 0; i < half.w; ++i) put(half, i, j, get(img, 2 * i, 2 * j));
        // Wrap when the picture would cross the right margin. Half-size widths 300, 300, 100, 200
        // and 200 fit in one row, ending at 1166 of 1186; another 300 starts a new one.
        if (x + half.w > sheet.w - 10) {
            x = 10;
            y += row_h + 24;
            row_h = 0;
        }
        paste(sheet, half, x, y);
        label(sheet, x, y + half.h + 2, s.file + std::string("  ") + s.label, rgb(235, 238, 245));
        x += half.w + 14;
        row_h = std::max(row_h, half.h);
    }
    y += row_h + 26;
    // Only the first y rows are kept, which removes the unused bottom of the working sheet.
    Canvas cropped = make_canvas(sheet.w, y, Rgba{});
    for (int j = 0; j < y; ++j)
        for (int i = 0; i < sheet.w; ++i) put(cropped, i, j, get(sheet, i, j));
    bool ok = save_png(cropped, out);
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    if (!ok) std::fprintf(stderr, "cannot write %s\n", out.c_str());
    // The exit status also reports missing pictures, even though the sheet itself was written.
    return ok && missing == 0 ? 0 : 1;
}
