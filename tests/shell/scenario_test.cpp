// Whole-game runs: title, ready screen and play driven by scripted input
// through the real frame handler, checked against frame counts worked out by
// hand from the motion rules.
#include "scenario_driver.h"

#include <gtest/gtest.h>

namespace {

// The player starts in a one-cell pocket above a brick, walled in on both
// sides all the way down a shaft to the goal. In a one-cell shaft the walls
// put x back on 100 in every frame, so only the vertical motion counts.
const std::vector<std::string> shaft_stage = {
    "....................", // 0
    "....................", // 1
    "....XSX.............", // 2  start at (5, 2): x 100, y 40
    "....X#X.............", // 3  the brick to break
    "....X.X.............", // 4
    "....X.X.............", // 5
    "....X.X.............", // 6
    "....X.X.............", // 7
    "....X.X.............", // 8
    "....X.X.............", // 9
    "....X.X.............", // 10
    "....X.X.............", // 11
    "....X.X.............", // 12
    "....X.X.............", // 13
    "....X.X.............", // 14
    "....X.X.............", // 15
    "....X.X.............", // 16
    "....X@X.............", // 17 goal: reached once y + 10 >= 340
    "....XXX.............", // 18
    "....................", // 19
};

// Frame 0: Z on the title starts a new game, and the ready screen in the same
// frame starts stage 1, so frame f (f >= 1) runs the f-th play step.
//
// A click breaks the brick in step N; the brick stays solid for that step's
// motion and loses it in that step's refresh. From step N + 1 the player
// falls from y 40: 0.5, 1.0, ... 5.0 pixels in the first ten steps (27.5 in
// all), then 5.5 a step. The centre row is 17 from y 330: after 57 steps the
// fall is 27.5 + 47 * 5.5 = 286 (y 326), after 58 it is 291.5 (y 331.5). So
// the goal is reached in step N + 58.
//
// The click timer starts at 0 with the program and counts play steps, so a
// click is only taken from step 11 on. The stage clock takes its first unit
// in step 101, which the clear bonus shows.
TEST(Scenario, BreakingTheBrickDropsThePlayerOntoTheGoalOnTheExpectedFrame) {
    struct Case {
        int click_frame; // -1: no click
        int clear_frame; // -1: never cleared
        int32_t score;   // after the clear screen's bonus
    } cases[] = {
        {11, 69, 500}, {40, 98, 500}, {50, 108, 490}, {10, -1, 0}, {-1, -1, 0},
    };
    ScenarioFolder folder({stage_from_picture(shaft_stage)});
    for (const Case& c : cases) {
        SCOPED_TRACE("click at frame " + std::to_string(c.click_frame));
        std::vector<ScenarioInput> script = {press_confirm(0)};
        if (c.click_frame >= 0) script.push_back(click_cell(c.click_frame, 5, 3));

        const ScenarioRun run = run_scenario(script, 400, true);

        EXPECT_EQ(run.first_play_frame, 0);
        EXPECT_EQ(run.clear_frame, c.clear_frame);
        EXPECT_EQ(run.miss_frame, -1);
        if (c.clear_frame >= 0) {
            EXPECT_EQ(game.phase, Clear);
            EXPECT_EQ(game.stage, 2); // the clear screen already counts up
            EXPECT_EQ(game.score, c.score);
            EXPECT_EQ(game.player.y, 331.5f);
        } else {
            EXPECT_EQ(run.frames_run, 400);
            EXPECT_EQ(game.phase, Play);
            EXPECT_EQ(game.player.x, 100.0f); // still held in the pocket
            EXPECT_EQ(game.player.y, 40.0f);
            EXPECT_EQ(game.board[5][3].kind, Brick); // a click on frame 10 comes too early
        }
    }
}

// The player walks right along a floor from x 40 (x = 40 + f in frame f),
// into a brick in column 8 that turns it back at x 140 in frame 100. Broken
// in time, the brick lets it walk on to the goal in column 12, whose column
// its centre reaches at x 230, in frame 190. Broken in frame 100 itself, the
// brick is still solid for that step's motion: the player turns back, meets
// the left edge at x 0 in frame 240, is turned there in frame 241 and walks
// 230 pixels again, reaching the goal in frame 471.
// clang-format off
const std::vector<std::string> corridor_stage = {
    "....................", // 0
    "....................", // 1
    "....................", // 2
    "....................", // 3
    "....................", // 4
    "....................", // 5
    "....................", // 6
    "....................", // 7
    "....................", // 8
    "..S.....#...@.......", // 9
    "XXXXXXXXXXXXXXXXXXXX", // 10
    "....................", // 11
    "....................", // 12
    "....................", // 13
    "....................", // 14
    "....................", // 15
    "....................", // 16
    "....................", // 17
    "....................", // 18
    "....................", // 19
};
// clang-format on

TEST(Scenario, ABrickBrokenInTheStepItTurnsThePlayerStillTurnsIt) {
    struct Case {
        int click_frame; // -1: no click
        int clear_frame; // -1: never cleared
        int32_t score;   // bonus: the clock loses a unit every 101 steps
    } cases[] = {
        {20, 190, 490},
        {99, 190, 490},
        {100, 471, 460},
        {-1, -1, 0},
    };
    ScenarioFolder folder({stage_from_picture(corridor_stage)});
    for (const Case& c : cases) {
        SCOPED_TRACE("click at frame " + std::to_string(c.click_frame));
        std::vector<ScenarioInput> script = {press_confirm(0)};
        if (c.click_frame >= 0) script.push_back(click_cell(c.click_frame, 8, 9));

        const ScenarioRun run = run_scenario(script, 600, true);

        EXPECT_EQ(run.clear_frame, c.clear_frame);
        EXPECT_EQ(run.miss_frame, -1);
        if (c.clear_frame >= 0) {
            EXPECT_EQ(game.player.x, 230.0f);
            EXPECT_EQ(game.player.y, 180.0f);
            EXPECT_EQ(game.score, c.score);
        } else {
            EXPECT_EQ(game.phase, Play);
        }
    }
}

TEST(Scenario, StageFromPictureListsTheBoardColumnByColumn) {
    std::vector<std::string> rows(BOARD_SIZE, std::string(BOARD_SIZE, '.'));
    rows[0][1] = 'S'; // column 1, row 0
    rows[2][0] = '@'; // column 0, row 2
    const std::string text = stage_from_picture(rows);
    std::vector<int> codes;
    size_t at = 0;
    while (at < text.size()) {
        size_t used = 0;
        codes.push_back(std::stoi(text.substr(at), &used));
        at += used;
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n')) at++;
    }
    ASSERT_EQ(codes.size(), 400u);
    EXPECT_EQ(codes[2], Goal);   // column 0 comes first, top to bottom
    EXPECT_EQ(codes[20], Start); // then column 1
    EXPECT_EQ(codes[1] + codes[21] + codes[399], 0);
}

} // namespace
