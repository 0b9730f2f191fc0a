// What the layer tells the benchmarks: the draws of the frame being made, as
// the game asked for them, the file an image came from, the tracer's marks
// around loads, message handling and presents, and the frame as a picture.
#include "child_run.h"
#include "sdl_fixtures.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace {

std::string read_whole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class ToolExtras : public StartedPlatform {
  protected:
    TempFolder folder;
    int32_t sprite = 0;

    void SetUp() override {
        StartedPlatform::SetUp();
        write_png(folder.file("sprite.png"), 8, 8, [](int, int) { return 0xFFFF0000u; });
        sprite = platform_load_image(folder.file("sprite.png").c_str());
        ASSERT_GT(sprite, 0);
    }
};

std::vector<FrameDraw> frame_draws() {
    int32_t count = -1;
    const FrameDraw* draws = platform_frame_draws(&count);
    EXPECT_GE(count, 0);
    return std::vector<FrameDraw>(draws, draws + (count > 0 ? count : 0));
}

std::vector<std::pair<PlatformStep, int>> marks;
void note_mark(PlatformStep step, int begins) {
    marks.emplace_back(step, begins);
}

} // namespace

TEST_F(ToolExtras, TheFramesDrawsAreListedFromItsClearWithTheBlendEachImageWasAskedUnder) {
    platform_present(); // the fixture's clear, shown
    EXPECT_TRUE(frame_draws().empty());
    platform_clear();
    platform_set_blend_mode(BLEND_ADDITIVE, 300);
    platform_draw_image(10, 20, sprite, DRAW_TRANSPARENT);
    platform_set_blend_mode(BLEND_PLAIN, BLEND_FULL_STRENGTH);
    platform_draw_image_rotated(50, 60, 2.0, 0.5, sprite, DRAW_OPAQUE, DRAW_MIRRORED);
    platform_draw_text(5, 6, 0x123456, "stage %d", 7);
    std::vector<FrameDraw> draws = frame_draws();
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].kind, FrameDrawKind::Clear);
    EXPECT_EQ(draws[1].kind, FrameDrawKind::Image);
    EXPECT_EQ(draws[1].x, 10);
    EXPECT_EQ(draws[1].y, 20);
    EXPECT_EQ(draws[1].image, sprite);
    EXPECT_EQ(draws[1].blend_mode, BLEND_ADDITIVE);
    EXPECT_EQ(draws[1].blend_strength, 255); // clamped
    EXPECT_EQ(draws[2].kind, FrameDrawKind::RotatedImage);
    EXPECT_EQ(draws[2].scale, 2.0);
    EXPECT_EQ(draws[2].angle, 0.5);
    EXPECT_EQ(draws[2].mirror, DRAW_MIRRORED);
    EXPECT_EQ(draws[2].blend_mode, BLEND_PLAIN);
    EXPECT_EQ(draws[3].kind, FrameDrawKind::Text);
    EXPECT_EQ(draws[3].text, "stage 7");
    EXPECT_EQ(draws[3].colour, 0x123456u);
    // Drawing them now keeps the list; a clear starts it again; a present
    // empties it.
    platform_draw_now();
    EXPECT_EQ(frame_draws().size(), 4u);
    platform_clear();
    EXPECT_EQ(frame_draws().size(), 1u);
    platform_present();
    EXPECT_TRUE(frame_draws().empty());
}

TEST_F(ToolExtras, AnImageHandleNamesTheFileItWasLoadedBy) {
    EXPECT_STREQ(platform_image_file_name(sprite), folder.file("sprite.png").c_str());
    EXPECT_EQ(platform_image_file_name(sprite + 1), nullptr);
    EXPECT_EQ(platform_image_file_name(0), nullptr);
    EXPECT_EQ(platform_image_file_name(-1), nullptr); // a failed load's handle
}

TEST_F(ToolExtras, TheTracerHearsEachStepBeginAndEndUntilItIsTakenAway) {
    write_wav(folder.file("beep.wav"), 0.1);
    marks.clear();
    platform_set_tracer(note_mark);
    platform_load_image(folder.file("sprite.png").c_str());
    platform_load_sound(folder.file("beep.wav").c_str(), 1);
    platform_process_messages();
    platform_present();
    platform_set_tracer(nullptr);
    platform_present();
    platform_load_image(folder.file("sprite.png").c_str());
    std::vector<std::pair<PlatformStep, int>> expected = {
        {StepImageLoad, 1}, {StepImageLoad, 0}, {StepSoundLoad, 1}, {StepSoundLoad, 0},
        {StepMessages, 1},  {StepMessages, 0},  {StepPresent, 1},   {StepPresent, 0},
    };
    EXPECT_EQ(marks, expected);
}

namespace {

constexpr int SAVED = 0, NOT_SAVED = 1, NO_LIMIT = 2;

} // namespace

// A full disk once left a cut picture in place of the old one while the
// editor said "Preview written".
TEST_F(ToolExtras, APictureThatCannotBeWrittenWholeLeavesTheOldOneAndSaysSo) {
    platform_clear();
    platform_draw_image(10, 20, sprite, DRAW_TRANSPARENT);
    const std::string path = folder.file("preview.png");
    ASSERT_EQ(platform_save_frame_png(path.c_str()), 0);
    const std::string before = read_whole(path);
    ASSERT_GT(before.size(), 8u);
    EXPECT_EQ(before.substr(1, 3), "PNG");
    platform_clear();
    platform_draw_image(300, 200, sprite, DRAW_TRANSPARENT);
    ChildRun run = run_in_child(60, [&path] {
        rlimit small = {1024, 1024}; // past 1 KiB a write fails as on a full disk
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) return NO_LIMIT;
        return platform_save_frame_png(path.c_str()) == 0 ? SAVED : NOT_SAVED;
    });
    EXPECT_EQ(run.status, NOT_SAVED) << run.said;
    EXPECT_EQ(read_whole(path), before);
    // No temporary is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path),
                            std::filesystem::directory_iterator()),
              2); // sprite.png and preview.png
}
