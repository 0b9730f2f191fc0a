// The quarter turn of the board and the actors carried with it.
#include "play_fixture.h"

namespace {

class RotationTest : public PlayTest {};

// A board where every cell differs from its neighbours in kind and flag.
void fill_pattern() {
    for (int c = 0; c < 20; c++)
        for (int r = 0; r < 20; r++) {
            Cell* cell = board_cell(c, r);
            cell->kind = (c * 7 + r * 3) % 31;
            cell->solid = (c + 2 * r) % 3 == 0;
        }
}

TEST_F(RotationTest, FourTurnsGiveBackTheBoardAndTheActors) {
    fill_pattern();
    Cell before[20][20];
    for (int c = 0; c < 20; c++)
        for (int r = 0; r < 20; r++) before[c][r] = game.board[c][r];
    game.player = make_actor(40, 100, 1, PLAYER_KIND);
    game.enemies[0] = make_actor(0, 380, -1, 1);
    game.enemies[5] = make_actor(260, 20, 1, 3);

    for (int turn = 1; turn <= 4; turn++) {
        rotate_board();
        bool same = true;
        for (int c = 0; c < 20; c++)
            for (int r = 0; r < 20; r++)
                same = same && game.board[c][r].kind == before[c][r].kind &&
                       game.board[c][r].solid == before[c][r].solid;
        EXPECT_EQ(same, turn == 4) << "after turn " << turn;
    }
    EXPECT_FLOAT_EQ(game.player.x, 40);
    EXPECT_FLOAT_EQ(game.player.y, 100);
    EXPECT_FLOAT_EQ(game.enemies[0].x, 0);
    EXPECT_FLOAT_EQ(game.enemies[0].y, 380);
    EXPECT_FLOAT_EQ(game.enemies[5].x, 260);
    EXPECT_FLOAT_EQ(game.enemies[5].y, 20);
}

TEST_F(RotationTest, TheCornersTurnClockwiseWithTheirSolidFlags) {
    struct Case {
        int from_col, from_row, to_col, to_row;
    } cases[] = {
        {0, 0, 19, 0},   // top left to top right
        {19, 0, 19, 19}, // top right to bottom right
        {19, 19, 0, 19}, // bottom right to bottom left
        {0, 19, 0, 0},   // bottom left to top left
        {2, 5, 14, 2},   // an inner cell: column 19 - row, row = column
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from_col << "," << c.from_row);
        SetUp();
        put(c.from_col, c.from_row, Brick);
        rotate_board();
        EXPECT_EQ(kind_at(c.to_col, c.to_row), Brick);
        EXPECT_EQ(solid_at(c.to_col, c.to_row), 1);
        int bricks = 0;
        for (int col = 0; col < 20; col++)
            for (int row = 0; row < 20; row++) bricks += kind_at(col, row) == Brick;
        EXPECT_EQ(bricks, 1);
    }
}

TEST_F(RotationTest, ActorsMoveWithTheirCellAndKeepTheirOtherFields) {
    game.player = make_actor(40, 100, -1, PLAYER_KIND);
    game.player.vy = 2.5f;
    game.player.ceiling = 1;
    game.player.grounded = 1;
    game.player.flip_charge = 13;
    rotate_board();
    EXPECT_FLOAT_EQ(game.player.x, 280);
    EXPECT_FLOAT_EQ(game.player.y, 40);
    EXPECT_FLOAT_EQ(game.player.vx, -1);
    EXPECT_FLOAT_EQ(game.player.vy, 2.5f);
    EXPECT_EQ(game.player.ceiling, 1);
    EXPECT_EQ(game.player.grounded, 1);
    EXPECT_EQ(game.player.flip_charge, 13);
}

TEST_F(RotationTest, FractionalPositionsAreTruncatedToWholePixels) {
    struct Case {
        float x, y;
        float want_x, want_y;
    } cases[] = {
        {40.9f, 100.7f, 280, 40},
        {-0.5f, 0.5f, 380, 0}, // toward zero, not down
        {381.0f, -19.5f, 399, 381},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        SetUp();
        game.player = make_actor(c.x, c.y, 1, PLAYER_KIND);
        rotate_board();
        EXPECT_FLOAT_EQ(game.player.x, c.want_x);
        EXPECT_FLOAT_EQ(game.player.y, c.want_y);
    }
}

TEST_F(RotationTest, OnlyLivingEnemySlotsTurnWhateverTheirKind) {
    game.enemies[3] = make_actor(40, 100, 1, 2);
    game.enemies[3].alive = 0; // a freed slot keeps its stale position
    game.enemies[4] = make_actor(40, 100, 1, 0);
    game.enemies[4].alive = 1;
    game.enemies[199] = make_actor(60, 60, 1, 1);
    rotate_board();
    EXPECT_FLOAT_EQ(game.enemies[3].x, 40);
    EXPECT_FLOAT_EQ(game.enemies[3].y, 100);
    EXPECT_FLOAT_EQ(game.enemies[4].x, 280);
    EXPECT_FLOAT_EQ(game.enemies[4].y, 40);
    EXPECT_FLOAT_EQ(game.enemies[199].x, 320);
    EXPECT_FLOAT_EQ(game.enemies[199].y, 60);
}

TEST_F(RotationTest, AnActorOnAFloorFindsItOnItsLeftAndFallsOntoWhatWasOnItsRight) {
    // Player in column 5, row 10 on a floor cell below; nothing to its right.
    put(5, 11, Brick);
    game.player = make_actor(100, 200, 1, PLAYER_KIND);
    rotate_board();
    // New place: column 9, row 5. The floor is now its left neighbour.
    EXPECT_FLOAT_EQ(game.player.x, 180);
    EXPECT_FLOAT_EQ(game.player.y, 100);
    EXPECT_EQ(kind_at(8, 5), Brick);
    move_actor(&game.player, false);
    EXPECT_EQ(game.player.grounded, 0);
    EXPECT_GT(game.player.y, 100);

    // With a brick to its right before the turn, it stands on it afterwards.
    SetUp();
    put(5, 11, Brick);
    put(6, 10, Brick);
    game.player = make_actor(100, 200, 1, PLAYER_KIND);
    rotate_board();
    EXPECT_EQ(kind_at(9, 6), Brick);
    move_actor(&game.player, false);
    EXPECT_EQ(game.player.grounded, 1);
    EXPECT_FLOAT_EQ(game.player.y, 100);
}

} // namespace
