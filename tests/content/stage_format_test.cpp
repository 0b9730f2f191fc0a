// The stage formats' shared rules: the names of stage files and sources, and
// the source text written for a board, read back by the source parser.
#include "content/stage_format.h"
#include "content/stage_source.h"

#include "core/game_state.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StageNames, FilesAndSourcesAreNamedByTheStageNumber) {
    const struct {
        int number;
        const char* file;
        const char* source;
    } cases[] = {
        {1, "brocks1.txt", "stage01.txt"},
        {7, "brocks7.txt", "stage07.txt"},
        {10, "brocks10.txt", "stage10.txt"},
        {20, "brocks20.txt", "stage20.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stage_file_name(c.number), c.file);
        EXPECT_EQ(stage_source_name(c.number), c.source);
        EXPECT_EQ(stage_number_of_name(c.file), c.number);
        EXPECT_EQ(stage_number_of_name(c.source), c.number);
        EXPECT_TRUE(has_source_name_start(c.source));
        EXPECT_FALSE(has_source_name_start(c.file));
    }
}

TEST(StageNames, OnlyAStartADecimalNumberAndTheEndingGiveANumber) {
    const struct {
        const char* name;
        int number;
    } cases[] = {
        {"stage7.txt", 7},
        {"brocks07.txt", 7},
        {"stage.txt", 0},
        {"brocks.txt", 0},
        {"brocks7.png", 0},
        {"brocks7.txt.bak", 0},
        {"brocks-1.txt", 0},
        {"brocks+1.txt", 0},
        {"level7.txt", 0},
        {"Brocks7.txt", 0},
        {"brocks7", 0},
        {"brocks 7.txt", 0},
        {"brocks99999999999.txt", 0},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(stage_number_of_name(c.name), c.number) << c.name;
}

// A board with one cell of every kind in the legend, row by row.
void every_kind(int32_t cells[BOARD_SIZE][BOARD_SIZE]) {
    for (int col = 0; col < BOARD_SIZE; col++)
        for (int row = 0; row < BOARD_SIZE; row++) cells[col][row] = Empty;
    int at = 0;
    for (const LegendEntry& e : stage_legend()) {
        cells[at % BOARD_SIZE][at / BOARD_SIZE] = e.code;
        at++;
    }
}

TEST(SourceText, ANewSourceReadsBackAsItsBoardAndSolution) {
    int32_t cells[BOARD_SIZE][BOARD_SIZE];
    every_kind(cells);
    std::string text = new_source_text("all kinds", cells, "click 30 9 10 hold 3\nright 40\n");
    StageSource s;
    std::string error;
    ASSERT_TRUE(parse_stage_source(text, "x/stage04.txt", s, error)) << error;
    EXPECT_EQ(s.number, 4);
    EXPECT_EQ(s.name, "all kinds");
    for (int col = 0; col < BOARD_SIZE; col++)
        for (int row = 0; row < BOARD_SIZE; row++)
            EXPECT_EQ(s.cells[col][row], cells[col][row]) << col << "," << row;
    ASSERT_EQ(s.solution.size(), 2u);
    EXPECT_EQ(s.solution[0].kind, StageInput::Click);
    EXPECT_EQ(s.solution[1].kind, StageInput::Right);
    EXPECT_TRUE(has_source_board(text));
    EXPECT_FALSE(has_source_board(stage_file_text(cells)));
}

// Windows line ends, comments and the header survive a rewrite; only the
// board's rows and, when asked, the input lines change.
TEST(SourceText, ARewriteKeepsEveryLineItDoesNotOwn) {
    int32_t cells[BOARD_SIZE][BOARD_SIZE];
    every_kind(cells);
    const std::string body = new_source_text("t", cells, "player 5\n; kept\n");
    std::string original = "name: t\n; a note\nidea: kinds\n" + body.substr(body.find("board:"));
    for (size_t at = 0; (at = original.find('\n', at)) != std::string::npos; at += 2)
        original.insert(at, "\r");
    const std::string header = "name: t\r\n; a note\r\nidea: kinds\r\n";

    EXPECT_EQ(rewritten_source_text(original, cells, nullptr), original);

    cells[3][2] = Goal;
    const std::string solution = "right 7 hold 2\n";
    std::string rewritten = rewritten_source_text(original, cells, &solution);
    EXPECT_EQ(rewritten.substr(0, header.size()), header);
    EXPECT_EQ(rewritten.find("player 5"), std::string::npos);
    EXPECT_NE(rewritten.find("solution:\r\nright 7 hold 2\n; kept\r\n"), std::string::npos);
    StageSource s;
    std::string error;
    ASSERT_TRUE(parse_stage_source(rewritten, "stage01.txt", s, error)) << error;
    EXPECT_EQ(s.cells[3][2], Goal);
    EXPECT_EQ(s.idea, "kinds");
    ASSERT_EQ(s.solution.size(), 1u);
    EXPECT_EQ(s.solution[0].hold, 2);
}

TEST(SourceText, ABoardThatDoesNotParseIsReadCellByCell) {
    std::string text = "board:\n#%Z\nX\n";
    int32_t cells[BOARD_SIZE][BOARD_SIZE];
    ASSERT_TRUE(read_source_board_leniently(text, cells));
    EXPECT_EQ(cells[0][0], Brick);
    EXPECT_EQ(cells[1][0], HardBrick);
    EXPECT_EQ(cells[2][0], Empty); // no such character
    EXPECT_EQ(cells[0][1], Wall);
    EXPECT_EQ(cells[0][2], Empty); // past the file's end
    EXPECT_FALSE(read_source_board_leniently("name: t\n", cells));
}

// A short board ends at the first line no row can be; neither reader takes
// the solution's header for a row.
TEST(SourceText, AShortBoardEndsAtTheFirstLineThatIsNoRow) {
    std::string board;
    for (int row = 0; row < BOARD_SIZE - 1; row++) board += "####################\n";
    const std::string text = "name: t\nboard:\n" + board + "solution:\nclick 30 9 10 hold 3\n";
    int32_t cells[BOARD_SIZE][BOARD_SIZE];
    ASSERT_TRUE(read_source_board_leniently(text, cells));
    EXPECT_EQ(cells[0][BOARD_SIZE - 2], Brick);
    EXPECT_EQ(cells[1][BOARD_SIZE - 1], Empty); // the "o" of "solution:" is a switch's symbol
    StageSource s;
    std::string error;
    EXPECT_FALSE(parse_stage_source(text, "stage01.txt", s, error));
    EXPECT_EQ(error, "stage01.txt:22: the board has 19 rows, not 20");
}

} // namespace
