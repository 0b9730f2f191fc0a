/*
 * Pins down how the save, two decimal integers joined by a comma, is read into and written from
 * game.hi_score and game.continue_stage. The text reader is tried first on plain strings, then the
 * file reader on files of the platform double, where it must follow the same rule. The writer is
 * checked by the exact bytes it leaves and by reading them back. Since a failed read leaves a
 * field as it was, the tests give both fields known values before they read.
 */
#include "core/text_reader.h"
#include "game_fixture.h"
#include "screens/screens.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class SaveFileTest : public GameTest {};

} // namespace

// The numbers are taken in order and the read ends at the first one that fails, so "1500;25" sets
// hi_score and leaves 222 in continue_stage. A number outside int32_t counts as failed:
// "2147483648,5" leaves both fields alone, and the valid 5 is not reached.
TEST_F(SaveFileTest, ReadingRuleOfTheSaveText) {
    struct Case {
        const char* text;
        int32_t hi_score, continue_stage; // from 111 and 222 before the read
    } cases[] = {
        {"1500,25", 1500, 25},
        {"1250,7", 1250, 7},
        {"0,0", 0, 0},
        {"1500", 1500, 222},
        {"1500,", 1500, 222},
        {"1500,x", 1500, 222},
        {"1500;25", 1500, 222},
        {"1500 ,25", 1500, 222}, // no white space is skipped before the comma
        {" \n\t1500,\r\n 25", 1500, 25},
        {"1500,25junk", 1500, 25},
        {"1500,25,30", 1500, 25},
        {"1500,25\n", 1500, 25},
        {"-5,-7", -5, -7},
        {"+5,+7", 5, 7},
        {"000000000000000000001500,00025", 1500, 25},
        {"2147483647,-2147483648", 2147483647, INT32_MIN},
        {"2147483648,5", 111, 222},
        {"-2147483649,5", 111, 222},
        {"1500,2147483648", 1500, 222},
        {"4294967296,4294967297", 111, 222}, // must not wrap to 0 and 1
        {"99999999999999999999999,3", 111, 222},
        {"", 111, 222},
        {"junk", 111, 222},
        {",5", 111, 222},
        {"+-5,3", 111, 222},
        {"-,3", 111, 222},
        {"1500,+", 1500, 222},
        {"1500,-", 1500, 222},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Both fields are set again for each row, as a value kept from the row before could pass
        // for one just read.
        game.hi_score = 111;
        game.continue_stage = 222;
        read_save_text(c.text, std::strlen(c.text));
        EXPECT_EQ(game.hi_score, c.hi_score);
        EXPECT_EQ(game.continue_stage, c.continue_stage);
    }
}

TEST_F(SaveFileTest, TextIsBoundedBySizeNotByNul) {
    game.continue_stage = 222;
    // Six bytes end after the 2, although the literal goes on; a reader that ran to the NUL would
    // store 25.
    read_save_text("1500,25", 6); // "1500,2"
    EXPECT_EQ(game.continue_stage, 2);
    game.hi_score = 111;
    read_save_text(nullptr, 10);
    EXPECT_EQ(game.hi_score, 111);
}

TEST_F(SaveFileTest, FileReadsLikeTheText) {
    game.hi_score = 111;
    game.continue_stage = 222;
    read_save_file(); // no save yet: nothing read
    EXPECT_EQ(game.hi_score, 111);
    EXPECT_EQ(game.continue_stage, 222);

    // A save with one number changes only hi_score; the 222 set at the top must survive this read
    // too.
    folder.write("date/save.dat", "1500");
    read_save_file();
    EXPECT_EQ(game.hi_score, 1500);
    EXPECT_EQ(game.continue_stage, 222);

    // White space of any length before a number, as the format reads it.
    folder.write("date/save.dat",
                 std::string(20000, ' ') + "1600," + std::string(9000, '\n') + "9");
    read_save_file();
    EXPECT_EQ(game.hi_score, 1600);
    EXPECT_EQ(game.continue_stage, 9);
}

TEST_F(SaveFileTest, WritesTheTwoNumbersAndNothingElse) {
    struct Case {
        int32_t hi_score, continue_stage;
        const char* file;
    } cases[] = {
        {1250, 7, "1250,7"}, {0, 0, "0,0"},
        {-3, 21, "-3,21"},   {INT32_MAX, INT32_MIN, "2147483647,-2147483648"},
        {5, 1, "5,1"}, // shorter than the save it replaces
    };
    for (const auto& c : cases) {
        game.hi_score = c.hi_score;
        game.continue_stage = c.continue_stage;
        write_save_file();
        EXPECT_EQ(folder.read("date/save.dat"), c.file);
        // Overwritten so that the values checked below must come from the file.
        game.hi_score = 1;
        game.continue_stage = 1;
        read_save_file();
        EXPECT_EQ(game.hi_score, c.hi_score);
        EXPECT_EQ(game.continue_stage, c.continue_stage);
    }
    // Five writes leave one file: each replaces the last, with no second file beside it.
    EXPECT_EQ(fake.files.size(), 1u);
}

// Only the first TEXT_FILE_LIMIT bytes of a save are read: a longer file
// reads as if it ended there.
TEST_F(SaveFileTest, ALongFileReadsAsItsFirstMebibyte) {
    // With L for the limit, L - 3 blanks and "5,37" put the 7 just past the end, so 3 is read.
    // After L blanks the whole pair lies outside and both fields keep their values.
    const struct {
        const char* name;
        std::string file;
        int32_t hi_score, continue_stage; // from 111 and 222 before the read
    } cases[] = {
        {"pair ends at the limit", std::string(TEXT_FILE_LIMIT - 3, ' ') + "5,3", 5, 3},
        {"pair starts at the limit", std::string(TEXT_FILE_LIMIT, ' ') + "5,3", 111, 222},
        {"limit cuts the pair", std::string(TEXT_FILE_LIMIT - 3, ' ') + "5,37", 5, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("date/save.dat", c.file);
        game.hi_score = 111;
        game.continue_stage = 222;
        read_save_file();
        EXPECT_EQ(game.hi_score, c.hi_score);
        EXPECT_EQ(game.continue_stage, c.continue_stage);
    }
}

TEST_F(SaveFileTest, AFailedWriteChangesNothingElse) {
    folder.write("date/save.dat", "1500,25");
    fake.saves_fail = true;
    // These differ from the file's 1500 and 25, so a write that got through would show.
    game.hi_score = 1700;
    game.continue_stage = 3;
    write_save_file();
    EXPECT_EQ(folder.read("date/save.dat"), "1500,25");
    EXPECT_EQ(game.hi_score, 1700);
    EXPECT_EQ(game.continue_stage, 3);
    EXPECT_EQ(fake.files.size(), 1u);
}
