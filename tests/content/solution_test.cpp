// The one way a solution is played: what the inputs hold in each frame, the
// pointer the game sees for it, and how a play frame ended.
#include "content/solution.h"

#include "core/game_state.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

StageInput click(int frame, int hold, int col, int row) {
    // Fields go in the order kind, frame, hold, column, row. The two helpers below pass 0, 0
    // because their inputs name no cell.
    return {StageInput::Click, frame, hold, col, row};
}
StageInput on_player(int frame, int hold) {
    return {StageInput::OnPlayer, frame, hold, 0, 0};
}
StageInput right(int frame, int hold) {
    return {StageInput::Right, frame, hold, 0, 0};
}

TEST(SolutionInput, EachFrameHoldsTheInputsWhoseRunItIsIn) {
    // An input is held from its frame for `hold` frames, the end excluded: the click covers 10 to
    // 12, the right button 11 to 15 and the player click 20 to 21.
    const std::vector<StageInput> inputs = {click(10, 3, 4, 5), right(11, 5), on_player(20, 2)};
    // `shift` moves every run by that many frames. With shift 3 the click covers 13 to 15 and the
    // right button 14 to 18, so frame 15 holds both; with shift 5 they start at 15 and 16, so
    // frame 15 holds only the click. The column and row are 0 unless a cell click is held.
    const struct {
        int frame, shift;
        bool left, right, on_player;
        int col, row;
    } cases[] = {
        {9, 0, false, false, false, 0, 0},  {10, 0, true, false, false, 4, 5},
        {12, 0, true, true, false, 4, 5},   {13, 0, false, true, false, 0, 0},
        {16, 0, false, false, false, 0, 0}, {21, 0, true, false, true, 0, 0},
        {22, 0, false, false, false, 0, 0}, {7, -3, true, false, false, 4, 5},
        {15, 5, true, false, false, 4, 5},  {15, 3, true, true, false, 4, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame) + " shift " + std::to_string(c.shift));
        PlayInput in = solution_input_at(inputs, c.frame, c.shift);
        EXPECT_EQ(in.left, c.left);
        EXPECT_EQ(in.right, c.right);
        EXPECT_EQ(in.on_player, c.on_player);
        EXPECT_EQ(in.col, c.col);
        EXPECT_EQ(in.row, c.row);
    }
}

// Moved before frame 0, inputs start at 0; two left inputs held at once then
// leave the pointer where the later one puts it.
TEST(SolutionInput, AShiftBeforeTheFirstFrameStartsAtItAndTheLaterInputPoints) {
    // Shifted by -10 the starts would be -8 and -5. Both become 0 with the hold of 4 kept whole,
    // so the two clicks cover frames 0 to 3 together and frame 4 is free. Without that limit both
    // runs would be over before frame 0.
    const std::vector<StageInput> inputs = {click(2, 4, 1, 1), click(5, 4, 8, 9)};
    PlayInput in = solution_input_at(inputs, 0, -10);
    EXPECT_TRUE(in.left);
    EXPECT_EQ(in.col, 8);
    EXPECT_EQ(in.row, 9);
    EXPECT_FALSE(solution_input_at(inputs, 4, -10).left);
}

TEST(SolutionInput, TheGameSeesTheCellsCentreTheWalkersCentreOrThePanel) {
    game_state_init();
    // The fractions show how the position turns into pixels: half a cell, 10, is added and the
    // rest dropped, so 100.75 gives 110 and not 111, and 60.25 gives 70.
    game.player.x = 100.75f;
    game.player.y = 60.25f;
    PlayInput none, cell, walker, flip;
    cell.left = true;
    cell.col = 3;
    cell.row = 17;
    walker.left = walker.on_player = true;
    flip.right = true;
    // A cell's centre is 20 times its index plus 10: column 3 gives 70 and row 17 gives 350. With
    // no left input the pointer rests to the right of the board, over no cell, and a right click
    // leaves it there.
    const struct {
        PlayInput input;
        int32_t x, y, buttons;
    } cases[] = {
        {none, BOARD_PIXELS + 199, BOARD_PIXELS - 1, 0},
        {cell, 70, 350, MOUSE_LEFT},
        {walker, 110, 70, MOUSE_LEFT},
        {flip, BOARD_PIXELS + 199, BOARD_PIXELS - 1, MOUSE_RIGHT},
    };
    for (const auto& c : cases) {
        int32_t x, y, buttons;
        play_input_pointer(c.input, &x, &y, &buttons);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(buttons, c.buttons);
    }
}

TEST(SolutionLines, OnlyAnInputWordAndASpaceStartAnInputLine) {
    // The space is part of the match: a tab after the word, a longer word such as `clicks` or the
    // bare word does not count. The word must also open the line, so `name: click` is no input.
    const struct {
        const char* line;
        bool input;
    } cases[] = {
        {"click 30 9 10", true}, {"player 4", true},  {"right 5 hold 2", true},
        {"clicks 3", false},     {"right\t5", false}, {"; click 3 1 1", false},
        {"name: click", false},  {"click", false},    {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(starts_with_input_verb(c.line), c.input) << c.line;
}

TEST(PlayFrame, TheGoalWithoutADeathClearsADeathOrAnotherScreenMisses) {
    // A death outranks the goal, so Clear with `dead` set is a miss. Any phase other than Play or
    // Clear is a miss even without a death.
    const struct {
        GamePhase phase;
        uint8_t dead;
        PlayResult result;
    } cases[] = {
        {Play, 0, PlayResult::Playing}, {Clear, 0, PlayResult::Cleared},
        {Clear, 1, PlayResult::Missed}, {Play, 1, PlayResult::Missed},
        {Ready, 0, PlayResult::Missed}, {GameOver, 0, PlayResult::Missed},
    };
    for (const auto& c : cases) {
        game_state_init();
        game.phase = c.phase;
        game.dead = c.dead;
        // `dead` is a uint8_t, which a stream would print as a raw character, hence the cast.
        EXPECT_EQ(play_frame_result(), c.result) << c.phase << " dead " << int(c.dead);
    }
}

} // namespace
