#include "content/content.h"
#include "core/game_state.h"
#include "core/text_reader.h"
#include "fake_platform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A stage text of 400 codes: `codes` first, zeros after.
std::string stage_text(std::vector<int> codes = {}) {
    codes.resize(400, 0);
    std::string text;
    for (int code : codes) text += std::to_string(code) + " ";
    return text;
}

// 400 codes with `code` at column `col`, row `row` of each placement.
struct Placement {
    int col, row, code;
};
std::string stage_with(std::vector<Placement> placements) {
    std::vector<int> codes(400, 0);
    for (const auto& p : placements) codes[p.col * 20 + p.row] = p.code;
    return stage_text(codes);
}

void load_text(const std::string& text) {
    load_stage_from_text(text.data(), text.size());
}

int used_enemy_slots() {
    int used = 0;
    for (const Actor& e : game.enemies) used += e.alive > 0;
    return used;
}

// Fills every cell with something a missed reset would leave behind.
void dirty_board() {
    for (auto& column : game.board)
        for (Cell& c : column) c = Cell{Brick, 1};
}

bool board_is_empty() {
    for (auto& column : game.board)
        for (Cell& c : column)
            if (c.kind != Empty || c.solid != 0) return false;
    return true;
}

class StageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game_state_init();
        fake_reset();
        game.stage = 1;
    }
};

} // namespace

TEST_F(StageTest, IntegersFillTheBoardColumnByColumn) {
    // Codes without a load-time meaning, laid so that a row-major reader or
    // an off-by-one lands on a different code.
    const int plain[] = {1, 2, 3, 5, 8, 9, 10, 11, 12, 15, 16, 17, 18, 19, 24, 25, 28, 29, 30};
    std::vector<int> codes;
    for (int k = 0; k < 400; k++) codes.push_back(plain[(k * 7 + k / 20) % 19]);
    load_text(stage_text(codes));
    for (int k = 0; k < 400; k++)
        ASSERT_EQ(game.board[k / 20][k % 20].kind, codes[k]) << "integer " << k;
}

TEST_F(StageTest, BoardIsClearedAndNotSolidBeforeReading) {
    dirty_board();
    load_text("17 17");
    EXPECT_EQ(game.board[0][0].kind, Wall);
    EXPECT_EQ(game.board[0][1].kind, Wall);
    EXPECT_EQ(game.board[0][0].solid, 0); // the play step sets solid flags, not the reader
    EXPECT_EQ(game.board[0][2].kind, Empty);
    EXPECT_EQ(game.board[19][19].kind, Empty);
    EXPECT_EQ(game.board[19][19].solid, 0);
}

TEST_F(StageTest, StartCellPlacesThePlayerAndStays) {
    std::vector<int> codes(400, 0);
    codes[45] = Start;
    load_text(stage_text(codes));
    EXPECT_EQ(game.player.x, 40.0f);
    EXPECT_EQ(game.player.y, 100.0f);
    EXPECT_EQ(game.board[2][5].kind, Start);
}

TEST_F(StageTest, TopmostStartOfTheRightmostColumnWins) {
    load_text(stage_with({{1, 0, Start}, {3, 10, Start}, {3, 2, Start}}));
    EXPECT_EQ(game.player.x, 60.0f);
    EXPECT_EQ(game.player.y, 40.0f);
}

TEST_F(StageTest, WithoutStartThePlayerKeepsItsPosition) {
    game.player.x = 123.5f;
    game.player.y = -7.25f;
    load_text(stage_text({Brick, Goal}));
    EXPECT_EQ(game.player.x, 123.5f);
    EXPECT_EQ(game.player.y, -7.25f);
}

TEST_F(StageTest, EachSpawnCodeMakesItsEnemyAndLeavesTheCellEmpty) {
    struct Case {
        int code;
        int kind;
        int ceiling;
        const char* image;
    } cases[] = {
        {Enemy1Spawn, 1, 0, "date\\enemy1.png"},
        {Enemy2Spawn, 2, 0, "date\\enemy2.png"},
        {Enemy1CeilingSpawn, 1, 1, "date\\enemy1.png"},
        {Enemy2CeilingSpawn, 2, 1, "date\\enemy2.png"},
        {Enemy3Spawn, 3, 0, "date\\enemy3.png"},
        {Enemy3CeilingSpawn, 3, 1, "date\\enemy3.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        game_state_init();
        fake_reset();
        game.stage = 1;
        game.enemies[0].vy = 5.0f;
        game.enemies[0].grounded = 1;    // not written by the spawn
        game.enemies[0].flip_charge = 9; // not written by the spawn
        load_text(stage_with({{3, 7, c.code}}));
        const Actor& e = game.enemies[0];
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.ceiling, c.ceiling);
        EXPECT_EQ(e.alive, 1);
        EXPECT_EQ(e.x, 60.0f);
        EXPECT_EQ(e.y, 140.0f);
        EXPECT_EQ(e.vx, 1.0f);
        EXPECT_EQ(e.vy, 0.0f);
        EXPECT_EQ(e.width, 20);
        EXPECT_EQ(e.height, 20);
        EXPECT_EQ(e.hit_width, 20);
        EXPECT_EQ(e.hit_height, 20);
        EXPECT_EQ(e.grounded, 1);
        EXPECT_EQ(e.flip_charge, 9);
        auto loads = fake.of(FakeOp::LoadImage);
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].text, c.image);
        EXPECT_EQ(e.image, loads[0].handle);
        EXPECT_EQ(game.board[3][7].kind, Empty);
        EXPECT_EQ(used_enemy_slots(), 1);
    }
}

TEST_F(StageTest, SpawnsTakeFreeSlotsInReadingOrder) {
    // Slot 0 in use, slot 1 free by a non-positive alive, slot 2 in use.
    game.enemies[0].alive = 1;
    game.enemies[0].kind = 2;
    game.enemies[1].alive = -3;
    game.enemies[2].alive = 5;
    // Reading order is column-major: (0,5) before (1,0) before (1,19).
    load_text(stage_with({{1, 19, Enemy3Spawn}, {1, 0, Enemy2Spawn}, {0, 5, Enemy1Spawn}}));
    EXPECT_EQ(game.enemies[0].kind, 2); // untouched
    EXPECT_EQ(game.enemies[1].kind, 1);
    EXPECT_EQ(game.enemies[1].y, 100.0f);
    EXPECT_EQ(game.enemies[2].alive, 5); // untouched
    EXPECT_EQ(game.enemies[3].kind, 2);
    EXPECT_EQ(game.enemies[3].x, 20.0f);
    EXPECT_EQ(game.enemies[4].kind, 3);
    EXPECT_EQ(game.enemies[4].y, 380.0f);
    EXPECT_EQ(game.enemies[5].alive, 0);
}

TEST_F(StageTest, SpawnsBeyondTwoHundredSlotsAreLostButStillEmptyTheirCells) {
    std::vector<int> codes(400, Enemy1Spawn);
    codes[399] = Enemy3CeilingSpawn; // the very last one finds no slot either
    load_text(stage_text(codes));
    EXPECT_EQ(used_enemy_slots(), 200);
    EXPECT_EQ(fake.image_loads["date\\enemy1.png"], 200);
    EXPECT_EQ(fake.image_loads["date\\enemy3.png"], 0);
    // Slot 199 holds the 200th spawn: integer 199, column 9, row 19.
    EXPECT_EQ(game.enemies[199].x, 180.0f);
    EXPECT_EQ(game.enemies[199].y, 380.0f);
    EXPECT_TRUE(board_is_empty());
}

TEST_F(StageTest, AllEnemySlotsLoseTheirVerticalSpeed) {
    for (Actor& e : game.enemies) e.vy = -2.5f;
    game.enemies[150].alive = 1;
    load_stage_from_text(nullptr, 0); // no file at all still zeroes them
    for (int i = 0; i < ENEMY_COUNT; i++) ASSERT_EQ(game.enemies[i].vy, 0.0f) << "slot " << i;
    for (Actor& e : game.enemies) e.vy = 4.0f;
    load_text(stage_text({Enemy2CeilingSpawn}));
    for (int i = 0; i < ENEMY_COUNT; i++) ASSERT_EQ(game.enemies[i].vy, 0.0f) << "slot " << i;
}

TEST_F(StageTest, SwitchStatesComeFromTheTopmostSwitchOfEachColumnLaterColumnsWinning) {
    struct Case {
        const char* name;
        std::vector<Placement> cells;
        int blue_red, green_yellow; // expected, from a caller that left 1 and 1
    } cases[] = {
        {"no switch keeps both", {}, 1, 1},
        {"A of blue/red", {{0, 0, BlueRedSwitchA}}, 0, 1},
        {"A of green/yellow", {{19, 19, GreenYellowSwitchA}}, 1, 0},
        {"only the topmost of a column counts",
         {{4, 3, BlueRedSwitchA}, {4, 9, GreenYellowSwitchA}},
         0,
         1},
        {"topmost green/yellow hides blue/red below",
         {{5, 2, GreenYellowSwitchA}, {5, 8, BlueRedSwitchA}},
         1,
         0},
        {"later column wins (B then A)", {{2, 0, BlueRedSwitchB}, {7, 0, BlueRedSwitchA}}, 0, 1},
        {"later column wins (A then B)", {{2, 0, BlueRedSwitchA}, {7, 19, BlueRedSwitchB}}, 1, 1},
        {"each pair from its own column",
         {{1, 5, GreenYellowSwitchA}, {3, 5, BlueRedSwitchA}},
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.blue_red_state = 1;
        game.green_yellow_state = 1;
        load_text(stage_with(c.cells));
        EXPECT_EQ(game.blue_red_state, c.blue_red);
        EXPECT_EQ(game.green_yellow_state, c.green_yellow);
        for (const auto& p : c.cells) EXPECT_EQ(game.board[p.col][p.row].kind, p.code);
    }
    // And from a caller that left 0 and 0, B sets 1.
    game.blue_red_state = 0;
    game.green_yellow_state = 0;
    load_text(stage_with({{0, 1, BlueRedSwitchB}, {1, 1, GreenYellowSwitchB}}));
    EXPECT_EQ(game.blue_red_state, 1);
    EXPECT_EQ(game.green_yellow_state, 1);
}

// A first token, then "1": the second cell shows whether reading went on.
TEST_F(StageTest, IntegerTokensSignsAndLimits) {
    struct Case {
        const char* first;
        int first_cell; // kind stored in column 0, row 0
        bool goes_on;   // the following "1" is read into row 1
    } cases[] = {
        {"5", Goal, true},
        {"+5", Goal, true},
        {"-0", Empty, true},
        {"+0", Empty, true},
        {"0005", Goal, true},
        {"+-3", Empty, false},
        {"-+3", Empty, false},
        {"-", Empty, false},
        {"+", Empty, false},
        {"x", Empty, false},
        {"2147483647", Empty, true},  // fits, but no such cell: stored as Empty
        {"-2147483648", Empty, true}, // fits, no such cell
        {"2147483648", Empty, false},
        {"-2147483649", Empty, false},
        {"4294967301", Empty, false}, // 2^32 + 5 must not wrap to 5
        {"99999999999999999999999999999", Empty, false},
        {"-1", Empty, true},
        {"31", Empty, true},
        {"99", Empty, true},
        {"106", Empty, true},
        {"100", PlacedBlock, true},
        {"105", YellowBlock, true},
        {"30", Rotator, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        load_text(std::string(c.first) + " 1");
        EXPECT_EQ(game.board[0][0].kind, c.first_cell);
        EXPECT_EQ(game.board[0][1].kind, c.goes_on ? Brick : Empty);
    }
}

TEST_F(StageTest, AnIntegerEndsAtTheFirstNonDigitWhichStartsTheNextRead) {
    load_text("5-3 2");
    EXPECT_EQ(game.board[0][0].kind, Goal);
    EXPECT_EQ(game.board[0][1].kind, Empty); // -3 read, no such cell
    EXPECT_EQ(game.board[0][2].kind, HardBrick);

    load_text("1 2 12abc 5");
    EXPECT_EQ(game.board[0][0].kind, Brick);
    EXPECT_EQ(game.board[0][1].kind, HardBrick);
    EXPECT_EQ(game.board[0][2].kind, Pickaxe); // 12, then the letters stop the reader
    EXPECT_EQ(game.board[0][3].kind, Empty);
}

TEST_F(StageTest, ABadTokenStopsReadingForGood) {
    // Third token a letter, followed by more integers that must never be read.
    std::string text = "17 17 z";
    for (int i = 0; i < 397; i++) text += " 17";
    load_text(text);
    EXPECT_EQ(game.board[0][0].kind, Wall);
    EXPECT_EQ(game.board[0][1].kind, Wall);
    game.board[0][0] = Cell{};
    game.board[0][1] = Cell{};
    EXPECT_TRUE(board_is_empty());

    // Cells read before the bad token keep their load-time meaning.
    load_text("6 4 22 ; 6 23");
    EXPECT_EQ(used_enemy_slots(), 1);
    EXPECT_EQ(game.player.y, 20.0f);
    EXPECT_EQ(game.blue_red_state, 0);
    EXPECT_EQ(game.board[0][4].kind, Empty);
}

TEST_F(StageTest, EveryKindOfWhiteSpaceSeparates) {
    load_text(" \t\r\n\v\f1\t2\n3\r5\v8\f9  \n\n 10");
    const int expected[] = {1, 2, 3, 5, 8, 9, 10};
    for (int row = 0; row < 7; row++) EXPECT_EQ(game.board[0][row].kind, expected[row]);
    EXPECT_EQ(game.board[0][7].kind, Empty);

    // The same board as 20 lines of 20 and as one long line.
    std::vector<int> codes;
    for (int k = 0; k < 400; k++) codes.push_back(k % 3 == 0 ? Brick : Spike);
    std::string lines;
    for (int k = 0; k < 400; k++)
        lines += std::to_string(codes[k]) + (k % 20 == 19 ? "\r\n" : "\t");
    load_text(lines);
    Cell from_lines[20][20];
    std::memcpy(from_lines, game.board, sizeof from_lines);
    load_text(stage_text(codes));
    EXPECT_EQ(std::memcmp(from_lines, game.board, sizeof from_lines), 0);
}

TEST_F(StageTest, ShortEmptyAndOverlongTexts) {
    dirty_board();
    load_text("");
    EXPECT_TRUE(board_is_empty());
    dirty_board();
    load_text(" \n\t \r\n");
    EXPECT_TRUE(board_is_empty());

    // Ten integers: ten cells, the rest Empty; the last digit may touch the end.
    load_text("1 1 1 1 1 1 1 1 1 1");
    for (int k = 0; k < 400; k++)
        ASSERT_EQ(game.board[k / 20][k % 20].kind, k < 10 ? Brick : Empty);

    // A 401st integer is never read: a spawn code there spawns nothing.
    load_text(stage_text() + " 6");
    EXPECT_EQ(used_enemy_slots(), 0);
    EXPECT_EQ(fake.image_loads["date\\enemy1.png"], 0);

    // Text after the 400th integer is not looked at, however bad.
    load_text(stage_text(std::vector<int>(400, Brick)) + "garbage 99999999999999");
    EXPECT_EQ(game.board[19][19].kind, Brick);
}

TEST_F(StageTest, TextNeedNotEndInNul) {
    // Only `size` bytes are the text: "1 2" out of "1 23".
    const char text[] = {'1', ' ', '2', '3'};
    load_stage_from_text(text, 3);
    EXPECT_EQ(game.board[0][1].kind, HardBrick);
    // An embedded NUL is not white space: it stops the reader.
    const char with_nul[] = {'1', '\0', '2'};
    load_stage_from_text(with_nul, 3);
    EXPECT_EQ(game.board[0][0].kind, Brick);
    EXPECT_EQ(game.board[0][1].kind, Empty);
}

TEST_F(StageTest, StageNumbersOutsideTheFilesReadNothing) {
    struct Case {
        int stage;
        GamePhase phase_after; // from a caller in Ready
    } cases[] = {{21, GameOver}, {0, Ready}, {22, Ready}, {-1, Ready}, {1000, Ready}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        game.stage = c.stage;
        game.phase = Ready;
        game.time_left = 3;
        game.player.x = 77.0f;
        game.blue_red_state = 1;
        dirty_board();
        load_text(stage_with({{0, 0, Start}, {0, 1, Enemy1Spawn}, {1, 0, BlueRedSwitchA}}));
        EXPECT_EQ(game.phase, c.phase_after);
        EXPECT_EQ(game.time_left, 50);
        EXPECT_TRUE(board_is_empty());
        EXPECT_EQ(used_enemy_slots(), 0);
        EXPECT_EQ(game.player.x, 77.0f);
        EXPECT_EQ(game.blue_red_state, 1);
    }
}

TEST_F(StageTest, MissingFileGivesAnEmptyBoardAndKeepsTheRest) {
    game.phase = Ready;
    game.time_left = 0;
    game.player.x = 100.0f;
    game.player.y = 60.0f;
    game.blue_red_state = 1;
    game.green_yellow_state = 1;
    dirty_board();
    load_stage_from_text(nullptr, 0);
    EXPECT_TRUE(board_is_empty());
    EXPECT_EQ(game.time_left, 50);
    EXPECT_EQ(game.phase, Ready);
    EXPECT_EQ(game.player.x, 100.0f);
    EXPECT_EQ(game.player.y, 60.0f);
    EXPECT_EQ(game.blue_red_state, 1);
    EXPECT_EQ(game.green_yellow_state, 1);
    EXPECT_EQ(used_enemy_slots(), 0);
}

TEST_F(StageTest, StageFilesAreNamedByTheStageNumber) {
    FakeFiles folder;
    folder.write("date/stages/brocks1.txt", stage_text({Brick}));
    folder.write("date/stages/brocks10.txt", stage_text({Wall}));
    folder.write("date/stages/brocks20.txt", stage_text({Goal}));
    folder.write("date/stages/brocks21.txt", stage_text({Spike}));
    folder.write("date/stages/brocks0.txt", stage_text({Spike}));
    struct Case {
        int stage;
        int first_cell;
    } cases[] = {{1, Brick}, {10, Wall}, {20, Goal}, {21, Empty}, {0, Empty}, {2, Empty}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        game.stage = c.stage;
        dirty_board();
        load_stage();
        EXPECT_EQ(game.board[0][0].kind, c.first_cell);
        EXPECT_EQ(game.board[0][1].kind, Empty);
        EXPECT_EQ(game.time_left, 50);
    }
}

// Only the first TEXT_FILE_LIMIT bytes of a stage file are read: a longer
// file reads as if it ended there.
TEST_F(StageTest, ALongFileReadsAsItsFirstMebibyte) {
    FakeFiles folder;
    const std::string board = stage_with({{0, 0, Start}, {19, 19, Wall}});
    const struct {
        const char* name;
        std::string file;
        int32_t first, last; // cells (0, 0) and (19, 19)
    } cases[] = {
        {"board ends at the limit", std::string(TEXT_FILE_LIMIT - board.size(), ' ') + board, Start,
         Wall},
        {"board starts at the limit", std::string(TEXT_FILE_LIMIT, ' ') + board, Empty, Empty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("date/stages/brocks4.txt", c.file);
        game.stage = 4;
        dirty_board();
        load_stage();
        EXPECT_EQ(game.board[0][0].kind, c.first);
        EXPECT_EQ(game.board[19][19].kind, c.last);
    }

    // The limit cuts the last integer: what was read of it counts.
    std::string cut = std::string(TEXT_FILE_LIMIT - 2 * 400 + 1, ' ');
    for (int k = 0; k < 399; k++) cut += "0 ";
    cut += "17"; // Wall, cut to 1 (Brick)
    folder.write("date/stages/brocks4.txt", cut);
    load_stage();
    EXPECT_EQ(game.board[19][19].kind, Brick);
}

TEST_F(StageTest, ZeroPaddedIntegersReadAsTheirValue) {
    FakeFiles folder;
    std::string padded;
    for (int k = 0; k < 400; k++)
        padded += (k % 2 ? "00000000000017" : "-0000000000000") + std::string("\n");
    folder.write("date/stages/brocks5.txt", padded);
    game.stage = 5;
    load_stage();
    for (int k = 0; k < 400; k++) ASSERT_EQ(game.board[k / 20][k % 20].kind, k % 2 ? Wall : Empty);
}
