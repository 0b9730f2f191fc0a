// The stage source reader: the legend, the board's orientation in the
// generated file, and the mistakes a stage author makes that it must refuse.
#include "stage_source_file.h"

#include "core/game_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// Feeds stage texts to read_stage_source and checks what it fills in, or that it refuses them with
// a message. The tests build a text around board_text's 20 by 20 board; parse writes it to a
// temporary file, reads it back through the real reader and deletes it. The source text is written
// row by row, while the cells are indexed by column first and the generated stage file has one
// line per column, so most checks here turn on keeping the two orders apart.
std::string write_temp(const std::string& text) {
    char path[] = "/tmp/stage_source_test_XXXXXX";
    int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    // mkstemp is used only to claim a unique name; the stream below opens the file again by that
    // name.
    close(fd);
    // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
    // closed before the path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// A board of 20 rows, all empty except the cells given as (column, row, char).
std::string board_text(std::initializer_list<std::tuple<int, int, char>> cells) {
    // Cells arrive as (column, row) but a row is a string, hence rows[r][c]. Both must be within
    // 0..19; nothing here checks them.
    std::string rows[20];
    for (auto& r : rows) r = std::string(20, '.');
    for (auto [c, r, ch] : cells) rows[r][c] = ch;
    std::string text = "board:\n";
    for (auto& r : rows) text += r + "\n";
    return text;
}

// The file is removed whether or not the reader accepted it; ok and error carry the outcome.
bool parse(const std::string& text, StageSource& out, std::string& error) {
    std::string path = write_temp(text);
    bool ok = read_stage_source(path, out, error);
    std::remove(path.c_str());
    return ok;
}

TEST(StageLegend, EveryCellKindHasOneSymbolAndNoSymbolTwoKinds) {
    std::set<int> codes;
    std::set<char> symbols;
    for (const auto& e : stage_legend()) {
        EXPECT_TRUE(is_cell_kind(e.code)) << e.name;
        EXPECT_TRUE(codes.insert(e.code).second) << "code twice: " << e.code;
        EXPECT_TRUE(symbols.insert(e.symbol).second) << "symbol twice: " << e.symbol;
    }
    // The loop above proves that each symbol has a valid kind; this one goes the other way, from
    // kind to symbol. Codes that is_cell_kind rejects are gaps in the numbering and need none.
    for (int code = 0; code <= 105; code++) {
        if (is_cell_kind(code)) { EXPECT_TRUE(codes.count(code)) << "no symbol for " << code; }
    }
}

TEST(StageSource, FileLineIsABoardColumnFromTheTopDown) {
    StageSource s;
    std::string error;
    // Start at column 2 row 5, goal at column 17 row 0, an enemy at column 0 row 19.
    ASSERT_TRUE(
        parse("name: t\n" + board_text({{2, 5, 'S'}, {17, 0, '@'}, {0, 19, '1'}}), s, error))
        << error;
    EXPECT_EQ(s.cells[2][5], Start);
    EXPECT_EQ(s.cells[17][0], Goal);
    std::istringstream lines(stage_file_text(s.cells));
    std::string line;
    int numbers_total = 0;
    // The line number is the column and the position in the line is the row, so Start at column 2,
    // row 5 is the sixth number of the third line.
    for (int c = 0; std::getline(lines, line); c++) {
        std::istringstream numbers(line);
        int value, r = 0;
        for (; numbers >> value; r++) {
            numbers_total++;
            int expected = (c == 2 && r == 5)    ? Start
                           : (c == 17 && r == 0) ? Goal
                           : (c == 0 && r == 19) ? Enemy1Spawn
                                                 : Empty;
            EXPECT_EQ(value, expected) << "line " << c << " number " << r;
        }
        EXPECT_EQ(r, 20) << "line " << c;
    }
    // The loop just stops when the text ends, so only the total of 20 * 20 shows that no line is
    // missing.
    EXPECT_EQ(numbers_total, 400);
}

TEST(StageSource, SolutionInputsAreReadAndSortedByFrame) {
    StageSource s;
    std::string error;
    ASSERT_TRUE(parse("name: t\n" + board_text({}) +
                          "solution:\nright 90 hold 5\nclick 30 9 10 hold 3\nplayer 60\n",
                      s, error))
        << error;
    ASSERT_EQ(s.solution.size(), 3u);
    // Written in the order 90, 30, 60, the inputs must come out as 30, 60, 90.
    EXPECT_EQ(s.solution[0].kind, StageInput::Click);
    EXPECT_EQ(s.solution[0].frame, 30);
    EXPECT_EQ(s.solution[0].col, 9);
    EXPECT_EQ(s.solution[0].row, 10);
    EXPECT_EQ(s.solution[0].hold, 3);
    EXPECT_EQ(s.solution[1].kind, StageInput::OnPlayer);
    // "player 60" gives no hold, which means one frame.
    EXPECT_EQ(s.solution[1].hold, 1);
    EXPECT_EQ(s.solution[2].kind, StageInput::Right);
    EXPECT_EQ(s.solution[2].hold, 5);
}

TEST(StageSource, NeedsNameKindsAndWhatReplacesThem) {
    StageSource s;
    std::string error;
    ASSERT_TRUE(parse("name: t\nidea: i\nneeds: Key Door HardBrick=Wall  Enemy3CeilingSpawn\n" +
                          board_text({}),
                      s, error))
        << error;
    // Pairs of needed kind and replacement, in the order written. A kind without "=" is replaced
    // by Empty, and the double space in the text must not produce an extra entry.
    const std::pair<int, int> expected[] = {
        {Key, Empty}, {Door, Empty}, {HardBrick, Wall}, {Enemy3CeilingSpawn, Empty}};
    // Fatal, since the loop indexes expected by the size of needs.
    ASSERT_EQ(s.needs.size(), std::size(expected));
    for (size_t i = 0; i < s.needs.size(); i++) {
        EXPECT_EQ(s.needs[i].code, expected[i].first) << i;
        EXPECT_EQ(s.needs[i].neutral, expected[i].second) << i;
    }
}

TEST(StageSource, WithoutKindReplacesEveryCellOfThatKindAndNothingElse) {
    StageSource s;
    std::string error;
    ASSERT_TRUE(
        parse("name: t\n" + board_text({{1, 1, '%'}, {19, 19, '%'}, {2, 1, '#'}}), s, error))
        << error;
    StageSource changed = without_kind(s, HardBrick, Wall);
    for (int c = 0; c < 20; c++)
        for (int r = 0; r < 20; r++) {
            // The expectation comes from s, so this also relies on without_kind changing a copy
            // and leaving its argument alone.
            int expected = s.cells[c][r] == HardBrick ? Wall : s.cells[c][r];
            EXPECT_EQ(changed.cells[c][r], expected) << c << "," << r;
        }
    EXPECT_EQ(changed.cells[2][1], Brick);
}

TEST(StageSource, RefusesWhatCannotBeAStage) {
    std::string good_board = board_text({});
    std::string short_row = good_board;
    // "board:" and its newline take 7 characters, so the search finds the newline that ends the
    // first row, and the cell just before it is erased.
    short_row.erase(short_row.find("\n", 7) - 1, 1); // first row 19 wide
    // Each text is acceptable but for the one thing `what` names. Dropping the last 21 characters
    // removes a row of 20 and its newline. In the case of two left inputs, a click on frame 30
    // held for 5 lasts through frame 34, where the next begins.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a row of 19", "name: t\n" + short_row},
        {"an unknown character", "name: t\n" + board_text({{4, 4, 'Z'}})},
        {"19 rows", "name: t\n" + good_board.substr(0, good_board.size() - 21)},
        {"no name", good_board},
        {"a click off the board", "name: t\n" + good_board + "solution:\nclick 30 20 3\n"},
        {"a negative frame", "name: t\n" + good_board + "solution:\nright -1\n"},
        {"a hold of 0", "name: t\n" + good_board + "solution:\nright 5 hold 0\n"},
        {"two left inputs at once",
         "name: t\n" + good_board + "solution:\nclick 30 1 1 hold 5\nplayer 34\n"},
        {"an unknown input", "name: t\n" + good_board + "solution:\njump 30\n"},
        {"an unknown needed kind", "name: t\nneeds: Key Lock\n" + good_board},
        {"a needed kind in lower case", "name: t\nneeds: key\n" + good_board},
        {"an unknown neutral kind", "name: t\nneeds: HardBrick=Stone\n" + good_board},
        {"a kind replaced by itself", "name: t\nneeds: Wall=Wall\n" + good_board},
        {"an empty replacement", "name: t\nneeds: Spring=\n" + good_board},
        {"a needed kind twice", "name: t\nneeds: Key Door Key\n" + good_board},
        {"an empty needs line", "name: t\nneeds:\n" + good_board},
        {"two needs lines", "name: t\nneeds: Key\nneeds: Door\n" + good_board},
    };
    for (const auto& c : cases) {
        StageSource s;
        std::string error;
        EXPECT_FALSE(parse(c.text, s, error)) << c.what;
        // A refusal has to come with a message for the stage's author, not just a false.
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// The accepted neighbour of the overlap refused above: starting at 35 instead of 34 is enough.
TEST(StageSource, LeftInputsThatFollowEachOtherAreFine) {
    StageSource s;
    std::string error;
    // The first is held on frames 30..34, the second starts on 35; the right
    // button may be held at the same time as either.
    EXPECT_TRUE(parse("name: t\n" + board_text({}) +
                          "solution:\nclick 30 1 1 hold 5\nplayer 35\nright 30 hold 10\n",
                      s, error))
        << error;
}

} // namespace
