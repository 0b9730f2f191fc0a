#include "content/content.h"
#include "fake_platform.h"
#include "shell/game_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Load {
    const char* file;
    int32_t* handle; // where the result must land
};

std::vector<Load> expected_loads() {
    int32_t* tile = game.tile_images;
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
        {"date\\brock.png", &tile[1]},
        {"date\\brock2.png", &tile[2]},
        {"date\\toge.png", &tile[3]},
        {"date\\st.png", &tile[4]},
        {"date\\gl.png", &tile[5]},
        {"date\\enemy1.png", &tile[6]},
        {"date\\enemy2.png", &tile[7]},
        {"date\\key.png", &tile[8]},
        {"date\\doar.png", &tile[9]},
        {"date\\juel.png", &tile[10]},
        {"date\\jinkou.png", &tile[100]},
        {"date\\bane.png", &tile[11]},
        {"date\\turuhasi.png", &tile[12]},
        {"date\\warpin.png", &tile[15]},
        {"date\\warpout.png", &tile[16]},
        {"date\\brock3.png", &tile[17]},
        {"date\\kinsi.png", &tile[18]},
        {"date\\idou_brock.png", &tile[19]},
        {"date\\idousaki.png", &tile[101]},
        {"date\\kaiten.png", &tile[30]},
        {"date\\orb.png", &tile[22]},
        {"date\\orb2.png", &tile[23]},
        {"date\\ao2.png", &tile[24]},
        {"date\\aka2.png", &tile[25]},
        {"date\\ao.png", &tile[102]},
        {"date\\aka.png", &tile[103]},
        {"date\\orb3.png", &tile[26]},
        {"date\\orb4.png", &tile[27]},
        {"date\\midori2.png", &tile[28]},
        {"date\\kiro2.png", &tile[29]},
        {"date\\midori.png", &tile[104]},
        {"date\\kiro.png", &tile[105]},
    };
}

} // namespace

TEST(Assets, FiftyTwoLoadsInOrderEachIntoItsPlace) {
    game_state_init();
    fake_reset();
    load_assets();
    auto loads = expected_loads();
    const auto& calls = fake.calls;
    ASSERT_EQ(calls.size(), loads.size());
    for (size_t i = 0; i < loads.size(); i++) {
        SCOPED_TRACE(loads[i].file);
        bool sound = i >= 11 && i < 20;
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
