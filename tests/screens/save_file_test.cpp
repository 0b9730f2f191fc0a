#include "game_fixture.h"
#include "screens/screens.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

class SaveFileTest : public GameTest {};

// Names in date/ other than save.dat: temporary files a save left behind.
std::vector<std::string> leftovers() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("date")) {
        std::string name = entry.path().filename().string();
        if (name != "save.dat" && name != "stages") names.push_back(name);
    }
    return names;
}

} // namespace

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
        game.hi_score = 111;
        game.continue_stage = 222;
        read_save_text(c.text, std::strlen(c.text));
        EXPECT_EQ(game.hi_score, c.hi_score);
        EXPECT_EQ(game.continue_stage, c.continue_stage);
    }
}

TEST_F(SaveFileTest, TextIsBoundedBySizeNotByNul) {
    game.continue_stage = 222;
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
        game.hi_score = 1;
        game.continue_stage = 1;
        read_save_file();
        EXPECT_EQ(game.hi_score, c.hi_score);
        EXPECT_EQ(game.continue_stage, c.continue_stage);
    }
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(SaveFileTest, ACrashBeforeTheRenameLeavesTheOldSave) {
    folder.write("date/save.dat", "1500,25");
    // What a save cut off between writing its temporary file and the rename
    // leaves behind: a longer text than the next save writes, so a reuse that
    // does not truncate it would show.
    folder.write("date/save.dat.tmp", "999999,99");
    read_save_file();
    EXPECT_EQ(game.hi_score, 1500);
    EXPECT_EQ(game.continue_stage, 25);

    game.hi_score = 1700;
    game.continue_stage = 3;
    write_save_file();
    EXPECT_EQ(folder.read("date/save.dat"), "1700,3");
    // The next save reuses the one temporary name: crashes never pile up files.
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(SaveFileTest, AFailedWriteKeepsTheOldSave) {
    folder.write("date/save.dat", "1500,25");
    // Files may not grow past 0 bytes: every write fails, even for root.
    struct rlimit before;
    getrlimit(RLIMIT_FSIZE, &before);
    struct rlimit none = before;
    none.rlim_cur = 0;
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    game.hi_score = 1700;
    game.continue_stage = 3;
    write_save_file();
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_EQ(folder.read("date/save.dat"), "1500,25");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(SaveFileTest, AMissingFolderIsSilent) {
    std::filesystem::remove_all("date");
    game.hi_score = 1700;
    game.continue_stage = 3;
    write_save_file();
    EXPECT_FALSE(folder.exists("date"));
    read_save_file();
    EXPECT_EQ(game.hi_score, 1700);
    EXPECT_EQ(game.continue_stage, 3);
}

TEST_F(SaveFileTest, AReadOnlyFolderKeepsTheOldSave) {
    folder.write("date/save.dat", "1500,25");
    chmod("date", 0555);
    // Permission bits do not stop root; nothing to see then.
    folder.write("date/probe", "x");
    if (folder.exists("date/probe")) GTEST_SKIP() << "this user writes into read-only folders";
    game.hi_score = 1700;
    game.continue_stage = 3;
    write_save_file();
    EXPECT_EQ(folder.read("date/save.dat"), "1500,25");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(SaveFileTest, ASaveKeepsTheFilePermissions) {
    game.hi_score = 1;
    write_save_file();
    struct stat info;
    ASSERT_EQ(stat("date/save.dat", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    chmod("date/save.dat", 0600);
    write_save_file();
    ASSERT_EQ(stat("date/save.dat", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}
