// What the layer tells the benchmarks: the draws of the frame being made, as
// the game asked for them, the file an image came from, and the tracer's
// marks around loads, message handling and presents.
#include "sdl_fixtures.h"

#include <utility>
#include <vector>

namespace {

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
