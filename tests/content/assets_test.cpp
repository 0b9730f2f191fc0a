#include "content/content.h"
#include "core/game_state.h"
#include "fake_platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Load {
    const char* file;
    int32_t* handle; // where the result must land
};

// The screen images and the sounds, in the order they load; the cell images
// follow them.
std::vector<Load> screen_and_sound_loads() {
    return {
        {"date\\title.png", &game.img_title},
        {"date\\stat.png", &game.img_status_panel},
        {"date\\back.png", &game.img_back},
        {"date\\over.png", &game.img_game_over},
        {"date\\meta1.png", &game.img_life},
        {"date\\key.png", &game.img_key},
        {"date\\jinkou.png", &game.img_block_icon},
        {"date\\jinkou2.png", &game.img_glow},
        {"date\\haikei.png", &game.img_background1},
        {"date\\haikei2.png", &game.img_background2},
        {"date\\yajirusi.png", &game.img_cursor},
        {"date\\wav\\doar.wav", &game.snd_door_open},
        {"date\\wav\\door.wav", &game.snd_goal},
        {"date\\wav\\get.wav", &game.snd_get},
        {"date\\wav\\dmage.wav", &game.snd_damage},
        {"date\\wav\\brock.wav", &game.snd_break},
        {"date\\wav\\brock_oku.wav", &game.snd_place},
        {"date\\wav\\brock_kesu.wav", &game.snd_remove},
        {"date\\wav\\up.wav", &game.snd_flip},
        {"date\\wav\\warp.wav", &game.snd_warp},
    };
}

} // namespace

// Cell kinds that never show on the board with a picture of their own: the
// spawns that become enemies without one, and free space.
bool has_no_picture(int32_t kind) {
    return kind == Empty || kind == Enemy1CeilingSpawn || kind == Enemy2CeilingSpawn ||
           kind == Enemy3Spawn || kind == Enemy3CeilingSpawn;
}

TEST(Assets, ScreenImagesAndSoundsLoadInOrderEachIntoItsPlace) {
    game_state_init();
    fake_reset();
    load_assets();
    auto loads = screen_and_sound_loads();
    const auto& calls = fake.calls;
    ASSERT_GE(calls.size(), loads.size());
    for (size_t i = 0; i < loads.size(); i++) {
        SCOPED_TRACE(loads[i].file);
        bool sound = i >= 11;
        EXPECT_EQ(calls[i].op, sound ? FakeOp::LoadSound : FakeOp::LoadImage);
        EXPECT_EQ(calls[i].text, loads[i].file);
        if (sound) {
            EXPECT_EQ(calls[i].x, 3); // three playback buffers
        }
        // The double hands out one handle per file name, so a swapped pair of
        // places shows up as a wrong handle.
        EXPECT_EQ(*loads[i].handle, calls[i].handle);
    }
}

TEST(Assets, ThenEveryCellKindWithAPictureLoadsOneIntoItsOwnSlot) {
    game_state_init();
    fake_reset();
    load_assets();
    const auto& calls = fake.calls;
    const size_t first_cell_load = screen_and_sound_loads().size();
    std::vector<int32_t> kinds_with_pictures;
    for (int32_t code = 0; code < TILE_IMAGE_COUNT; code++)
        if (is_cell_kind(code) && !has_no_picture(code)) kinds_with_pictures.push_back(code);
    ASSERT_EQ(calls.size(), first_cell_load + kinds_with_pictures.size());

    // Each cell load fills exactly one slot, and no two slots share a file.
    std::vector<std::string> files_of_slots(TILE_IMAGE_COUNT);
    for (size_t i = first_cell_load; i < calls.size(); i++) {
        SCOPED_TRACE(calls[i].text);
        EXPECT_EQ(calls[i].op, FakeOp::LoadImage);
        int slots = 0;
        for (int32_t code = 0; code < TILE_IMAGE_COUNT; code++) {
            if (game.tile_images[code] != calls[i].handle) continue;
            slots++;
            files_of_slots[code] = calls[i].text;
        }
        EXPECT_EQ(slots, 1);
    }
    for (int32_t code : kinds_with_pictures) EXPECT_FALSE(files_of_slots[code].empty()) << code;
}

TEST(Assets, SlotsWithoutAFileKeepZeroAndFailedLoadsKeepMinusOne) {
    game_state_init();
    fake_reset();
    fake.missing_files = {"date\\brock.png", "date\\wav\\brock.wav"};
    load_assets();
    EXPECT_EQ(game.tile_images[Brick], -1);
    EXPECT_EQ(game.snd_break, -1);
    EXPECT_GT(game.snd_place, 0);
    for (int code : {0, 13, 14, 20, 21, 31, 50, 99}) EXPECT_EQ(game.tile_images[code], 0) << code;
}
