// A whole stage played through the real frame loop with a scripted click.
#include "play_fixture.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "fake_platform.h"

#include <string>

namespace {

// Start in column 2 of row 9 on a floor in row 10 with a pit in column 8 and
// the goal in column 15 of row 9. Written column by column, as stage files are.
std::string pit_stage() {
    int codes[20][20] = {};
    for (int col = 0; col < 20; col++)
        if (col != 8) codes[col][10] = Brick;
    codes[2][9] = Start;
    codes[15][9] = Goal;
    std::string text;
    for (int col = 0; col < 20; col++) {
        for (int row = 0; row < 20; row++) text += std::to_string(codes[col][row]) + " ";
        text += "\n";
    }
    return text;
}

struct PitRun {
    int clear_frame = -1; // first frame after which the phase was Clear
    int lives_lost_frame = -1;
};

// Plays from the ready screen of stage 1: Z in frame 1, then the left button
// held over the pit cell during frames `click_from`..`click_to` (none when 0).
PitRun play_pit_stage(int click_from, int click_to) {
    FakeFiles folder;
    FakeFiles::write("date/stages/brocks1.txt", pit_stage());
    game_state_init();
    fake_reset();
    fake.recording = false;
    reset_new_game();
    game.phase = Ready;

    PitRun run;
    fake.mouse_x = 170; // column 8, row 10
    fake.mouse_y = 210;
    fake.on_messages = [&](int frames_run) {
        if (game.phase == Clear && run.clear_frame < 0) run.clear_frame = frames_run;
        if (game.lives < 3 && run.lives_lost_frame < 0) run.lives_lost_frame = frames_run;
        const int next = frames_run + 1;
        fake.pad = next == 1 ? PAD_CONFIRM : 0;
        fake.mouse_buttons = click_from > 0 && next >= click_from && next <= click_to ? 1 : 0;
        if (frames_run >= 400) fake.window_closed = true;
    };
    frame_loop();
    return run;
}

TEST(ScenarioTest, APlacedBlockOverThePitBringsThePlayerToTheGoalOnFrame251) {
    // The button is held for 5 frames only: held 11 frames after the placing it
    // would take the block back.
    const PitRun run = play_pit_stage(31, 35);
    // Play starts in frame 2; the player walks from x 40 and its centre enters
    // column 15 at x 290, in the 250th play step.
    EXPECT_EQ(run.clear_frame, 251);
    EXPECT_EQ(run.lives_lost_frame, -1);
    EXPECT_EQ(game.stage, 2);
    EXPECT_EQ(game.block_stock, 3); // reset by the clear screen
    // The clock lost a unit in play steps 101 and 202: 48 left, 10 points each.
    EXPECT_EQ(game.score, 480);
}

TEST(ScenarioTest, WithoutTheClickThePlayerFallsThroughThePit) {
    const PitRun run = play_pit_stage(0, 0);
    EXPECT_EQ(run.clear_frame, -1);
    EXPECT_GT(run.lives_lost_frame, 121); // the trailing foot leaves the floor at x 160
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(game.phase, Ready);
}

} // namespace
