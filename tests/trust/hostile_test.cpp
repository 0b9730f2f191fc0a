// The whole game, run headless through its real frame loop over the
// platform double, with files a player's machine may offer: no data, empty
// data, and save and stage files of junk. None may crash, hang or put a code
// outside the CellKind table on the board. (What the real file layer does
// with read-only folders, full disks, links and pipes is tested with it.)
#include "core/game_state.h"
#include "fake_platform.h"
#include "shell/shell.h"
#include "trust_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

struct RunReport {
    int status = -1;                // what game_main returned
    int frames = 0;                 // frames presented
    std::set<int> phases;           // phases seen at the end of a frame
    int games_ended = 0;            // returns to the title from a game
    std::vector<std::string> texts; // texts of the first frames
    std::string broken;             // first broken invariant, "" if none
};

// Plays `frames` frames: Z held for a few frames every second, the left
// button held over cells of the board, now and then R; the first 120 frames
// are recorded.
RunReport run_game(int frames, unsigned seed = 1) {
    RunReport report;
    fake_reset();
    fake.lcg = seed;
    uint32_t lcg = seed;
    int last_phase = Title;
    auto next = [&lcg]() {
        lcg = lcg * 1103515245u + 12345u;
        return (lcg >> 16) & 0x7FFF;
    };
    fake.on_messages = [&](int run) {
        if (run > 0) {
            // A game over with Z held passes through GameOver inside one
            // frame; the return to the title shows it.
            if (game.phase == Title && !report.phases.empty() && last_phase != Title)
                report.games_ended++;
            last_phase = int(game.phase);
            report.phases.insert(int(game.phase));
            if (report.broken.empty()) {
                if (game.phase < Title || game.phase > GameOver)
                    report.broken = "phase " + std::to_string(int(game.phase));
                for (int c = 0; c < BOARD_SIZE; c++)
                    for (int r = 0; r < BOARD_SIZE; r++) {
                        const Cell& cell = game.board[c][r];
                        if (report.broken.empty() &&
                            (!is_cell_kind(cell.kind) || (cell.solid != 0 && cell.solid != 1)))
                            report.broken = "cell (" + std::to_string(c) + "," + std::to_string(r) +
                                            ") kind " + std::to_string(cell.kind) + " solid " +
                                            std::to_string(cell.solid);
                    }
                if (report.broken.empty() &&
                    (game.player.flip_charge < 0 || game.player.flip_charge > 20))
                    report.broken = "flip_charge " + std::to_string(game.player.flip_charge);
                if (!report.broken.empty())
                    report.broken = "frame " + std::to_string(run) + ": " + report.broken;
            }
        }
        if (run == 120) {
            report.texts = fake.texts();
            fake.recording = false;
            fake.calls.clear();
        }
        if (run >= frames) {
            fake.window_closed = true;
            return;
        }
        fake.pad = (run % 60 < 4) ? PAD_CONFIRM : 0;
        if (next() % 50 == 0) fake.pad |= PAD_RETRY;
        if (run % 20 == 0) {
            fake.mouse_x = int32_t(next() % 400);
            fake.mouse_y = int32_t(next() % 400);
            fake.mouse_buttons = int32_t(next() % 4);
        }
    };
    report.status = game_main();
    report.frames = fake.frames_presented;
    fake.on_messages = nullptr;
    return report;
}

bool has_text(const RunReport& r, const std::string& text) {
    return std::find(r.texts.begin(), r.texts.end(), text) != r.texts.end();
}

// The repository's stage files on the double's disk, without a save.
void copy_data_folder() {
    fs::path stages = source_data_folder() / "stages";
    if (!fs::exists(stages)) return;
    for (auto& entry : fs::directory_iterator(stages))
        FakeFiles::write("date/stages/" + entry.path().filename().string(),
                         read_file(entry.path()));
}

} // namespace

TEST(HostileSurroundings, WithNoDataFolderTheTextsStillShowAndGamesRunToTheEnd) {
    FakeFiles folder;
    RunReport r = run_game(3000);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.frames, 3000);
    EXPECT_EQ(r.broken, "");
    EXPECT_TRUE(has_text(r, "New Game"));
    EXPECT_TRUE(has_text(r, "HiScore 0点"));
    // Nothing to stand on: the player falls, misses, and the game ends.
    EXPECT_TRUE(r.phases.count(Play));
    EXPECT_GT(r.games_ended, 0);
}

TEST(HostileSurroundings, WithAnEmptyDataFolderTheGameRunsAndSaves) {
    FakeFiles folder;
    RunReport r = run_game(3000);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.broken, "");
    EXPECT_TRUE(has_text(r, "New Game"));
    EXPECT_GT(r.games_ended, 0);
    long hi = 0, stage = 0;
    EXPECT_TRUE(parse_exact_pair(folder.read("date/save.dat"), &hi, &stage))
        << folder.read("date/save.dat");
}

TEST(HostileSurroundings, SaveFilesOfJunkNeitherCrashNorSurviveTheNextSave) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"binary junk",
         std::string("\x00\xff\x12,\x80\x7f\r\n\x01", 9) + std::string(3000, '\xfe')},
        {"no comma", "1500"},
        {"comma only", ","},
        {"signs only", "-,+"},
        {"huge numbers", "99999999999999999999999,-99999999999999999999"},
        {"just past the range", "2147483648,-2147483649"},
        {"the ends of the range", "2147483647,-2147483648"},
        {"negative stage", "10,-7"},
        {"stage far past the last", "10,1000000"},
        {"letters after digits", "12abc,7"},
        {"a megabyte of digits", std::string(1 << 20, '7')},
        {"a megabyte of white space then a pair", std::string(1 << 20, ' ') + "5,3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFiles folder;
        copy_data_folder();
        folder.write("date/save.dat", c.bytes);
        RunReport r = run_game(1500);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.broken, "");
        EXPECT_TRUE(r.phases.count(Play)) << "no game started";
        // The game's own confirm rewrote the file as a clean pair.
        long hi = 0, stage = 0;
        std::string now = folder.read("date/save.dat");
        EXPECT_TRUE(parse_exact_pair(now, &hi, &stage)) << now.substr(0, 80);
    }
}

TEST(HostileSurroundings, StageFilesOfJunkLeaveOnlyCodesOfTheTableOnTheBoard) {
    std::string spawns;
    for (int i = 0; i < 400; i++) spawns += (i % 2 ? "6 " : "21 ");
    std::string starts;
    for (int i = 0; i < 400; i++) starts += "4 ";
    std::string out_of_table;
    for (int i = 0; i < 400; i++) out_of_table += std::to_string(-200 + i * 7) + "\n";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"binary junk", std::string("\x00\x01\xff\xfe", 4) + std::string(5000, '\x9c')},
        {"codes outside the table", out_of_table},
        {"huge numbers", "4 99999999999999999999 1 1 1"},
        {"signs alone", "1 + - 1"},
        {"four hundred spawn codes", spawns},
        {"a start in every cell", starts},
        {"a megabyte of one number", std::string(1 << 20, '1')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFiles folder;
        copy_data_folder();
        folder.write("date/stages/brocks1.txt", c.bytes);
        RunReport r = run_game(1500);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.broken, "");
        EXPECT_TRUE(r.phases.count(Play)) << "no game started";
    }
}
