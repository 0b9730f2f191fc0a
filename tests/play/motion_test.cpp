// Motion of one actor against the board, one call per frame.
#include "play_fixture.h"

namespace {

// Checks what move_actor does to one actor by laying out cells with put and put_row, placing an
// actor, and comparing position, speed and grounded state after one or more calls. Cells are 20
// pixels square on a 20 by 20 board, so an actor 20 pixels high at y 340 has its feet on row 18.
// vy is positive up the screen under both gravities, so a positive vy lowers y. The board, the
// game and the recorded sounds and bursts are shared state, which is why the table tests call
// SetUp again before each case.
class MotionTest : public PlayTest {};

// ---- walking, walls and the edges of the play field ----

struct WallCase {
    const char* name;
    float x, vx;
    int wall_col; // -1: no wall
    float want_x, want_vx;
};

// A blocked step leaves the actor flush with the obstacle and reverses vx. Column 9 begins at 180:
// from x 160 the right edge would reach 181, so x returns to 160, and from 159 it reaches exactly
// 180, which already counts as touching. On the other side column 6 ends at 139, so x 140 is clear
// and 139 is not.
TEST_F(MotionTest, WalkersTurnAtWallsAndAtBothEdgesOfThePlayField) {
    const WallCase cases[] = {
        {"open floor, right", 100, 1, -1, 101, 1},
        {"open floor, left", 100, -1, -1, 99, -1},
        {"left edge enters a wall in column 6", 140, -1, 6, 140, 1},
        {"right edge enters a wall in column 9", 160, 1, 9, 160, -1},
        {"right edge just reaches the wall's left edge", 159, 1, 9, 160, -1},
        {"left edge one pixel right of the wall", 141, -1, 6, 140, -1},
        {"right edge of the play field", 380, 1, -1, 380, -1},
        {"left edge of the play field", 0, -1, -1, 0, 1},
    };
    for (const auto& c : cases) {
        // The trace puts the case name into a failure message, as the expectations are shared by
        // the whole table.
        SCOPED_TRACE(c.name);
        SetUp();
        // The floor carries the actor at y 340, so gravity cannot disturb the horizontal result.
        put_row(18, Brick);
        if (c.wall_col >= 0) put(c.wall_col, 17, Brick);
        Actor a = make_actor(c.x, 340, c.vx, 1);
        move_actor(&a, false);
        EXPECT_FLOAT_EQ(a.x, c.want_x);
        EXPECT_FLOAT_EQ(a.vx, c.want_vx);
        EXPECT_FLOAT_EQ(a.y, 340);
    }
}

// The walk crosses the seams between floor cells in both directions, so a probe that took the
// floor for a wall would show up as an early turn and a different final x.
TEST_F(MotionTest, AnActorKeepsWalkingAlongAFloorWithoutTurning) {
    put_row(18, Brick);
    Actor a = make_actor(20, 340, 1, 1);
    for (int i = 0; i < 421; i++) move_actor(&a, false);
    // 360 frames to the right edge, one to turn there, then 60 back.
    EXPECT_FLOAT_EQ(a.x, 320);
    EXPECT_FLOAT_EQ(a.vx, -1);
    EXPECT_FLOAT_EQ(a.y, 340);
    EXPECT_EQ(a.grounded, 1);
}

// ---- gravity ----

TEST_F(MotionTest, AFreeFallFromRestSpeedsUpByHalfAPixelToFiveThenDropsFiveAndAHalf) {
    // The same fall is run in both directions. Fourteen frames cover 27.5 + 4 * 5.5 = 49.5 pixels,
    // from 10 to 59.5 or from 300 to 250.5, so the actor stays well inside the empty board.
    for (int ceiling = 0; ceiling <= 1; ceiling++) {
        SCOPED_TRACE(ceiling ? "reversed gravity" : "normal gravity");
        SetUp();
        const float start_y = ceiling ? 300.0f : 10.0f;
        Actor a = make_actor(100, start_y, 1, 1);
        a.ceiling = static_cast<uint8_t>(ceiling);
        const float down = ceiling ? -1.0f : 1.0f; // direction of the fall on the screen
        float y = start_y;
        for (int frame = 1; frame <= 14; frame++) {
            move_actor(&a, false);
            // Gravity is added before the move, so frame 1 already moves 0.5. From frame 11 on the
            // step is 5 + 0.5 while the speed read afterwards is 5 again: the limit acts only
            // after the position has changed.
            const float step = frame <= 10 ? 0.5f * frame : 5.5f;
            const float speed = frame <= 10 ? 0.5f * frame : 5.0f;
            EXPECT_FLOAT_EQ(a.y - y, down * step) << "frame " << frame;
            EXPECT_FLOAT_EQ(a.vy, -down * speed) << "frame " << frame;
            EXPECT_EQ(a.grounded, 0);
            y = a.y;
        }
    }
}

struct LandingCase {
    const char* name;
    float x, vx;
    int block_col;
    float want_y;
};

// The landing looks at the centre after the horizontal step. From x 109 the actor moves to 110, so
// its centre is at 120, the first pixel of column 6; a block in column 5 (100..119) is under a
// foot but does not stop the fall. Landing on row 10 puts y at 200 - 20 = 180.
TEST_F(MotionTest, AFallingActorLandsOnlyWhenItsCentreColumnMeetsASolidCell) {
    // Falling at 5 a frame from y 178: the move puts the feet at 203.5, in row 10.
    const LandingCase cases[] = {
        {"block under the centre column", 109, 1, 6, 180},
        {"block only under the trailing foot", 109, 1, 5, 183.5f},
        {"walking left, block under the centre column", 111, -1, 6, 180},
        {"walking left, block only under the leading foot", 111, -1, 5, 183.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        put(c.block_col, 10, Brick);
        Actor a = make_actor(c.x, 178, c.vx, 1);
        a.vy = -5;
        move_actor(&a, false);
        EXPECT_FLOAT_EQ(a.y, c.want_y);
        // Landing corrects y but does not clear vy, unlike the head bump, which sets it to 0.
        EXPECT_FLOAT_EQ(a.vy, -5);
    }
}

TEST_F(MotionTest, AnActorStandsOnTheCellUnderItsTrailingFootUntilThatFootLeavesIt) {
    put(5, 18, Brick); // a single floor cell, x 100..119
    Actor a = make_actor(100, 340, 1, 1);
    // The actor starts as already standing, and the cells around column 5 are empty, so nothing
    // but this one cell can hold it.
    a.grounded = 1;
    // The trailing (left) foot stays over column 5 while x + 1 < 120.
    for (int i = 0; i < 19; i++) move_actor(&a, false);
    // Support is probed at the x the call starts with. Call 19 starts at 118 and probes 119, still
    // column 5, although it ends at x 119.
    EXPECT_FLOAT_EQ(a.x, 119);
    EXPECT_FLOAT_EQ(a.y, 340);
    EXPECT_EQ(a.grounded, 1);
    // This call starts at 119 and probes 120, the empty column 6, so the first half pixel of
    // falling happens in the same call as the step to 120.
    move_actor(&a, false);
    EXPECT_FLOAT_EQ(a.x, 120);
    EXPECT_EQ(a.grounded, 0);
    EXPECT_FLOAT_EQ(a.y, 340.5f);
}

struct BottomCase {
    float y;
    float want_y;
    int want_grounded;
};

// From y 379 the actor drops to 379.5, where its bottom edge at 399.5 is still inside row 19, yet
// the landing does not catch it either. Both tests have to keep the same limit for this result.
TEST_F(MotionTest, SupportAndLandingNeedTheFeetAPixelAboveTheBottomOfTheBoard) {
    // Row 19 solid: at y 378 the feet stand in it and the landing puts the actor on
    // top of the row; at 379 the bottom edge is 1 pixel from 400 and nothing holds it.
    const BottomCase cases[] = {{378, 360, 1}, {379, 379.5f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        SetUp();
        put_row(19, Brick);
        Actor a = make_actor(100, c.y, 1, 1);
        move_actor(&a, false);
        EXPECT_FLOAT_EQ(a.y, c.want_y);
        EXPECT_EQ(a.grounded, c.want_grounded);
    }
}

// ---- springs and head bumps ----

struct SpringCase {
    float y;
    float want_y, want_vy;
};

// The spring sets vy to 10 and the same call already moves by the full 10, with no half pixel
// taken off by gravity: 340 becomes 330. From y 1 the throw carries the actor above the board to
// -9.
TEST_F(MotionTest, ASpringThrowsAnActorUpTenPixelsOnlyWhileItsTopIsBelowTheBoardTop) {
    const SpringCase cases[] = {
        {340, 330, 10}, // standing on a spring in row 18
        {1, -9, 10},    // spring in row 1, y just above 0
        {0, 0, 0},      // y exactly 0: the spring does nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        SetUp();
        // Finds the row under the feet: y 340 gives 360 / 20 = 18, while y 1 and y 0 give 21 / 20
        // and 20 / 20, both row 1.
        put(5, static_cast<int>(c.y + 20) / 20, Spring);
        Actor a = make_actor(100, c.y, 1, 1);
        a.grounded = 1;
        move_actor(&a, false);
        EXPECT_FLOAT_EQ(a.y, c.want_y);
        EXPECT_FLOAT_EQ(a.vy, c.want_vy);
    }
}

// The side that rests on the ceiling is the top edge, so the spring sits in row 0 above y 20. The
// throw is the mirror image: vy -10 moves y from 20 to 30.
TEST_F(MotionTest, ASpringUnderReversedGravityThrowsDown) {
    put(5, 0, Spring);
    Actor a = make_actor(100, 20, 1, 1);
    a.ceiling = 1;
    a.grounded = 1;
    move_actor(&a, false);
    EXPECT_FLOAT_EQ(a.vy, -10);
    EXPECT_FLOAT_EQ(a.y, 30);
}

// Row 3 ends at 80, so the actor is put back with its top edge there, and clearing vy lets it fall
// from the next frame instead of pressing on upwards.
TEST_F(MotionTest, ARisingActorBumpsItsHeadOnASolidCellAndStops) {
    put(5, 3, Brick); // y 60..79
    Actor a = make_actor(100, 85, 1, 1);
    a.vy = 10;
    move_actor(&a, false); // vy 9.5, y 75.5: the head is in row 3
    EXPECT_FLOAT_EQ(a.y, 80);
    EXPECT_FLOAT_EQ(a.vy, 0);
}

// Grounded is set by the support test, not by the bump. The first call only stops the actor at y
// 20; the second call finds the ceiling above it and marks it as standing.
TEST_F(MotionTest, UnderReversedGravityTheHeadBumpIsTheLandingOnTheCeiling) {
    put_row(0, Brick);
    Actor a = make_actor(100, 24, 1, 1);
    a.ceiling = 1;
    a.vy = 5;
    move_actor(&a, false); // y 18.5 in row 0, put back on the ceiling's underside
    EXPECT_FLOAT_EQ(a.y, 20);
    EXPECT_FLOAT_EQ(a.vy, 0);
    move_actor(&a, false);
    EXPECT_EQ(a.grounded, 1);
    EXPECT_FLOAT_EQ(a.y, 20);
}

// Gravity first takes vy from 1 to 0.5, so the starts at 1.0 and 0.5 end on either side of the
// limit. At exactly 0 the top edge is over solid row 0, but the actor is neither moved nor
// stopped.
TEST_F(MotionTest, TheHeadBumpNeedsTheTopEdgeBelowTheTopOfTheBoard) {
    struct Case {
        float start_y;
        float want_y, want_vy;
    } cases[] = {
        {1.0f, 20, 0},   // rises to 0.5: head in row 0, bumped down under it
        {0.5f, 0, 0.5f}, // rises to exactly 0: no bump
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start_y);
        SetUp();
        put_row(0, Brick);
        Actor a = make_actor(100, c.start_y, 1, 1);
        a.vy = 1;
        move_actor(&a, false);
        EXPECT_FLOAT_EQ(a.y, c.want_y);
        EXPECT_FLOAT_EQ(a.vy, c.want_vy);
    }
}

TEST_F(MotionTest, UnderReversedGravityTheTopRowHoldsNothingOnceTheTopEdgeIsAtZero) {
    // The support test finds row 0 but needs y above 0; the feet landing then
    // puts the actor on top of row 0, above the board.
    put_row(0, Brick);
    // The actor is game.player itself because the test also reads the flip charge.
    game.player = make_actor(100, 0, 1, PLAYER_KIND);
    game.player.ceiling = 1;
    game.player.flip_charge = 5;
    move_actor(&game.player, false);
    EXPECT_EQ(game.player.grounded, 0);
    // The charge stands still here: it does not grow, as the player is not grounded, but it does
    // not drop either, as it would with no cell found.
    EXPECT_EQ(game.player.flip_charge, 5);
    EXPECT_FLOAT_EQ(game.player.vy, 0.5f);
    // The player first rises to -0.5, which leaves the bottom edge at 19.5 inside row 0, and the
    // landing then sets y to 0 - 20.
    EXPECT_FLOAT_EQ(game.player.y, -20);
}

// ---- doors ----

struct SideDoorCase {
    const char* name;
    int kind;
    float x, vx;
    int keys;
    float want_x, want_vx;
    bool door_opens;
};

// From the left, 159 becomes 160 and the right edge touches column 9 at 180; from the right, 200
// becomes 199, the last pixel of that column. Without a key the actor is left flush with the door
// and reversed. With one it keeps its step and course, and the door is removed in the same call.
TEST_F(MotionTest, DoorsTurnWalkersBackUnlessThePlayerHoldsAKey) {
    // Door in column 9 of row 17, floor below.
    const SideDoorCase cases[] = {
        {"player from the left, no key", PLAYER_KIND, 159, 1, 0, 160, -1, false},
        {"player from the left, one key", PLAYER_KIND, 159, 1, 1, 160, 1, true},
        {"player from the right, no key", PLAYER_KIND, 200, -1, 0, 200, 1, false},
        {"player from the right, one key", PLAYER_KIND, 200, -1, 1, 199, -1, true},
        {"enemy with keys in hand", 1, 159, 1, 1, 160, -1, false},
        {"enemy from the right", 1, 200, -1, 1, 200, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        put_row(18, Brick);
        put(9, 17, Door);
        // Keys are counted in the game and not in the actor, so an enemy moves while the player's
        // keys are in place. The enemy cases show that it neither spends one nor passes.
        game.keys = c.keys;
        Actor a = make_actor(c.x, 340, c.vx, c.kind);
        move_actor(&a, false);
        EXPECT_FLOAT_EQ(a.x, c.want_x);
        EXPECT_FLOAT_EQ(a.vx, c.want_vx);
        EXPECT_EQ(kind_at(9, 17), c.door_opens ? Empty : Door);
        EXPECT_EQ(game.keys, c.door_opens ? c.keys - 1 : c.keys);
        EXPECT_EQ(times_played(DoorOpenSound), c.door_opens ? 1 : 0);
        // The burst of an opened door is at the player's centre after the step.
        if (c.door_opens)
            EXPECT_EQ(bursts_spawned(),
                      (std::vector<Burst>{{static_cast<int>(a.x) + 10, 350, CHIP3}}));
        else
            EXPECT_TRUE(bursts_spawned().empty());
    }
}

struct FloorDoorCase {
    const char* name;
    int kind;
    int keys;
    float want_y;
    int want_grounded;
    bool door_opens;
};

// A door counts as support only for a player without a key. For an enemy the support test fails,
// gravity pushes it to 340.5, and the landing puts it back at 340, so y looks the same but
// grounded stays 0.
TEST_F(MotionTest, ADoorUnderTheFeetBearsThePlayerWithoutKeysAndOpensWithOne) {
    const FloorDoorCase cases[] = {
        {"player, no key: stands on it", PLAYER_KIND, 0, 340, 1, false},
        {"player, one key: opens it and starts to fall", PLAYER_KIND, 1, 340.5f, 0, true},
        {"enemy: set back on top, never grounded", 1, 0, 340, 0, false},
        {"enemy, keys held: the same", 1, 1, 340, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        put_row(18, Brick);
        // The door replaces one brick. The bricks beside it cannot hold the actor, because both
        // the trailing foot and the centre are over column 5.
        put(5, 18, Door);
        game.keys = c.keys;
        Actor a = make_actor(100, 340, 1, c.kind);
        move_actor(&a, false);
        EXPECT_FLOAT_EQ(a.y, c.want_y);
        EXPECT_EQ(a.grounded, c.want_grounded);
        EXPECT_EQ(kind_at(5, 18), c.door_opens ? Empty : Door);
        EXPECT_EQ(game.keys, c.door_opens ? 0 : c.keys);
    }
}

// vy drops from 3 to 2.5 and y from 82 to 79.5, which is inside row 3. Whether the head is stopped
// depends on the key count alone, while opening the door also needs the player. An enemy therefore
// enters a door that stays closed while a key is held.
TEST_F(MotionTest, ADoorOverTheHeadStopsARisingActorUnlessThePlayerHoldsAKey) {
    struct Case {
        const char* name;
        int kind, keys;
        float want_y, want_vy;
        bool door_opens;
    } cases[] = {
        {"player, no key: bumps", PLAYER_KIND, 0, 80, 0, false},
        {"player, one key: opens it and rises on", PLAYER_KIND, 1, 79.5f, 2.5f, true},
        {"enemy, no keys: bumps", 1, 0, 80, 0, false},
        {"enemy while the player holds a key: rises into it", 1, 1, 79.5f, 2.5f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        put(5, 3, Door); // y 60..79
        game.keys = c.keys;
        Actor a = make_actor(100, 82, 1, c.kind);
        a.vy = 3;
        move_actor(&a, false);
        EXPECT_FLOAT_EQ(a.y, c.want_y);
        EXPECT_FLOAT_EQ(a.vy, c.want_vy);
        EXPECT_EQ(kind_at(5, 3), c.door_opens ? Empty : Door);
    }
}

// Here the feet test and the head test look at the same door. The player is held by the support
// test, so y stays 20 even in the call that opens the door. An enemy has no such support and rises
// to 19.5, where only the head bump can put it back, and that bump is absent while a key is held.
TEST_F(MotionTest, UnderReversedGravityADoorHoldsThePlayerWhateverItsKeys) {
    struct Case {
        const char* name;
        int kind, keys;
        float want_y;
        int want_grounded;
        bool door_opens;
    } cases[] = {
        {"player, no key", PLAYER_KIND, 0, 20, 1, false},
        {"player, one key: held, then opens it overhead", PLAYER_KIND, 1, 20, 1, true},
        {"enemy, no keys: put back by the head bump", 1, 0, 20, 0, false},
        {"enemy while the player holds a key: rises into it", 1, 1, 19.5f, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        put(5, 0, Door);
        game.keys = c.keys;
        Actor a = make_actor(100, 20, 1, c.kind);
        a.ceiling = 1;
        move_actor(&a, false);
        EXPECT_FLOAT_EQ(a.y, c.want_y);
        EXPECT_EQ(a.grounded, c.want_grounded);
        EXPECT_EQ(kind_at(5, 0), c.door_opens ? Empty : Door);
    }
}

// ---- enemy rules ----

struct LedgeCase {
    const char* name;
    int kind;
    float x, vx;
    int32_t beyond; // kind of the cell past the floor's end
    float want_x, want_vx;
};

// The leading foot decides: one step right from x 100 brings it over column 6, and the enemy is
// set back to 100. The key case shows that the test is not about solid ground, since a key does
// not turn the enemy while an empty cell or a spike does.
TEST_F(MotionTest, EnemiesOfKindTwoTurnBackAtLedgesAndSpikes) {
    // Floor in columns 0..5 of row 18 when walking right; the cell in column 6 is `beyond`.
    const LedgeCase cases[] = {
        {"kind 2 walking right off the end", 2, 100, 1, Empty, 100, -1},
        {"kind 2 walking right onto a spike", 2, 100, 1, Spike, 100, -1},
        {"kind 2 walking right onto a key", 2, 100, 1, Key, 101, 1},
        {"kind 1 walks off", 1, 100, 1, Empty, 101, 1},
        {"kind 3 walks off", 3, 100, 1, Empty, 101, 1},
        {"the player walks off", PLAYER_KIND, 100, 1, Spike, 101, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        put_row(18, Brick, 0, 5);
        put(6, 18, c.beyond);
        Actor a = make_actor(c.x, 340, c.vx, c.kind);
        move_actor(&a, false);
        EXPECT_FLOAT_EQ(a.x, c.want_x);
        EXPECT_FLOAT_EQ(a.vx, c.want_vx);
    }
}

TEST_F(MotionTest, AnEnemyOfKindTwoWalkingLeftTurnsAtALedgeAndIsNudgedAway) {
    // The floor starts at column 5, so x 100 is the last position with the left foot still over
    // it.
    put_row(18, Brick, 5, 19);
    Actor a = make_actor(100, 340, -1, 2);
    move_actor(&a, false); // x 99: the left foot is over the empty column 4
    EXPECT_FLOAT_EQ(a.x, 100);
    EXPECT_FLOAT_EQ(a.vx, 1);
}

// Under reversed gravity the ledge test has to look at the row above the actor. Looking below
// would find empty cells on both sides and give the result of the mid-air case.
TEST_F(MotionTest, AnEnemyOfKindTwoOnTheCeilingTurnsAtTheCeilingsEnd) {
    put_row(0, Brick, 0, 5);
    Actor a = make_actor(100, 20, 1, 2);
    a.ceiling = 1;
    move_actor(&a, false);
    EXPECT_FLOAT_EQ(a.x, 100);
    EXPECT_FLOAT_EQ(a.vx, -1);
    EXPECT_FLOAT_EQ(a.y, 20);
}

// With empty cells under both feet the ledge test fires for both sides, and the two turns cancel.
// The enemy ends at 101 with vx 1, just as if it had not turned.
TEST_F(MotionTest, AnEnemyOfKindTwoInMidAirTurnsTwiceAndKeepsItsCourse) {
    Actor a = make_actor(100, 100, 1, 2);
    move_actor(&a, false);
    EXPECT_FLOAT_EQ(a.x, 101);
    EXPECT_FLOAT_EQ(a.vx, 1);
}

struct BreakCase {
    const char* name;
    int kind;
    float x, vx;
    int block_col;
    float want_x, want_vx;
    bool breaks;
    int burst_x; // the probe point that found the block
};

// The two directions differ. Walking left to 99 the enemy is put back to 100 and loses that step,
// while walking right it keeps x 101 and its right edge at 121 is already inside column 6. In both
// cases vx is unchanged and the block is gone.
TEST_F(MotionTest, EnemiesOfKindThreeBreakPlacedBlocksFromBothSides) {
    const BreakCase cases[] = {
        {"kind 3 walking left: set on the block's right edge, walks on", 3, 100, -1, 4, 100, -1,
         true, 100},
        {"kind 3 walking right: not set back at all", 3, 100, 1, 6, 101, 1, true, 121},
        {"kind 1 walking left turns", 1, 100, -1, 4, 100, 1, false, 0},
        {"kind 1 walking right turns", 1, 100, 1, 6, 100, -1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        put_row(18, Brick);
        put(c.block_col, 17, PlacedBlock);
        // Starting from 1 shows that breaking a block adds one to the stock, and that the cases
        // without a break leave it alone.
        game.block_stock = 1;
        Actor a = make_actor(c.x, 340, c.vx, c.kind);
        move_actor(&a, false);
        EXPECT_FLOAT_EQ(a.x, c.want_x);
        EXPECT_FLOAT_EQ(a.vx, c.want_vx);
        EXPECT_EQ(kind_at(c.block_col, 17), c.breaks ? Empty : PlacedBlock);
        EXPECT_EQ(solid_at(c.block_col, 17), 1); // the refresh clears it later
        EXPECT_EQ(game.block_stock, c.breaks ? 2 : 1);
        EXPECT_EQ(times_played(BreakSound), c.breaks ? 1 : 0);
        if (c.breaks)
            EXPECT_EQ(bursts_spawned(), (std::vector<Burst>{{c.burst_x, 350, CHIP2}}));
        else
            EXPECT_TRUE(bursts_spawned().empty());
    }
}

// Only the pair of a living enemy and a placed block leads to a break; changing either one gives
// the ordinary wall turn and leaves the cell as it was.
TEST_F(MotionTest, AKindThreeEnemyTurnsAtBricksAndADeadOneTurnsAtPlacedBlocks) {
    put_row(18, Brick);
    put(4, 17, Brick);
    Actor a = make_actor(100, 340, -1, 3);
    move_actor(&a, false);
    EXPECT_FLOAT_EQ(a.vx, 1);
    EXPECT_EQ(kind_at(4, 17), Brick);

    put(4, 17, PlacedBlock);
    Actor gone = make_actor(100, 340, -1, 3);
    // make_actor marks enemies as alive, so the dead one has to be set by hand.
    gone.alive = 0;
    move_actor(&gone, false);
    EXPECT_FLOAT_EQ(gone.vx, 1);
    EXPECT_EQ(kind_at(4, 17), PlacedBlock);
}

// Walls are found by the solid flag, while breaking changes only the kind. Until the flags are
// refreshed the second enemy still meets a wall at column 4, so the order of the actors within a
// frame matters.
TEST_F(MotionTest, APlacedBlockBrokenInAFrameStillStopsTheEnemiesMovingAfterTheBreaker) {
    put_row(18, Brick);
    put(4, 17, PlacedBlock);
    Actor breaker = make_actor(100, 340, -1, 3);
    Actor next = make_actor(100, 340, -1, 1);
    move_actor(&breaker, false);
    // No refresh runs between the two calls, which makes them part of the same frame.
    move_actor(&next, false);
    EXPECT_EQ(kind_at(4, 17), Empty);
    EXPECT_FLOAT_EQ(next.x, 100);
    EXPECT_FLOAT_EQ(next.vx, 1);
}

// ---- flip charge and the gravity flip ----

TEST_F(MotionTest, TwentyFramesOfStandingChargeAFlipThatRisesHalfAPixelAtOnce) {
    put_row(18, Brick);
    game.player = make_actor(20, 340, 1, PLAYER_KIND);
    // The button is held from the first frame, so only the charge delays the flip. ASSERT ends the
    // test at the first wrong frame instead of repeating the failure for the rest.
    for (int frame = 1; frame <= 19; frame++) {
        move_actor(&game.player, true);
        ASSERT_EQ(game.player.ceiling, 0) << "frame " << frame;
        ASSERT_EQ(game.player.flip_charge, frame);
    }
    move_actor(&game.player, true);
    EXPECT_EQ(game.player.ceiling, 1);
    EXPECT_EQ(game.player.flip_charge, 0);
    // The flip from the floor comes before gravity in the call, so the reversed pull already gives
    // vy 0.5 and lifts y by the same amount.
    EXPECT_FLOAT_EQ(game.player.y, 339.5f);
    EXPECT_FLOAT_EQ(game.player.vy, 0.5f);
    EXPECT_EQ(sounds_played(), std::vector<int32_t>{FlipSound});
}

TEST_F(MotionTest, AFlipBackFromTheCeilingNeedsTheChargeToo) {
    put_row(0, Brick);
    game.player = make_actor(20, 20, 1, PLAYER_KIND);
    game.player.ceiling = 1;
    // Starting at 18 puts the first call one short at 19, while the second reaches 20 and flips in
    // the same call.
    game.player.flip_charge = 18;
    move_actor(&game.player, true);
    EXPECT_EQ(game.player.ceiling, 1);
    EXPECT_EQ(game.player.flip_charge, 19);
    move_actor(&game.player, true);
    EXPECT_EQ(game.player.ceiling, 0);
    EXPECT_EQ(game.player.flip_charge, 0);
    EXPECT_FLOAT_EQ(game.player.y, 20); // normal gravity starts in the next frame
}

struct FlipCase {
    const char* name;
    int32_t under_left;  // row 18, column 5
    int32_t under_right; // row 18, column 6
    int32_t centre;      // row 17, column 6 (the player's centre)
    bool flip_held;
    int start_charge;
    int want_ceiling;
};

// The ground is updated before the flip is tried, so a start at 19 reaches 20 in time and a start
// at 18 does not. The placed block is looked for under the left foot only, which is why one in
// column 6 does not prevent the flip even though it is the cell that supports the player walking
// left.
TEST_F(MotionTest, TheGravityFlipIsRefusedInANoFlipZoneAndOverAPlacedBlock) {
    // The player walks left from x 111 to 110: left foot over column 5, right
    // foot and centre over column 6. The charge starts full (or one short).
    const FlipCase cases[] = {
        {"on ordinary ground", Brick, Brick, Empty, true, 20, 1},
        {"the charge fills up in this frame", Brick, Brick, Empty, true, 19, 1},
        {"two short of full", Brick, Brick, Empty, true, 18, 0},
        {"right button not held", Brick, Brick, Empty, false, 20, 0},
        {"centre in a no-flip zone", Brick, Brick, NoFlipZone, true, 20, 0},
        {"placed block under the left foot", PlacedBlock, Brick, Empty, true, 20, 0},
        {"placed block under the right foot only", Brick, PlacedBlock, Empty, true, 20, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        put(5, 18, c.under_left);
        put(6, 18, c.under_right);
        put(6, 17, c.centre);
        game.player = make_actor(111, 340, -1, PLAYER_KIND);
        game.player.flip_charge = c.start_charge;
        move_actor(&game.player, c.flip_held);
        EXPECT_EQ(game.player.ceiling, c.want_ceiling);
        // want_ceiling also serves as the number of flip sounds, since each case starts on the
        // floor: 1 means one flip, 0 means none.
        EXPECT_EQ(times_played(FlipSound), c.want_ceiling);
    }
}

TEST_F(MotionTest, TheFlipBackIsRefusedUnderAPlacedBlockAndInANoFlipZone) {
    // The player walks left from x 111 to 110 under the ceiling: the support probe
    // (right foot) is under column 6, the flip-back test looks at column 5.
    struct Case {
        const char* name;
        int32_t above_left, centre;
        int want_ceiling;
    } cases[] = {
        {"under bricks", Brick, Empty, 0},
        {"a placed block over the left foot", PlacedBlock, Empty, 1},
        {"centre in a no-flip zone", Brick, NoFlipZone, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        put(5, 0, c.above_left);
        put(6, 0, Brick);
        put(6, 1, c.centre);
        game.player = make_actor(111, 20, -1, PLAYER_KIND);
        game.player.ceiling = 1;
        game.player.flip_charge = 20;
        move_actor(&game.player, true);
        EXPECT_EQ(game.player.ceiling, c.want_ceiling);
        // A refused flip keeps its full charge, so it can happen as soon as the player leaves the
        // zone or the block. Only a flip that takes place spends it.
        EXPECT_EQ(game.player.flip_charge, c.want_ceiling ? 20 : 0);
    }
}

struct ChargeCase {
    const char* name;
    int ceiling;
    float vx;
    int32_t ground; // kind of the whole floor (or ceiling) row
    int start, want;
};

// Solid ground and springs add 1, air takes 1 away, and the ends are held at 0 and 20. Placed
// blocks depend on the direction on the floor, where 5 becomes 4 walking right but stays 5 walking
// left; on the ceiling both directions lose 1.
TEST_F(MotionTest, TheFlipChargeFollowsTheGroundAndStaysWithinZeroToTwenty) {
    const ChargeCase cases[] = {
        {"standing on bricks", 0, 1, Brick, 5, 6},
        {"full charge stays full", 0, 1, Brick, 20, 20},
        {"in the air", 0, 1, Empty, 5, 4},
        {"in the air with no charge", 0, 1, Empty, 0, 0},
        {"walking right on placed blocks", 0, 1, PlacedBlock, 5, 4},
        {"walking right on placed blocks with no charge", 0, 1, PlacedBlock, 0, 0},
        {"walking left on placed blocks", 0, -1, PlacedBlock, 5, 5},
        {"on a spring", 0, 1, Spring, 5, 6},
        {"on the ceiling under bricks", 1, 1, Brick, 5, 6},
        {"on the ceiling under placed blocks, walking right", 1, 1, PlacedBlock, 5, 4},
        {"on the ceiling under placed blocks, walking left", 1, -1, PlacedBlock, 5, 4},
        {"falling up", 1, 1, Empty, 5, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const float y = c.ceiling ? 20.0f : 340.0f;
        put_row(c.ceiling ? 0 : 18, c.ground);
        game.player = make_actor(100, y, c.vx, PLAYER_KIND);
        game.player.ceiling = static_cast<uint8_t>(c.ceiling);
        game.player.flip_charge = c.start;
        // The button is not held, because the case with a full charge would otherwise flip and
        // reset the charge to 0.
        move_actor(&game.player, false);
        EXPECT_EQ(game.player.flip_charge, c.want);
    }
}

// The charge in use is the one in game.player, so the enemy's own flip_charge also stays at 7
// although it is grounded.
TEST_F(MotionTest, EnemiesNeverChargeTheFlipButTheChargeIsKeptAtZeroAfterTheirMotionToo) {
    put_row(18, Brick);
    game.player.flip_charge = 7;
    Actor e = make_actor(100, 340, 1, 1);
    e.flip_charge = 7;
    move_actor(&e, false);
    EXPECT_EQ(game.player.flip_charge, 7);
    EXPECT_EQ(e.flip_charge, 7);
    EXPECT_EQ(e.grounded, 1);

    // A value below the range shows that the limit is applied at the end of an enemy's motion too:
    // -3 becomes 0 without the player having moved.
    game.player.flip_charge = -3;
    move_actor(&e, false);
    EXPECT_EQ(game.player.flip_charge, 0);
}

TEST_F(MotionTest, EnemiesIgnoreTheRightButton) {
    put_row(18, Brick);
    // The charge is full and the button held, so the kind of the actor is the only thing left that
    // can prevent the flip.
    game.player.flip_charge = 20;
    Actor e = make_actor(100, 340, 1, 1);
    move_actor(&e, true);
    EXPECT_EQ(e.ceiling, 0);
    EXPECT_EQ(game.player.flip_charge, 20);
}

// ---- off the board ----

TEST_F(MotionTest, ProbesOffTheBoardFindNothing) {
    // Solid everywhere, so any probe that wrapped or clamped onto the board would
    // stop the actor.
    for (int row = 0; row < 20; row++) put_row(row, Brick);
    // The feet start at 430, beyond the last row, which ends at 400. The actor keeps falling by 5
    // + 0.5 and also walks on to 101, so neither the floor nor the wall probes meet a brick.
    Actor below = make_actor(100, 410, 1, 1);
    below.vy = -5;
    move_actor(&below, false);
    EXPECT_FLOAT_EQ(below.y, 415.5f);
    EXPECT_FLOAT_EQ(below.x, 101);

    // The start is high enough that the bottom edge, at -30.5 after the move, is more than a whole
    // cell above the board. Even if dividing by 20 rounds towards zero, its row is -1 and not 0.
    Actor above = make_actor(100, -45, 1, 1);
    above.ceiling = 1;
    above.vy = 5;
    move_actor(&above, false);
    EXPECT_FLOAT_EQ(above.y, -50.5f);
}

} // namespace
