// The colour-switch pairs: the gradual cell pass and the triggers.
#include "play_fixture.h"

namespace {

// Tests the colour-switch functions by calling them directly, without a full play step, so no
// motion, clock or solid refresh runs unless a test asks for it. check_switch_triggers looks at
// the cell under the player's centre and at the trigger timer, flips the state of one pair and
// changes switch cells at once. update_switch_cells then brings the rest of the board into line
// with the two states, a cell per column in each call. Blocks made this way become solid only at
// refresh_solid_flags.
class SwitchTest : public PlayTest {
  protected:
    // The player's centre on cell (col, row).
    void stand_on(int col, int row) {
        // The position is the actor's top left corner, and the centre lies 10 pixels further in.
        // Cell (7, 9) gives (140, 180) with its centre at (150, 190). No floor is needed as
        // nothing moves the player here.
        game.player.x = static_cast<float>(col * 20);
        game.player.y = static_cast<float>(row * 20);
    }
};

TEST_F(SwitchTest, CellsChangeOnePerColumnPerStepFromTheTopDown) {
    put(3, 2, RedGhost);
    put(3, 9, RedGhost);
    put(7, 15, RedGhost);
    game.blue_red_state = 1;

    // Column 3 has two ghosts and changes only the upper one, while column 7 changes its own in
    // the same call, because the limit of one change holds per column and not for the board.
    update_switch_cells();
    EXPECT_EQ(kind_at(3, 2), RedBlock);
    EXPECT_EQ(kind_at(3, 9), RedGhost);
    EXPECT_EQ(kind_at(7, 15), RedBlock); // every column moves in the same step

    update_switch_cells();
    EXPECT_EQ(kind_at(3, 9), RedBlock);
}

TEST_F(SwitchTest, AnyKindToChangeCountsAsTheColumnsFirst) {
    put(4, 4, BlueRedSwitchB);
    put(4, 8, BlueGhost);
    put(4, 12, RedBlock);
    put(4, 1, BlueBlock); // already in line with state 0: passed over
    game.blue_red_state = 0;

    // A cell that already fits the state does not use up the column's change, so row 1 is skipped
    // and row 4 changes. Switches, ghosts and blocks share one queue by row: rows 4, 8 and 12 take
    // one call each.
    update_switch_cells();
    EXPECT_EQ(kind_at(4, 4), BlueRedSwitchA);
    EXPECT_EQ(kind_at(4, 8), BlueGhost);
    update_switch_cells();
    EXPECT_EQ(kind_at(4, 8), BlueBlock);
    EXPECT_EQ(kind_at(4, 12), RedBlock);
    update_switch_cells();
    EXPECT_EQ(kind_at(4, 12), RedGhost);
    EXPECT_EQ(kind_at(4, 1), BlueBlock);
}

struct PassCase {
    const char* name;
    int pair; // 0 blue/red, 1 green/yellow
    int state;
    int32_t from, to;
    // The pass clears the flag itself when a block turns into a ghost, so the cell opens at once.
    // In the other direction it leaves the flag at 0, and the new block stays passable until the
    // refresh.
    int32_t solid_before, solid_after;
};

// State 0 shows blue and green blocks with red and yellow ghosts, and state 1 the reverse. Each
// state steers its own pair only, and a value other than 0 or 1, such as 2, matches no row and
// changes nothing.
TEST_F(SwitchTest, EachStateTurnsItsCellsTowardItsColumnOfTheTable) {
    const PassCase cases[] = {
        {"blue ghost becomes a block, not yet solid", 0, 0, BlueGhost, BlueBlock, 0, 0},
        {"red block becomes a ghost, passable at once", 0, 0, RedBlock, RedGhost, 1, 0},
        {"blue/red switch B shows A", 0, 0, BlueRedSwitchB, BlueRedSwitchA, 0, 0},
        {"red ghost becomes a block", 0, 1, RedGhost, RedBlock, 0, 0},
        {"blue block becomes a ghost", 0, 1, BlueBlock, BlueGhost, 1, 0},
        {"blue/red switch A shows B", 0, 1, BlueRedSwitchA, BlueRedSwitchB, 0, 0},
        {"green ghost becomes a block", 1, 0, GreenGhost, GreenBlock, 0, 0},
        {"yellow block becomes a ghost", 1, 0, YellowBlock, YellowGhost, 1, 0},
        {"green/yellow switch B shows A", 1, 0, GreenYellowSwitchB, GreenYellowSwitchA, 0, 0},
        {"yellow ghost becomes a block", 1, 1, YellowGhost, YellowBlock, 0, 0},
        {"green block becomes a ghost", 1, 1, GreenBlock, GreenGhost, 1, 0},
        {"green/yellow switch A shows B", 1, 1, GreenYellowSwitchA, GreenYellowSwitchB, 0, 0},
        {"a state of 2 changes nothing", 0, 2, RedBlock, RedBlock, 1, 1},
        {"a state of 2 changes nothing", 1, 2, GreenBlock, GreenBlock, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        put(6, 6, c.from);
        // Written after put, so that the pass meets the flag the case asks for.
        board_cell(6, 6)->solid = c.solid_before;
        // The other pair's cells stay as they are under its state 0.
        put(9, 9, c.pair == 0 ? GreenBlock : BlueBlock);
        (c.pair == 0 ? game.blue_red_state : game.green_yellow_state) =
            static_cast<uint8_t>(c.state);
        update_switch_cells();
        EXPECT_EQ(kind_at(6, 6), c.to);
        EXPECT_EQ(solid_at(6, 6), c.solid_after);
        EXPECT_EQ(kind_at(9, 9), c.pair == 0 ? GreenBlock : BlueBlock);
    }
}

TEST_F(SwitchTest, AGhostTurnedIntoABlockBecomesSolidAtTheRefresh) {
    put(2, 2, RedGhost);
    game.blue_red_state = 1;
    update_switch_cells();
    EXPECT_EQ(solid_at(2, 2), 0);
    refresh_solid_flags();
    EXPECT_EQ(solid_at(2, 2), 1);
}

// Unlike the cell pass, this one looks for a single kind and ignores the states. A column's first
// match may lie below other cells, as at (2, 5), and later matches such as (1, 7) keep their kind.
TEST_F(SwitchTest, TheFlipPassChangesTheFirstSwitchOfTheKindInEachColumnOnly) {
    put(1, 3, BlueRedSwitchA);
    put(1, 7, BlueRedSwitchA);
    put(2, 0, BlueRedSwitchB); // not of the kind: passed over
    put(2, 5, BlueRedSwitchA);
    put(5, 5, RedGhost);
    flip_switch_cells(BlueRedSwitchA, BlueRedSwitchB);
    EXPECT_EQ(kind_at(1, 3), BlueRedSwitchB);
    EXPECT_EQ(kind_at(1, 7), BlueRedSwitchA);
    EXPECT_EQ(kind_at(2, 0), BlueRedSwitchB);
    EXPECT_EQ(kind_at(2, 5), BlueRedSwitchB);
    EXPECT_EQ(kind_at(5, 5), RedGhost);
}

struct TriggerCase {
    const char* name;
    int32_t under;
    int timer;
    uint8_t blue_red, green_yellow;           // states before
    uint8_t want_blue_red, want_green_yellow; // states after
    bool fires;
};

// The timer must be above 100, so 101 fires and 100 does not. Firing puts it back to 0. When
// nothing fires the timer is left as it was, since counting it up is not done by this function.
TEST_F(SwitchTest, ASwitchUnderThePlayersCentreFlipsItsPairOnceTheTimerIsAbove100) {
    const TriggerCase cases[] = {
        {"blue/red A", BlueRedSwitchA, 101, 0, 0, 1, 0, true},
        {"blue/red B", BlueRedSwitchB, 101, 1, 1, 0, 1, true},
        {"green/yellow A", GreenYellowSwitchA, 101, 0, 0, 0, 1, true},
        {"green/yellow B", GreenYellowSwitchB, 101, 1, 1, 1, 0, true},
        {"timer at 100", BlueRedSwitchA, 100, 0, 0, 0, 0, false},
        {"a ghost is no switch", BlueGhost, 500, 0, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        put(7, 9, c.under);
        stand_on(7, 9);
        game.blue_red_state = c.blue_red;
        game.green_yellow_state = c.green_yellow;
        game.trigger_timer = c.timer;
        check_switch_triggers();
        EXPECT_EQ(game.blue_red_state, c.want_blue_red);
        EXPECT_EQ(game.green_yellow_state, c.want_green_yellow);
        EXPECT_EQ(game.trigger_timer, c.fires ? 0 : c.timer);
        EXPECT_EQ(times_played(DoorOpenSound), c.fires ? 1 : 0);
        EXPECT_EQ(kind_at(7, 9) != c.under, c.fires); // the flip pass took this one
        EXPECT_EQ(bursts_spawned().size(), c.fires ? 1u : 0u);
        if (c.fires) { EXPECT_EQ(bursts_spawned()[0], (Burst{150, 190, CHIP3})); }
    }
}

TEST_F(SwitchTest, StandingUnderAnotherSwitchChangesTheUpperOneAndTheRestFollowLater) {
    put(7, 2, BlueRedSwitchA);
    put(7, 9, BlueRedSwitchA);
    put(7, 12, BlueGhost);
    stand_on(7, 9);
    game.trigger_timer = 101;
    // The flip pass takes the topmost A of column 7, which is the one in row 2 and not the one the
    // player is on. The state changes all the same, so row 9 is now out of line with it.
    check_switch_triggers();
    EXPECT_EQ(game.blue_red_state, 1);
    EXPECT_EQ(kind_at(7, 2), BlueRedSwitchB);
    EXPECT_EQ(kind_at(7, 9), BlueRedSwitchA);

    // The one under the player follows through the cell pass, without firing again.
    update_switch_cells();
    EXPECT_EQ(kind_at(7, 9), BlueRedSwitchB);
    // The cell under the player is now a B, which would flip the pair back, but the timer was set
    // to 0 by the first firing and keeps it from doing so.
    check_switch_triggers();
    EXPECT_EQ(game.blue_red_state, 1);
    EXPECT_EQ(times_played(DoorOpenSound), 1);
}

TEST_F(SwitchTest, AFiredSwitchKeepsTheLaterTriggersOfTheListFromFiring) {
    // The flip turns the switch under the player into B; with the timer now 0 the
    // B test of the same call cannot flip the pair back.
    put(7, 9, BlueRedSwitchA);
    stand_on(7, 9);
    game.trigger_timer = 500;
    check_switch_triggers();
    EXPECT_EQ(kind_at(7, 9), BlueRedSwitchB);
    EXPECT_EQ(game.blue_red_state, 1);
    EXPECT_EQ(times_played(DoorOpenSound), 1);
}

TEST_F(SwitchTest, AnOffBoardCentreFiresNoSwitch) {
    put(7, 0, BlueRedSwitchA);
    game.player.x = 140;
    // The centre has to be at least 20 pixels above the board. Division cuts toward zero, so a
    // centre at -15 would still count as row 0 and fire the switch, whereas -25 gives row -1.
    game.player.y = -35; // centre at y -25, above row 0
    game.trigger_timer = 101;
    check_switch_triggers();
    EXPECT_EQ(game.blue_red_state, 0);
    EXPECT_EQ(kind_at(7, 0), BlueRedSwitchA);
}

// Both states start at 0, and the pass enforces them whether or not the board has a switch. Each
// cell is in a column of its own, so a single call changes all four.
TEST_F(SwitchTest, ABoardWithoutSwitchesTurnsRedAndYellowBlocksIntoGhosts) {
    put(0, 0, RedBlock);
    put(1, 0, YellowBlock);
    put(2, 0, BlueGhost);
    put(3, 0, GreenGhost);
    update_switch_cells();
    EXPECT_EQ(kind_at(0, 0), RedGhost);
    EXPECT_EQ(kind_at(1, 0), YellowGhost);
    EXPECT_EQ(kind_at(2, 0), BlueBlock);
    EXPECT_EQ(kind_at(3, 0), GreenBlock);
    EXPECT_EQ(game.blue_red_state, 0);
    EXPECT_EQ(game.green_yellow_state, 0);
}

} // namespace
