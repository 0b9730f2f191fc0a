// The committed data folder is exactly what the generators make: run them
// into a scratch folder and compare, so date/ cannot drift from tools/.
#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the sound, music and art generators as separate commands and compares what they write with
// the committed files. Sounds and music must match byte for byte; pictures are decoded first and
// must match in size and pixels. The tests share one scratch folder, which each empties before its
// generator runs, so they have to run one at a time. The committed paths are relative, so the
// working directory must be the one holding date/ and dist/.
std::vector<uint8_t> bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Pixels with their alpha, whatever the PNG encoder chose to store.
std::vector<uint8_t> pixels_of(const fs::path& p, int& w, int& h) {
    // A failed load returns this empty and leaves w and h as the caller set them.
    std::vector<uint8_t> out;
    SDL_Surface* raw = IMG_Load(p.c_str());
    if (!raw) return out;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    w = s->w;
    h = s->h;
    for (int y = 0; y < s->h; ++y) {
        // A surface row may be padded, so step by pitch but copy only the 4 * w bytes that are
        // pixels.
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        out.insert(out.end(), row, row + 4 * s->w);
    }
    SDL_FreeSurface(s);
    return out;
}

// Emptied first, so that a file left by an earlier run cannot stand in for one the generator no
// longer makes.
fs::path scratch() {
    fs::path dir = fs::path(SCRATCH_DIR) / "regenerated";
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

int run(const std::string& command) {
    return std::system(command.c_str());
}

TEST(Regenerate, SoundsAreByteForByteTheCommittedOnes) {
    fs::path dir = scratch() / "wav";
    ASSERT_EQ(run(std::string(GENERATE_SOUNDS) + " " + dir.string()), 0);
    int compared = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        fs::path committed = fs::path("date/wav") / e.path().filename();
        ASSERT_TRUE(fs::exists(committed)) << committed << " is made but not committed";
        EXPECT_EQ(bytes_of(e.path()), bytes_of(committed))
            << committed << " differs from its generator";
        ++compared;
    }
    // The loop sees only files that were made; the count catches a generator that stops making
    // one.
    EXPECT_EQ(compared, 9);
}

TEST(Regenerate, MusicIsByteForByteTheCommittedFile) {
    fs::path file = scratch() / "snow4.mid";
    ASSERT_EQ(run(std::string(GENERATE_MUSIC) + " " + file.string()), 0);
    EXPECT_EQ(bytes_of(file), bytes_of("date/snow4.mid"));
}

// Every PNG the generator wrote into `made` equals the one of the same name
// in `committed`, pixel for pixel; gives how many were compared.
int compare_pictures(const fs::path& made_dir, const fs::path& committed_dir) {
    EXPECT_EQ(SDL_Init(0), 0);
    IMG_Init(IMG_INIT_PNG);
    int compared = 0;
    for (const auto& e : fs::directory_iterator(made_dir)) {
        fs::path committed = committed_dir / e.path().filename();
        if (!fs::exists(committed)) {
            // A fatal assertion needs a void function, so this records the failure and moves on;
            // the picture is not counted either.
            ADD_FAILURE() << committed << " is made but not committed";
            continue;
        }
        int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
        std::vector<uint8_t> made = pixels_of(e.path(), w1, h1),
                             kept = pixels_of(committed, w2, h2);
        // Two failed loads would give two empty vectors, which compare equal.
        EXPECT_FALSE(made.empty()) << e.path();
        EXPECT_EQ(w1, w2) << committed;
        EXPECT_EQ(h1, h2) << committed;
        EXPECT_TRUE(made == kept) << committed << " differs from its generator";
        ++compared;
    }
    IMG_Quit();
    SDL_Quit();
    return compared;
}

TEST(Regenerate, PicturesArePixelForPixelTheCommittedOnes) {
    fs::path dir = scratch() / "art";
    ASSERT_EQ(run(std::string(GENERATE_ART) + " " + dir.string()), 0);
    EXPECT_EQ(compare_pictures(dir, "date"), 49);
}

TEST(Regenerate, DesktopIconsArePixelForPixelTheCommittedOnes) {
    fs::path dir = scratch() / "icons";
    ASSERT_EQ(run(std::string(GENERATE_ART) + " --icons " + dir.string()), 0);
    EXPECT_EQ(compare_pictures(dir, "dist/icons"), 2);
    // The sizes the install puts them under.
    for (int size : {48, 256}) {
        // Zeros survive a failed load, so a missing icon fails the size checks below.
        int w = 0, h = 0;
        ASSERT_EQ(SDL_Init(0), 0);
        IMG_Init(IMG_INIT_PNG);
        pixels_of("dist/icons/brickwalk-" + std::to_string(size) + ".png", w, h);
        IMG_Quit();
        SDL_Quit();
        EXPECT_EQ(w, size);
        EXPECT_EQ(h, size);
    }
}

} // namespace
