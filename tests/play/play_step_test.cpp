// The order of one play step: retry, clicks, clock, motion, deaths, cell rules.
#include "play_fixture.h"

#include <cstdint>

namespace {

// Drives whole play steps through play_step and checks which part of a step sees the results of
// which other part. Each test sets up the shared game state and the fake mouse or pad, runs one or
// more steps, then reads back the state, the sounds and the bursts. The input is applied first,
// then motion, then enemy contact and the rule of the cell under the player's centre, with the
// solid flags refreshed after the motion. Tests with a table of cases call SetUp again in each
// round, so that lives, timers and recorded sounds start afresh.
class PlayStepTest : public PlayTest {
  protected:
    // The player standing still with its centre in cell (col, row), on a brick.
    void stand_still(int col, int row) {
        // Without the brick one row below, gravity would carry the player out of the cell during
        // tests that run many steps.
        put(col, row + 1, Brick);
        game.player =
            make_actor(static_cast<float>(col * 20), static_cast<float>(row * 20), 0, PLAYER_KIND);
    }
    void steps(int n) {
        for (int i = 0; i < n; i++) play_step();
    }
};

// ---- retry key and the death wait ----

TEST_F(PlayStepTest, TheRetryKeyCostsALifeWhileAliveAndNothingWhileDead) {
    // A living player loses one of three lives and dies in the same step. A player already dead
    // keeps all three, yet the death wait still counts the step, so miss_timer ends at 1 in both
    // cases.
    struct Case {
        uint8_t dead;
        int want_lives, want_damage_sounds;
    } cases[] = {{0, 2, 1}, {1, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.dead));
        SetUp();
        stand_still(15, 9);
        game.dead = c.dead;
        game.pad = PAD_RETRY;
        play_step();
        EXPECT_EQ(game.lives, c.want_lives);
        EXPECT_EQ(game.dead, 1);
        EXPECT_EQ(game.miss_timer, 1); // the step of the key press counts
        EXPECT_EQ(times_played(DamageSound), c.want_damage_sounds);
    }
}

TEST_F(PlayStepTest, AfterADeathTheStageRestartsOnThe101stStep) {
    stand_still(15, 9);
    game.enemies[0] = make_actor(20, 340, 1, 1);
    put_row(18, Brick, 0, 5);
    game.pad = PAD_RETRY;
    play_step();
    game.pad = 0;
    // The key press already counted as step 1, so 99 more bring miss_timer to 100, which is still
    // within the wait. The step after that restarts the stage and clears the timer.
    steps(99);
    EXPECT_EQ(game.phase, Play);
    EXPECT_EQ(game.miss_timer, 100);
    EXPECT_FLOAT_EQ(game.enemies[0].x, 20); // enemies stand still while the player is dead
    play_step();
    EXPECT_EQ(game.phase, Ready);
    EXPECT_EQ(game.miss_timer, 0);
    EXPECT_EQ(game.lives, 2);
}

// The death wait freezes enemies but not the player. It keeps its walking speed of 1 a step, and
// its fall gains 0.5 a step. Three steps are far too few to end the wait.
TEST_F(PlayStepTest, ADeadPlayerKeepsMoving) {
    game.dead = 1;
    game.player = make_actor(100, 100, 1, PLAYER_KIND);
    steps(3);
    EXPECT_FLOAT_EQ(game.player.x, 103);
    EXPECT_FLOAT_EQ(game.player.y, 103); // 0.5 + 1.0 + 1.5
}

// ---- the clock ----

TEST_F(PlayStepTest, TheClockLosesAUnitEvery101StepsAndStopsAtZero) {
    stand_still(15, 9);
    // The timer has to pass 100 before a unit is taken: 100 steps leave it at 100 with all 50
    // units, and step 101 takes one and puts the timer back to 0.
    steps(100);
    EXPECT_EQ(game.time_left, 50);
    EXPECT_EQ(game.second_timer, 100);
    play_step();
    EXPECT_EQ(game.time_left, 49);
    EXPECT_EQ(game.second_timer, 0);
    steps(101);
    EXPECT_EQ(game.time_left, 48);

    // With no time left there is no unit to take, so second_timer is not put back and runs on to
    // 300. Running out of time neither kills the player nor ends the stage.
    game.time_left = 0;
    game.second_timer = 0;
    steps(300);
    EXPECT_EQ(game.time_left, 0);
    EXPECT_EQ(game.second_timer, 300);
    EXPECT_EQ(game.dead, 0);
    EXPECT_EQ(game.phase, Play);
}

TEST_F(PlayStepTest, StepCountersStopAtTheLargestIntInsteadOfOverflowing) {
    stand_still(15, 9);
    // The time must be 0 here, since with units left a second_timer above 100 would be reset
    // instead of held. Likewise no click is made and no trigger cell lies under the player, so
    // nothing resets the other two timers. One more increment would overflow a signed int, which
    // is undefined behaviour.
    game.time_left = 0;
    game.second_timer = INT32_MAX;
    game.trigger_timer = INT32_MAX;
    game.click_timer = INT32_MAX;
    play_step();
    EXPECT_EQ(game.second_timer, INT32_MAX);
    EXPECT_EQ(game.trigger_timer, INT32_MAX);
    EXPECT_EQ(game.click_timer, INT32_MAX);
    EXPECT_EQ(game.time_left, 0);
}

// ---- enemies ----

struct LeaveCase {
    // Both values are the y of the enemy's top edge, before and after the step. The limits are
    // tested on the moved position: exactly 20 and exactly 380 still count as on the board.
    float start_y, y_after;
    int want_alive;
};

TEST_F(PlayStepTest, EnemiesLeaveTheBoardAboveY20AndBelowY380) {
    // Each enemy falls half a pixel from rest in its first step.
    const LeaveCase cases[] = {
        {19.5f, 20.0f, 1},
        {19.4f, 19.9f, 0},
        {379.5f, 380.0f, 1},
        {379.6f, 380.1f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y_after);
        SetUp();
        stand_still(15, 9);
        game.enemies[0] = make_actor(100, c.start_y, 1, 1);
        play_step();
        EXPECT_FLOAT_EQ(game.enemies[0].y, c.y_after);
        EXPECT_EQ(game.enemies[0].alive, c.want_alive);
    }
}

// Clearing alive for an enemy that leaves does not skip its contact test in the same step. In the
// first case the player falls to y 0 and the enemy to 19.9, which is cut to 19, so their boxes
// share one pixel row and a life is lost.
TEST_F(PlayStepTest, AnEnemyLeavingTheBoardStillTouchesThePlayerInThatStep) {
    struct Case {
        float player_y, enemy_y;
    } cases[] = {{-0.5f, 19.4f}, {374.5f, 379.6f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enemy_y);
        SetUp();
        game.player = make_actor(100, c.player_y, 0, PLAYER_KIND);
        game.enemies[0] = make_actor(110, c.enemy_y, 1, 1);
        play_step();
        EXPECT_EQ(game.enemies[0].alive, 0);
        EXPECT_EQ(game.dead, 1);
        EXPECT_EQ(game.lives, 2);
        EXPECT_EQ(times_played(DamageSound), 1);
    }
}

struct OverlapCase {
    const char* name;
    float x, y;
    // A contact box narrower than the 20 pixel actor is centred in it. With a width of 10 it
    // starts 5 pixels in, so an enemy at x 115 begins at 120 and only touches the player, while
    // one at 114 begins at 119 and overlaps.
    int hit_width;
    int want;
};

// Positions are cut to whole pixels before the comparison, which is why 119.9 counts as 119 and
// overlaps, while 80.9 counts as 80, ends at 100 and only touches.
TEST_F(PlayStepTest, BoxesOverlapOnlyWhenTheyShareMoreThanAnEdge) {
    // The player's box runs from (100, 100) to (120, 120).
    const OverlapCase cases[] = {
        {"touching the right edge", 120, 100, 20, 0},
        {"one pixel into it from the right", 119.9f, 100, 20, 1},
        {"touching the left edge", 80, 100, 20, 0},
        {"left neighbour truncated onto the edge", 80.9f, 100, 20, 0},
        {"touching the bottom edge", 100, 120, 20, 0},
        {"one pixel into it from below", 100, 119, 20, 1},
        {"touching the top edge", 100, 80, 20, 0},
        {"narrow contact box just outside", 115, 100, 10, 0},
        {"narrow contact box just inside", 114, 100, 10, 1},
        {"the same place", 100, 100, 20, 1},
    };
    const Actor player = make_actor(100, 100, 1, PLAYER_KIND);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Actor enemy = make_actor(c.x, c.y, 1, 1);
        enemy.hit_width = c.hit_width;
        EXPECT_EQ(actors_overlap(player, enemy), c.want);
        // The result must not depend on which actor is passed first, even when their contact boxes
        // have different widths.
        EXPECT_EQ(actors_overlap(enemy, player), c.want);
    }
}

TEST_F(PlayStepTest, TheFirstEnemyTouchingThePlayerStopsTheEnemiesAfterIt) {
    put_row(18, Brick);
    game.player = make_actor(100, 340, 0, PLAYER_KIND);
    game.enemies[0] = make_actor(300, 340, 1, 1);
    // Slots are handled in index order. Slot 0 moves, slot 3 moves to 106 and touches the player,
    // and the loop ends there. Slot 7 overlaps the player too, but it neither moves nor costs a
    // second life.
    game.enemies[3] = make_actor(105, 340, 1, 1);
    game.enemies[7] = make_actor(95, 340, 1, 1);
    play_step();
    EXPECT_FLOAT_EQ(game.enemies[0].x, 301);
    EXPECT_FLOAT_EQ(game.enemies[3].x, 106);
    EXPECT_FLOAT_EQ(game.enemies[7].x, 95);
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(game.dead, 1);
}

TEST_F(PlayStepTest, OnlyLivingSlotsOfKindsOneToThreeMove) {
    put_row(18, Brick);
    stand_still(15, 9);
    game.enemies[0] = make_actor(20, 340, 1, 1);
    game.enemies[1] = make_actor(20, 340, 1, 0);
    game.enemies[2] = make_actor(20, 340, 1, 4);
    game.enemies[3] = make_actor(20, 340, 1, 3);
    // The kind is one that would move, so the cleared alive flag alone must keep this slot still.
    // Slots 1 and 2 hold the kinds just outside the moving range, 0 and 4.
    game.enemies[3].alive = 0;
    play_step();
    EXPECT_FLOAT_EQ(game.enemies[0].x, 21);
    EXPECT_FLOAT_EQ(game.enemies[1].x, 20);
    EXPECT_FLOAT_EQ(game.enemies[2].x, 20);
    EXPECT_FLOAT_EQ(game.enemies[3].x, 20);
}

// The contact kills the player before the cell rule runs, but that does not shield it from the
// spike: each takes a life and plays the sound, so three lives become one. The stage does not
// restart within this step.
TEST_F(PlayStepTest, AnEnemyContactAndASpikeInOneStepCostTwoLives) {
    struct Case {
        bool enemy;
        int want_lives;
    } cases[] = {{false, 2}, {true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enemy);
        SetUp();
        stand_still(5, 17);
        put(5, 17, Spike);
        if (c.enemy) game.enemies[0] = make_actor(105, 340, 1, 1);
        play_step();
        EXPECT_EQ(game.lives, c.want_lives);
        EXPECT_EQ(game.dead, 1);
        // Each lost life plays the sound once, so the count is the three starting lives minus
        // those left.
        EXPECT_EQ(times_played(DamageSound), 3 - c.want_lives);
        EXPECT_EQ(game.phase, Play); // the wait follows
    }
}

// ---- cells under the centre ----

struct PickupCase {
    int32_t kind;
    uint8_t dead;
    int want_keys, want_pickaxes, want_lives, want_score;
    int32_t want_cell;
};

// A pick-up touched by a dead player stays on the board and gives nothing, so it is still there
// afterwards. The jewel is the only one of the three that changes lives and score.
TEST_F(PlayStepTest, PickUpsAreTakenOnlyWhileAlive) {
    const PickupCase cases[] = {
        {Key, 0, 1, 0, 3, 0, Empty},       {Pickaxe, 0, 0, 1, 3, 0, Empty},
        {Jewel, 0, 0, 0, 4, 100, Empty},   {Key, 1, 0, 0, 3, 0, Key},
        {Pickaxe, 1, 0, 0, 3, 0, Pickaxe}, {Jewel, 1, 0, 0, 3, 0, Jewel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << (c.dead ? " dead" : " alive"));
        SetUp();
        stand_still(5, 17);
        put(5, 17, c.kind);
        game.dead = c.dead;
        play_step();
        EXPECT_EQ(game.keys, c.want_keys);
        EXPECT_EQ(game.pickaxes, c.want_pickaxes);
        EXPECT_EQ(game.lives, c.want_lives);
        EXPECT_EQ(game.score, c.want_score);
        EXPECT_EQ(kind_at(5, 17), c.want_cell);
        EXPECT_EQ(times_played(GetSound), c.dead ? 0 : 1);
    }
}

// In the second half the player's centre is at y 391, still in row 19, so the goal rule runs and
// plays its sound. The fall is handled after it and overwrites the phase, so Ready replaces Clear.
TEST_F(PlayStepTest, TheGoalClearsTheStageButAFallInTheSameStepWins) {
    stand_still(5, 17);
    put(5, 17, Goal);
    play_step();
    EXPECT_EQ(game.phase, Clear);
    EXPECT_EQ(game.lives, 3);
    EXPECT_EQ(times_played(GoalSound), 1);

    SetUp();
    put(5, 19, Goal);
    game.player = make_actor(100, 380.5f, 0, PLAYER_KIND); // falls to 381: bottom edge 401
    play_step();
    EXPECT_EQ(times_played(GoalSound), 1);
    EXPECT_EQ(game.phase, Ready);
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(game.dead, 1);
}

struct FallCase {
    float start_y;
    uint8_t ceiling;
    float y_after;
    bool falls;
};

// The two limits are not mirror images. Downwards, the player is out once its bottom edge passes
// 400, that is y above 380. Upwards, it is out only when the whole box is above the board, that is
// y below -20. Unlike other deaths, a fall goes to Ready without the wait of 101 steps.
TEST_F(PlayStepTest, AFallOffTheBoardCostsALifeAndEndsTheAttemptAtOnce) {
    // From rest the player moves half a pixel in the direction of its gravity.
    const FallCase cases[] = {
        {379.5f, 0, 380.0f, false},
        {380.0f, 0, 380.5f, true},
        {-19.5f, 1, -20.0f, false},
        {-20.0f, 1, -20.5f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y_after);
        SetUp();
        game.player = make_actor(100, c.start_y, 0, PLAYER_KIND);
        game.player.ceiling = c.ceiling;
        play_step();
        EXPECT_FLOAT_EQ(game.player.y, c.y_after);
        EXPECT_EQ(game.phase, c.falls ? Ready : Play);
        EXPECT_EQ(game.lives, c.falls ? 2 : 3);
        EXPECT_EQ(game.dead, c.falls ? 1 : 0);
        EXPECT_TRUE(sounds_played().empty()); // a fall is silent
    }
}

TEST_F(PlayStepTest, AWarpGoesToTheTopmostWarpOutOfTheRightmostColumn) {
    stand_still(5, 17);
    put(5, 17, WarpIn);
    // The column decides first and the row second. Column 3 loses to column 12, and there row 2
    // beats row 8, so the player lands at (12 * 20, 2 * 20) = (240, 40).
    put(3, 5, WarpOut);
    put(12, 8, WarpOut);
    put(12, 2, WarpOut);
    play_step();
    EXPECT_FLOAT_EQ(game.player.x, 240);
    EXPECT_FLOAT_EQ(game.player.y, 40);
    EXPECT_EQ(times_played(WarpSound), 1);
    play_step(); // on the WarpOut now: no further warp
    EXPECT_EQ(times_played(WarpSound), 1);
}

// The warp cell is not used up and has no wait of its own, so with nowhere to go the rule simply
// runs again in each step with the player left in place.
TEST_F(PlayStepTest, AWarpInWithoutAWarpOutRepeatsItsSoundEveryStep) {
    stand_still(5, 17);
    put(5, 17, WarpIn);
    steps(3);
    EXPECT_FLOAT_EQ(game.player.x, 100);
    EXPECT_FLOAT_EQ(game.player.y, 340);
    EXPECT_EQ(times_played(WarpSound), 3);
}

// The centre is cut toward zero when it is turned into a row. After the motion, -19.5 gives row 0
// and the warp works, while -29.5 gives row -1 and no cell is found. The death of the player plays
// no part in either case.
TEST_F(PlayStepTest, ADeadPlayerStillWarpsButACentreOffTheBoardDoesNot) {
    struct Case {
        float start_y; // falls half a pixel in the step
        bool warps;
    } cases[] = {
        {-30.0f, true},  // centre y -19.5: row 0
        {-40.0f, false}, // centre y -29.5: above the board
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start_y);
        SetUp();
        game.dead = 1;
        put(5, 0, WarpIn);
        put(12, 8, WarpOut);
        game.player = make_actor(100, c.start_y, 0, PLAYER_KIND);
        play_step();
        EXPECT_FLOAT_EQ(game.player.x, c.warps ? 240 : 100);
        EXPECT_EQ(times_played(WarpSound), c.warps ? 1 : 0);
    }
}

// The pad is handled before the motion, so the burst is at 100 + 10 although the player ends the
// step at x 101. Moving the retry after the motion would shift it to 111.
TEST_F(PlayStepTest, TheRetryBurstIsAtTheCentreFromBeforeTheStepsMotion) {
    game.player = make_actor(100, 100, 1, PLAYER_KIND); // in the air, walking right
    game.pad = PAD_RETRY;
    play_step();
    EXPECT_FLOAT_EQ(game.player.x, 101);
    EXPECT_EQ(bursts_spawned(), (std::vector<Burst>{{110, 110, CHIP2}}));
}

TEST_F(PlayStepTest, BurstsOfTheCellRulesAreAtTheCentreAfterTheRule) {
    struct Case {
        const char* name;
        int32_t kind;
        std::vector<Burst> want;
    } cases[] = {
        // Walking right from x 100: the centre is at (111, 350) after the motion.
        {"spike", Spike, {{111, 350, CHIP2}}},
        {"key", Key, {{111, 350, CHIP3}}},
        {"pickaxe", Pickaxe, {{111, 350, CHIP3}}},
        {"jewel", Jewel, {{111, 350, CHIP3}}},
        // Carried with the board from (101, 340) to (40, 101).
        {"rotator", Rotator, {{50, 111, CHIP2}}},
        // Warped to column 12, row 8.
        {"warp", WarpIn, {{250, 170, CHIP3}}},
        {"goal", Goal, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        put_row(18, Brick);
        put(5, 17, c.kind);
        if (c.kind == WarpIn) put(12, 8, WarpOut);
        // The rotator fires only with the shared trigger timer above 100. The other cells in the
        // table do not depend on this value.
        game.trigger_timer = 101;
        game.player = make_actor(100, 340, 1, PLAYER_KIND);
        play_step();
        EXPECT_EQ(bursts_spawned(), c.want);
    }
}

// The player moves to 101 before the contact is tested, hence the burst at 111 and not 110. The
// enemy comes to 114 and overlaps the player's box, which now ends at 121.
TEST_F(PlayStepTest, AnEnemyContactBurstsAtThePlayersCentreAndAFallIsSilentAndBurstless) {
    put_row(18, Brick);
    game.player = make_actor(100, 340, 1, PLAYER_KIND);
    game.enemies[0] = make_actor(115, 340, -1, 1);
    play_step();
    EXPECT_EQ(bursts_spawned(), (std::vector<Burst>{{111, 350, CHIP2}}));

    SetUp();
    game.player = make_actor(100, 390, 1, PLAYER_KIND);
    play_step();
    EXPECT_EQ(game.phase, Ready);
    EXPECT_TRUE(bursts_spawned().empty());
    EXPECT_TRUE(sounds_played().empty());
}

// ---- solid flags and the order of the step ----

TEST_F(PlayStepTest, APlacedBlockIsNotSolidUntilTheRefreshOfItsOwnStep) {
    // Motion reads the solid flags, not the kinds. The click changes the kind before the motion
    // and the flag follows after it, so the player still reaches x 160, with its right edge at 180
    // against the new block. The next step finds the flag set and turns it round on the spot.
    put_row(18, Brick);
    game.player = make_actor(159, 340, 1, PLAYER_KIND);
    game.block_stock = 1;
    game.click_timer = 10;
    fake.mouse_x = 185; // column 9, row 17, right in front of the player
    fake.mouse_y = 350;
    fake.mouse_buttons = 1;
    play_step();
    EXPECT_EQ(kind_at(9, 17), PlacedBlock);
    EXPECT_FLOAT_EQ(game.player.x, 160); // walked on: the cell was not solid yet
    EXPECT_FLOAT_EQ(game.player.vx, 1);
    EXPECT_EQ(solid_at(9, 17), 1);

    fake.mouse_buttons = 0;
    play_step();
    EXPECT_FLOAT_EQ(game.player.x, 160);
    EXPECT_FLOAT_EQ(game.player.vx, -1);
}

// The reverse of placing a block: the kind is already Empty when the player moves, but the old
// flag is still set, so the player turns as if the brick were there.
TEST_F(PlayStepTest, AClickedAwayBrickStopsThePlayerUntilTheRefreshOfItsStep) {
    put_row(18, Brick);
    put(9, 17, Brick);
    game.player = make_actor(159, 340, 1, PLAYER_KIND);
    game.click_timer = 10;
    fake.mouse_x = 185;
    fake.mouse_y = 350;
    fake.mouse_buttons = 1;
    play_step();
    EXPECT_EQ(kind_at(9, 17), Empty);
    EXPECT_FLOAT_EQ(game.player.vx, -1);
    EXPECT_EQ(solid_at(9, 17), 0);
}

// The click itself works during the death wait, but the refresh is skipped, so kind and flag
// disagree. Code that needs to know whether a cell blocks movement has to read the flag.
TEST_F(PlayStepTest, WhileThePlayerIsDeadEditsKeepTheirOldSolidFlag) {
    stand_still(15, 9);
    game.dead = 1;
    game.block_stock = 1;
    game.click_timer = 10;
    fake.mouse_x = 50;
    fake.mouse_y = 50;
    fake.mouse_buttons = 1;
    play_step();
    EXPECT_EQ(kind_at(2, 2), PlacedBlock);
    EXPECT_EQ(solid_at(2, 2), 0);
}

TEST_F(PlayStepTest, TheMouseIsReadOnceAndItsRightButtonFlipsAChargedPlayer) {
    struct Case {
        int32_t buttons;
        uint8_t want_ceiling;
    } cases[] = {{0, 0}, {MOUSE_LEFT, 0}, {MOUSE_RIGHT, 1}, {MOUSE_LEFT | MOUSE_RIGHT, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons);
        SetUp();
        stand_still(10, 9);
        // The flip needs a charged player. The left button does not get in its way, as the last
        // case with both buttons shows.
        game.player.flip_charge = 20;
        game.click_timer = 10;
        fake.mouse_x = 390; // an empty cell, with no blocks left to place
        fake.mouse_y = 10;
        fake.mouse_buttons = c.buttons;
        play_step();
        EXPECT_EQ(game.player.ceiling, c.want_ceiling);
        EXPECT_EQ(times_played(FlipSound), c.want_ceiling);
        // Placing and flipping must share a single reading, otherwise the two could see different
        // mouse states within one step.
        EXPECT_EQ(fake.mouse_position_reads, 1);
        EXPECT_EQ(fake.mouse_button_reads, 1);
    }
}

// Only 0 to 399 is on the board in either direction. The range has to be tested before dividing by
// 20, because integer division cuts -1 / 20 to 0 and would hit the first column or row. A rejected
// click leaves the timer counting from 10 to 11, a taken one sets it to 0.
TEST_F(PlayStepTest, ClicksOffTheBoardAreIgnoredAndTheClickTimerKeepsCounting) {
    struct Case {
        int mx, my;
        bool taken;
    } cases[] = {{399, 399, true},  {0, 0, true},     {400, 100, false},
                 {100, 400, false}, {-1, 100, false}, {100, -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mx << "," << c.my);
        SetUp();
        stand_still(10, 9);
        put(0, 0, Brick);
        put(19, 19, Brick);
        put(19, 5, Brick); // where a clamped 400 would land
        put(5, 19, Brick);
        put(0, 5, Brick); // where -1 would land if divided without a range test
        put(5, 0, Brick);
        game.click_timer = 10;
        fake.mouse_x = c.mx;
        fake.mouse_y = c.my;
        fake.mouse_buttons = 1;
        play_step();
        EXPECT_EQ(game.click_timer, c.taken ? 0 : 11);
        EXPECT_EQ(times_played(BreakSound), c.taken ? 1 : 0);
    }
}

TEST_F(PlayStepTest, ARotatorAndTheSwitchesShareOneWaitOf101Steps) {
    // A switch fires; the rotator under the player then waits its turn.
    stand_still(5, 17);
    put(5, 17, BlueRedSwitchA);
    // The step adds one before the trigger is tested, so 100 becomes 101 and the switch fires in
    // this very step.
    game.trigger_timer = 100;
    play_step();
    EXPECT_EQ(game.blue_red_state, 1);
    EXPECT_EQ(game.trigger_timer, 0);
    put(5, 17, Rotator);
    steps(100);
    EXPECT_EQ(kind_at(5, 17), Rotator);
    EXPECT_EQ(times_played(WarpSound), 0);
    play_step();
    EXPECT_EQ(times_played(WarpSound), 1);
    EXPECT_EQ(kind_at(5, 17), Empty); // the board has turned
    // The player turned with the board: cell (5, 17) went to (2, 5).
    EXPECT_FLOAT_EQ(game.player.x, 40);
    EXPECT_FLOAT_EQ(game.player.y, 100);
    EXPECT_EQ(kind_at(2, 5), Rotator);
    EXPECT_EQ(game.trigger_timer, 0);

    // After the rotation a switch under the player waits 101 steps as well.
    for (auto& column : game.board)
        for (Cell& cell : column) cell = Cell{Empty, 0};
    stand_still(2, 5);
    // The pair is in state 1, and switch B is what that state shows, so the cell pass leaves the
    // cell alone and the state can change only by the trigger firing.
    put(2, 5, BlueRedSwitchB);
    steps(100);
    EXPECT_EQ(game.blue_red_state, 1);
    play_step();
    EXPECT_EQ(game.blue_red_state, 0);
}

// Warps do not look at the trigger timer. It is 0 after the rotation, which would hold back a
// switch or another rotator, but the warp fires in the next step.
TEST_F(PlayStepTest, AWarpRightAfterARotationIsNotDelayed) {
    stand_still(5, 17);
    put(5, 17, Rotator);
    game.trigger_timer = 101;
    play_step();
    ASSERT_EQ(game.trigger_timer, 0);
    stand_still(2, 5);
    put(2, 5, WarpIn);
    put(12, 8, WarpOut);
    play_step();
    EXPECT_FLOAT_EQ(game.player.x, 240);
    EXPECT_FLOAT_EQ(game.player.y, 160);
}

TEST_F(PlayStepTest, SwitchCellsKeepChangingWhileThePlayerIsDead) {
    stand_still(15, 9);
    game.dead = 1;
    game.blue_red_state = 1;
    put(3, 3, RedGhost);
    put(3, 4, RedGhost);
    // Both ghosts are in column 3 and the cell pass changes one cell per column in a step, so two
    // steps are needed.
    steps(2);
    EXPECT_EQ(kind_at(3, 3), RedBlock);
    EXPECT_EQ(kind_at(3, 4), RedBlock);
    EXPECT_EQ(solid_at(3, 3), 0); // no refresh while dead
}

} // namespace
