/*
 * Checks the shared global game after game_state_init, and the lookups that turn points, indices,
 * codes and pixels into cells or yes/no answers. Board lookups give a null pointer outside the 20
 * by 20 cells.
 */
#include "core/game_state.h"

#include <gtest/gtest.h>

TEST(GameState, StartsAllZeroExceptTheClearBonus) {
    // Non-zero values are set first, so the test fails if init leaves old state behind.
    game.lives = 7;
    game.phase = GameOver;
    game_state_init();
    EXPECT_EQ(game.lives, 0);
    EXPECT_EQ(game.phase, Title);
    EXPECT_EQ(game.clear_bonus_pending, 1);
    EXPECT_EQ(game.glow_angle, 0.0f);
}

// Cells are 20 units wide, so 19.9 gives column 0 and 20 gives column 1. Truncation also puts
// -19.9 in column 0, while -20 gives -1 and no cell. The 1e30 cases exceed int, where a plain
// conversion is undefined.
TEST(GameState, CellOfAPointTruncatesTowardZeroAndStopsAtTheBoard) {
    game_state_init();
    struct Case {
        double x, y;
        int col, row; // -1: no cell
    } cases[] = {
        {0, 0, 0, 0},        {19.9, 19.9, 0, 0},     {20, 0, 1, 0},      {-19.9, -0.5, 0, 0},
        {-20, 5, -1, -1},    {399.9, 399.9, 19, 19}, {400, 10, -1, -1},  {10, 400, -1, -1},
        {10, -20.5, -1, -1}, {1e30, 5, -1, -1},      {5, -1e30, -1, -1},
    };
    for (const auto& c : cases) {
        Cell* cell = board_cell_at(c.x, c.y);
        if (c.col < 0) {
            EXPECT_EQ(cell, nullptr) << c.x << "," << c.y;
        } else {
            EXPECT_EQ(cell, &game.board[c.col][c.row]) << c.x << "," << c.y;
        }
    }
    EXPECT_EQ(board_cell(-1, 0), nullptr);
    EXPECT_EQ(board_cell(0, 20), nullptr);
    EXPECT_EQ(board_cell(19, 19), &game.board[19][19]);
}

TEST(GameState, CellKindTableHasExactlyTheGameCodes) {
    int count = 0;
    // Counting over the whole range catches a stray or missing code that the single checks below
    // would not.
    for (int code = -5; code < 200; code++) count += is_cell_kind(code);
    EXPECT_EQ(count, 31 + 6);
    EXPECT_FALSE(is_cell_kind(31));
    EXPECT_FALSE(is_cell_kind(99));
    EXPECT_TRUE(is_cell_kind(105));
    EXPECT_FALSE(is_cell_kind(106));
}

// Both axes accept 0 to 399. Unlike board_cell_at, nothing below zero is accepted.
TEST(GameState, APixelIsOnTheBoardFromItsFirstToItsLastPixel) {
    const struct {
        int32_t x, y;
        bool on;
    } cases[] = {
        {0, 0, true},      {399, 399, true},      {400, 0, false},
        {0, 400, false},   {-1, 10, false},       {10, -1, false},
        {599, 399, false}, {INT32_MIN, 0, false}, {0, INT32_MAX, false},
    };
    for (const auto& c : cases) EXPECT_EQ(pixel_on_board(c.x, c.y), c.on) << c.x << "," << c.y;
}
