// Editing the board with the left button.
#include "play_fixture.h"

namespace {

// Every test starts from a fresh game with the player at (300, 300), away from most of the clicked
// cells. Tests with a table call SetUp again for each row, so a row cannot inherit the board,
// counters or recorded sounds of the one before.
class BoardClickTest : public PlayTest {
  protected:
    void SetUp() override {
        // The base set-up must run first, since the values below are meant to replace what it
        // leaves in the game.
        PlayTest::SetUp();
        game.click_timer = 15; // a click that edits nothing leaves it here
        game.player = make_actor(300, 300, 1, PLAYER_KIND);
    }
    // Pointer in the middle of cell (col, row).
    void click_cell(int col, int row) { handle_board_click(col * 20 + 10, row * 20 + 10); }
    // Counting over all 20 by 20 cells also catches a change in a cell the test did not think of.
    int count_kind(int32_t kind) {
        int n = 0;
        for (int c = 0; c < 20; c++)
            for (int r = 0; r < 20; r++) n += kind_at(c, r) == kind;
        return n;
    }
};

// One row gives the cell and the supplies before the click and everything expected after it. A
// want_timer of 0 means the click edited the board, 15 that it did nothing.
struct ClickCase {
    const char* name;
    int32_t kind;
    int pickaxes, stock;
    int32_t want_kind;
    int want_pickaxes, want_stock, want_timer;
    int32_t want_sound;     // 0: none
    std::string want_burst; // sprite of the burst at the pointer, empty: none
};

TEST_F(BoardClickTest, WhatAClickDoesDependsOnTheCellUnderThePointer) {
    // A hard brick costs a pickaxe, while a plain brick is free even if there are some. Taking
    // back a placed block raises the stock from 1 to 2, and placing one lowers it from 3 to 2. The
    // rows from the wall on carry both supplies, so a refusal there is due to the kind of cell.
    const ClickCase cases[] = {
        {"hard brick with a pickaxe", HardBrick, 1, 0, Empty, 0, 0, 0, BreakSound, CHIP5},
        {"hard brick without one", HardBrick, 0, 0, HardBrick, 0, 0, 15, 0, ""},
        {"brick, free of charge", Brick, 0, 0, Empty, 0, 0, 0, BreakSound, CHIP1},
        {"brick keeps the pickaxes", Brick, 2, 0, Empty, 2, 0, 0, BreakSound, CHIP1},
        {"placed block taken back", PlacedBlock, 0, 1, Empty, 0, 2, 0, RemoveSound, ""},
        {"empty cell with stock", Empty, 0, 3, PlacedBlock, 0, 2, 0, PlaceSound, ""},
        {"empty cell without stock", Empty, 0, 0, Empty, 0, 0, 15, 0, ""},
        {"wall", Wall, 1, 1, Wall, 1, 1, 15, 0, ""},
        {"spike", Spike, 1, 1, Spike, 1, 1, 15, 0, ""},
        {"key", Key, 1, 1, Key, 1, 1, 15, 0, ""},
        {"goal", Goal, 1, 1, Goal, 1, 1, 15, 0, ""},
        {"blue block", BlueBlock, 1, 1, BlueBlock, 1, 1, 15, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        put(4, 7, c.kind);
        game.pickaxes = c.pickaxes;
        game.block_stock = c.stock;
        click_cell(4, 7);
        EXPECT_EQ(kind_at(4, 7), c.want_kind);
        EXPECT_EQ(game.pickaxes, c.want_pickaxes);
        EXPECT_EQ(game.block_stock, c.want_stock);
        EXPECT_EQ(game.click_timer, c.want_timer);
        if (c.want_sound)
            EXPECT_EQ(sounds_played(), std::vector<int32_t>{c.want_sound});
        else
            EXPECT_TRUE(sounds_played().empty());
        // The burst appears at the pointer itself: cell (4, 7) clicked in its middle gives 4 * 20
        // + 10 = 90 and 7 * 20 + 10 = 150.
        if (c.want_burst.empty())
            EXPECT_TRUE(bursts_spawned().empty());
        else
            EXPECT_EQ(bursts_spawned(), (std::vector<Burst>{{90, 150, c.want_burst}}));
    }
}

// Kind and solid flag are stored separately, and a click writes only the kind. Right after it a
// broken brick is still solid and a placed block is not, so code that runs between the click and
// the next refresh of the flags must not derive one from the other.
TEST_F(BoardClickTest, ACellChangedByAClickKeepsItsSolidFlagForNow) {
    put(4, 7, Brick);
    put(5, 7, Empty);
    game.block_stock = 1;
    click_cell(4, 7);
    click_cell(5, 7);
    EXPECT_EQ(kind_at(4, 7), Empty);
    EXPECT_EQ(solid_at(4, 7), 1);
    EXPECT_EQ(kind_at(5, 7), PlacedBlock);
    EXPECT_EQ(solid_at(5, 7), 0);
}

struct PointerCase {
    const char* name;
    int mx, my;
    bool places;
};

// Placing is refused where 100 < x < 120 and 340 < y < 360. The edges themselves are free, so 100
// and 120 place a block while 101 and 119 do not.
TEST_F(BoardClickTest, ThePlayersBoxIsStrictAndAlways20By20) {
    // Player at (100, 340); its own width is 10, the click box stays 20.
    const PointerCase cases[] = {
        {"on the left edge", 100, 350, true},
        {"one pixel inside the left edge", 101, 350, false},
        {"one pixel inside the right edge", 119, 350, false},
        {"on the right edge", 120, 350, true},
        {"on the top edge", 110, 340, true},
        {"one pixel inside the bottom edge", 110, 359, false},
        {"on the bottom edge", 110, 360, true},
        {"beyond its own width, inside the 20 box", 115, 350, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        game.player = make_actor(100, 340, 1, PLAYER_KIND);
        // The narrower width would free x = 115 if the check used it; the last row shows that it
        // does not.
        game.player.width = 10;
        game.block_stock = 1;
        handle_board_click(c.mx, c.my);
        // The cell follows from the pointer by whole division, so the right edge at 120 falls in
        // column 6 and the bottom edge at 360 in row 18, both next to the player's cell (5, 17).
        EXPECT_EQ(kind_at(c.mx / 20, c.my / 20), c.places ? PlacedBlock : Empty);
        EXPECT_EQ(game.block_stock, c.places ? 0 : 1);
    }
}

struct EnemyCase {
    const char* name;
    int kind, alive;
    int mx;
    bool places;
};

// A slot blocks placing only if it is alive and its kind is not 0. Each half is tested alone: kind
// 2 with alive 0, and kind 0 with alive 1. As with the player, the edge at 200 is still free.
TEST_F(BoardClickTest, PlacingIsRefusedInsideALivingEnemysBox) {
    // Enemy box from (200, 200) to (220, 220); the pointer in row 10.
    const EnemyCase cases[] = {
        {"inside a living enemy", 1, 1, 210, false},
        {"on its left edge", 1, 1, 200, true},
        {"inside a freed slot's stale position", 2, 0, 210, true},
        {"inside a slot of kind 0", 0, 1, 210, true},
        {"inside a kind 3 enemy", 3, 1, 219, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Slot 150 lies deep in the array, so a search that stopped after the first slots would
        // miss this enemy.
        game.enemies[150] = make_actor(200, 200, 1, c.kind);
        game.enemies[150].alive = c.alive;
        game.block_stock = 1;
        handle_board_click(c.mx, 210);
        EXPECT_EQ(kind_at(c.mx / 20, 10), c.places ? PlacedBlock : Empty);
        // A refused block leaves the timer at 15, and the stock is not charged.
        EXPECT_EQ(game.click_timer, c.places ? 0 : 15);
        EXPECT_EQ(game.block_stock, c.places ? 0 : 1);
    }
}

// The check looks at where the pointer is and not at which cells an actor overlaps. At x = 125 the
// pointer is outside the player's 20 pixel click box, although the player reaches into column 6.
TEST_F(BoardClickTest, ABlockMayBePlacedInACellAnActorPartlyCovers) {
    game.player = make_actor(100, 340, 1, PLAYER_KIND);
    game.block_stock = 1;
    handle_board_click(125, 350); // column 6: the player covers x 120..121 of it
    EXPECT_EQ(kind_at(6, 17), PlacedBlock);
}

// ---- stop and go ----

struct StopGoCase {
    // In each row vx is the current speed and saved_vx the one a restart brings back.
    const char* name;
    float vx, saved_vx;
    int charge;
    float want_vx, want_saved_vx;
    int want_charge;
};

// Stopping copies vx to saved_vx and then clears vx, so the old saved 1 of the second row becomes
// -1. Restarting copies saved_vx back and leaves it as it was. Both use up the whole charge of 20;
// at 19 nothing changes.
TEST_F(BoardClickTest, AClickOnThePlayerStopsOrRestartsItWithAFullCharge) {
    const StopGoCase cases[] = {
        {"walking right, full charge: stops", 1, 0, 20, 0, 1, 0},
        {"walking left, full charge: stops", -1, 1, 20, 0, -1, 0},
        {"standing, full charge: walks on as before", 0, -1, 20, -1, -1, 0},
        {"walking, charge 19: nothing", 1, 0, 19, 1, 0, 19},
        {"standing, charge 19: nothing", 0, -1, 19, 0, -1, 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        game.player = make_actor(100, 340, c.vx, PLAYER_KIND);
        game.player.saved_vx = c.saved_vx;
        game.player.flip_charge = c.charge;
        // With a block in stock and an empty cell under the pointer, a click that fell through to
        // placing would be noticed.
        game.block_stock = 1;
        handle_board_click(110, 350);
        EXPECT_FLOAT_EQ(game.player.vx, c.want_vx);
        EXPECT_FLOAT_EQ(game.player.saved_vx, c.want_saved_vx);
        EXPECT_EQ(game.player.flip_charge, c.want_charge);
        EXPECT_EQ(game.click_timer, 15); // never reset by this rule
        EXPECT_EQ(kind_at(5, 17), Empty);
        EXPECT_EQ(game.block_stock, 1);
    }
}

// The click on the player does not reset the click timer, so the held button clicks again in each
// step. The first step spends the charge, and the click of step n then finds n - 1: 19 in step 20,
// which is too little, and 20 in step 21.
TEST_F(BoardClickTest, HoldingTheButtonOnAStoppedPlayerRestartsItOnceTheChargeIsFullAgain) {
    put_row(18, Brick);
    game.player = make_actor(100, 340, 1, PLAYER_KIND);
    game.player.flip_charge = 20;
    // One step raises this to a value at which a held button clicks, so the player stops in the
    // very first step.
    game.click_timer = 11;
    fake.mouse_x = 110;
    fake.mouse_y = 350;
    fake.mouse_buttons = 1;
    play_step();
    EXPECT_FLOAT_EQ(game.player.vx, 0);
    // The position is still 100 after the stopping step and already 101 after the restarting one,
    // so the click has to be handled before the player moves within a step.
    EXPECT_FLOAT_EQ(game.player.x, 100);
    for (int step = 2; step <= 20; step++) {
        play_step();
        ASSERT_FLOAT_EQ(game.player.vx, 0) << "step " << step;
    }
    EXPECT_FLOAT_EQ(game.player.x, 100);
    play_step();
    EXPECT_FLOAT_EQ(game.player.vx, 1);
    EXPECT_FLOAT_EQ(game.player.x, 101);
    EXPECT_EQ(kind_at(5, 17), Empty); // no block was ever placed under the pointer
}

// ---- held button ----

TEST_F(BoardClickTest, AHeldButtonBreaksOneBrickEvery11Steps) {
    put_row(5, Brick);
    put_row(18, Brick);
    game.player = make_actor(300, 340, 0, PLAYER_KIND);
    game.click_timer = 0;
    fake.mouse_buttons = 1;
    std::vector<int> breaking_steps;
    for (int step = 1; step <= 40; step++) {
        // The pointer moves one column per step because a broken cell is empty and would give no
        // second break. The breaks fall on columns 11, 2 and 13, which all still hold their
        // bricks.
        fake.mouse_x = (step % 20) * 20 + 5; // sweeping along the row
        fake.mouse_y = 105;
        const int before = count_kind(Brick);
        play_step();
        if (count_kind(Brick) < before) breaking_steps.push_back(step);
    }
    // The timer counts from 0 to 11, the click breaks a brick and sets it back to 0. The next
    // break after step 33 would be step 44, beyond the loop.
    EXPECT_EQ(breaking_steps, (std::vector<int>{11, 22, 33}));
}

TEST_F(BoardClickTest, AHeldButtonOverAnEmptyCellWithoutStockTriesAgainEveryStep) {
    put_row(18, Brick);
    game.player = make_actor(300, 340, 0, PLAYER_KIND);
    // The first step makes this 11, the value at which a held button clicks.
    game.click_timer = 10;
    fake.mouse_x = 50;
    fake.mouse_y = 50;
    fake.mouse_buttons = 1;
    play_step();
    // A click that achieved nothing leaves the timer running. If it were reset, the block below
    // would have to wait another 11 steps.
    EXPECT_EQ(game.click_timer, 11);
    game.block_stock = 1; // the next step's click succeeds at once
    play_step();
    EXPECT_EQ(kind_at(2, 2), PlacedBlock);
    EXPECT_EQ(game.click_timer, 0);
}

// ---- movable blocks ----

TEST_F(BoardClickTest, SelectingAMovableBlockMarksItsEmptyNeighbours) {
    // The brick above the block leaves three free neighbours. Only empty ones are marked, so the
    // brick survives; selecting resets the click timer like an edit but makes no sound.
    put(5, 5, MovableBlock);
    put(5, 4, Brick);
    click_cell(5, 5);
    EXPECT_EQ(kind_at(6, 5), MoveTarget);
    EXPECT_EQ(kind_at(4, 5), MoveTarget);
    EXPECT_EQ(kind_at(5, 6), MoveTarget);
    EXPECT_EQ(kind_at(5, 4), Brick);
    EXPECT_EQ(count_kind(MoveTarget), 3);
    EXPECT_EQ(game.selected_col, 5);
    EXPECT_EQ(game.selected_row, 5);
    EXPECT_EQ(game.click_timer, 0);
    EXPECT_TRUE(sounds_played().empty());
}

// A corner has two neighbours on the board and an edge cell three. The count covers the whole
// board, so a neighbour at column -1 or 20 that ended up in another row would be seen.
TEST_F(BoardClickTest, NeighboursOffTheBoardAreNeverMarked) {
    struct Case {
        int col, row;
        int marks;
    } cases[] = {{0, 19, 2}, {19, 0, 2}, {0, 10, 3}, {10, 19, 3}, {19, 19, 2}, {0, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
        SetUp();
        put(c.col, c.row, MovableBlock);
        click_cell(c.col, c.row);
        EXPECT_EQ(count_kind(MoveTarget), c.marks);
        EXPECT_EQ(count_kind(MovableBlock), 1);
    }
}

// There is one selection at a time: choosing the block at (12, 12) takes away the marks around (5,
// 5) before setting its own, which leaves four marks and not eight.
TEST_F(BoardClickTest, ASecondSelectionMovesTheMarksAndAMarkClickMovesTheBlock) {
    put(5, 5, MovableBlock);
    put(12, 12, MovableBlock);
    click_cell(5, 5);
    click_cell(12, 12);
    EXPECT_EQ(kind_at(6, 5), Empty);
    EXPECT_EQ(kind_at(13, 12), MoveTarget);
    EXPECT_EQ(count_kind(MoveTarget), 4);

    // The selection has already set the timer to 0, so it is raised again to show that the move
    // resets it too.
    game.click_timer = 15;
    game.block_stock = 1;
    click_cell(12, 11); // a mark is not Empty: the block moves, nothing is placed
    EXPECT_EQ(kind_at(12, 11), MovableBlock);
    EXPECT_EQ(kind_at(12, 12), Empty);
    EXPECT_EQ(kind_at(5, 5), MovableBlock);
    EXPECT_EQ(count_kind(MoveTarget), 0);
    // No selection is stored as (0, 0), which is also a real cell. The position alone therefore
    // cannot tell whether a block is selected.
    EXPECT_EQ(game.selected_col, 0);
    EXPECT_EQ(game.selected_row, 0);
    EXPECT_EQ(game.click_timer, 0);
    EXPECT_EQ(game.block_stock, 1);
}

// Breaking a brick elsewhere goes through the same click handler but leaves the marks and the
// selection alone.
TEST_F(BoardClickTest, ClicksOnOtherCellsLeaveTheMarksInPlace) {
    put(5, 5, MovableBlock);
    put(9, 9, Brick);
    click_cell(5, 5);
    click_cell(9, 9);
    EXPECT_EQ(count_kind(MoveTarget), 4);
    EXPECT_EQ(game.selected_col, 5);
}

// A turn takes (col, row) to (19 - row, col): the block goes from (5, 5) to (14, 5) and its
// right-hand mark from (6, 5) to (14, 6). The selection must turn along, or the move would take
// its block from (5, 5), where the brick now stands.
TEST_F(BoardClickTest, AfterARotationAMarkStillMovesTheSelectedBlock) {
    put(5, 5, MovableBlock);
    put(5, 14, Brick); // turns into (5, 5)
    click_cell(5, 5);
    rotate_board();
    EXPECT_EQ(game.selected_col, 14);
    EXPECT_EQ(game.selected_row, 5);
    EXPECT_EQ(kind_at(14, 5), MovableBlock);
    EXPECT_EQ(kind_at(14, 6), MoveTarget); // the mark right of it, now below it
    click_cell(14, 6);
    EXPECT_EQ(kind_at(14, 6), MovableBlock);
    EXPECT_EQ(kind_at(14, 5), Empty);
    EXPECT_EQ(kind_at(5, 5), Brick); // the brick turned into the old place stays
    EXPECT_EQ(count_kind(MovableBlock), 1);
    EXPECT_EQ(count_kind(MoveTarget), 0);
}

// Four turns bring a cell home, for example (7, 0), (19, 7), (12, 19), (0, 12) and (7, 0) again.
// Checking after each turn as well catches a selection that goes round the wrong way and still
// ends in the right place.
TEST_F(BoardClickTest, TheSelectionTurnsWithTheBoardLikeItsCell) {
    // Each corner, an edge cell and an inner cell, turned one to four times.
    const int starts[][2] = {{0, 0}, {19, 0}, {19, 19}, {0, 19}, {7, 0}, {3, 12}};
    for (const auto& s : starts) {
        SCOPED_TRACE(testing::Message() << s[0] << "," << s[1]);
        SetUp();
        put(s[0], s[1], MovableBlock);
        click_cell(s[0], s[1]);
        for (int turn = 1; turn <= 4; turn++) {
            rotate_board();
            // There is a single movable block on the board, so finding one at the selected cell
            // means the selection has followed exactly that block.
            ASSERT_EQ(kind_at(game.selected_col, game.selected_row), MovableBlock) << turn;
        }
        EXPECT_EQ(game.selected_col, s[0]);
        EXPECT_EQ(game.selected_row, s[1]);
    }
}

// A mark whose remembered cell holds no movable block only clears the marks
// and the selection: no cell but the marks changes, whatever stands there.
TEST_F(BoardClickTest, AMarkWithoutASelectedBlockOnlyTakesTheMarksAway) {
    // A movable block is left out of this list because one at the remembered cell would rightly be
    // moved.
    const int32_t remembered[] = {Empty, Brick, Wall, Key, Goal, Start, PlacedBlock, MoveTarget};
    for (int32_t kind : remembered) {
        SCOPED_TRACE(kind);
        SetUp();
        put(0, 0, kind); // the selection of a fresh game, and after every move
        put(9, 9, MoveTarget);
        put(15, 3, MoveTarget);
        // This block is not the selected one, so it must stay where it is and not be taken as a
        // substitute.
        put(4, 4, MovableBlock);
        game.block_stock = 2;
        game.click_timer = 15;
        click_cell(9, 9);
        // A mark at the remembered cell goes with all the other marks; other kinds stay as they
        // are.
        EXPECT_EQ(kind_at(0, 0), kind == MoveTarget ? Empty : kind);
        EXPECT_EQ(kind_at(9, 9), Empty);
        EXPECT_EQ(kind_at(15, 3), Empty);
        EXPECT_EQ(kind_at(4, 4), MovableBlock);
        EXPECT_EQ(count_kind(MovableBlock), 1);
        EXPECT_EQ(game.selected_col, 0);
        EXPECT_EQ(game.selected_row, 0);
        EXPECT_EQ(game.click_timer, 0);
        EXPECT_EQ(game.block_stock, 2);
        EXPECT_TRUE(sounds_played().empty());
    }

    // A selection left elsewhere is cleared too.
    SetUp();
    put(6, 2, Brick);
    put(7, 2, MoveTarget);
    // The selection is written directly because clicking a brick would break it and select
    // nothing. It differs from (0, 0), so the reset at the end can be seen.
    game.selected_col = 6;
    game.selected_row = 2;
    click_cell(7, 2);
    EXPECT_EQ(kind_at(6, 2), Brick);
    EXPECT_EQ(kind_at(7, 2), Empty);
    EXPECT_EQ(game.selected_col, 0);
    EXPECT_EQ(game.selected_row, 0);
}

} // namespace
