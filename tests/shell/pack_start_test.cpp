// What a game plays, settled before its first frame: a pack's stages in
// place of the game's, played by the game's own rules to the ending after
// its last stage, with a save of its own; and the game's own twenty, which
// must all be there.
#include "content/content.h"
#include "content/stage_format.h"
#include "content/stage_pack.h"
#include "content/stage_source.h"
#include "game_fixture.h"
#include "play/play.h"
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char* const SAMPLE = "packs/sample"; // the repository's sample pack

std::string repository_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A board whose 400 codes are all `code`, as a stage file.
std::string stage_of(int32_t code) {
    int32_t cells[BOARD_SIZE][BOARD_SIZE];
    for (auto& column : cells)
        for (int32_t& cell : column) cell = code;
    return stage_file_text(cells);
}

class PackStartTest : public GameTest {
  protected:
    void TearDown() override { set_last_stage(LAST_STAGE); }

    // The sample pack copied from the repository onto the double's disk,
    // with its sources' solutions; the game's own stage 1 there as well.
    std::vector<StageSource> copy_sample() {
        StagePack pack;
        std::string why;
        std::string text = repository_file(std::string(SAMPLE) + "/pack.txt");
        EXPECT_TRUE(read_pack_text(text, &pack, &why)) << why;
        folder.write(std::string(SAMPLE) + "/pack.txt", text);
        std::vector<StageSource> sources;
        for (int n = 1; n <= pack.stages; n++) {
            for (const std::string& name : {pack_stage_file(n), pack_source_file(n)})
                folder.write(std::string(SAMPLE) + "/" + name,
                             repository_file(std::string(SAMPLE) + "/" + name));
            StageSource source;
            EXPECT_TRUE(
                parse_stage_source(folder.read(std::string(SAMPLE) + "/" + pack_source_file(n)),
                                   pack_source_file(n), source, why))
                << why;
            sources.push_back(source);
        }
        folder.write("date/stages/brocks1.txt", stage_of(Wall));
        return sources;
    }

    // Plays from the stage's first play frame with the solution's input,
    // as the verifier does: the frame it is cleared on, or -1.
    int play_solution(const StageSource& source) {
        for (int frame = 0; frame < 6000; frame++) {
            play_input_pointer(solution_input_at(source.solution, frame), &fake.mouse_x,
                               &fake.mouse_y, &fake.mouse_buttons);
            fake.pad = 0;
            run_frame();
            if (play_frame_result() == PlayResult::Cleared) return frame;
            if (play_frame_result() == PlayResult::Missed) return -1;
        }
        return -1;
    }

    void confirm() {
        fake.mouse_buttons = 0;
        fake.pad = PAD_CONFIRM;
        run_frame();
        fake.pad = 0;
    }

    std::string pack_save_name() {
        std::string real, why;
        EXPECT_EQ(platform_look_at_path(SAMPLE, &real, &why), PathFolder);
        return "packs/" + pack_save_key("Three Small Rooms", real) + "/save.dat";
    }
};

TEST_F(PackStartTest, TheSamplePackIsClearedByItsSolutionsAndEndsAfterItsLastStage) {
    std::vector<StageSource> sources = copy_sample();
    ASSERT_EQ(sources.size(), 3u);
    ASSERT_TRUE(prepare_play(SAMPLE));
    EXPECT_EQ(last_stage(), 3);
    game.phase = Title;
    game.title_delay = -1;
    confirm(); // the title's New Game, then the ready screen's Z in the same frame
    for (const StageSource& source : sources) {
        SCOPED_TRACE(source.name);
        ASSERT_EQ(game.phase, Play);
        ASSERT_EQ(game.stage, source.number);
        EXPECT_GE(play_solution(source), 0) << "not cleared";
        EXPECT_EQ(game.phase, Clear);
        EXPECT_EQ(game.lives, 3);
        fake.calls.clear();
        confirm(); // the clear screen's Z: the next stage, or the ending
    }
    // Stage 4 of a pack of three is the ending's, as stage 21 is the game's:
    // its game-over screen takes the Z held in that frame and saves.
    int score = game.score;
    EXPECT_GT(score, 0);
    EXPECT_EQ(game.stage, 4);
    std::string ending =
        "Score " + std::to_string(score) + "点(Hi " + std::to_string(score) + "点)";
    std::vector<std::string> texts = fake.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), ending), texts.end());
    EXPECT_EQ(game.phase, Title);
    EXPECT_EQ(folder.read(pack_save_name()), std::to_string(score) + ",4");
    EXPECT_FALSE(folder.exists("date/save.dat")) << "the game's own save was written";
    // The title offers the pack's last stage at most.
    fake.calls.clear();
    run_frame();
    EXPECT_EQ(game.continue_stage, 3);
    texts = fake.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Countinue 3面から"), texts.end());
    EXPECT_FALSE(folder.exists("date/save.dat"));
}

TEST_F(PackStartTest, APacksStagesStandInForTheGamesOwnFiles) {
    copy_sample();
    ASSERT_TRUE(prepare_play(SAMPLE));
    // The data folder's stage 1 (all Wall) is never what the game reads.
    game.stage = 1;
    load_stage();
    EXPECT_EQ(game.board[0][9].kind, Wall);
    EXPECT_EQ(game.board[1][9].kind, Start);
    EXPECT_EQ(game.board[9][9].kind, Brick);
    // Past the pack's last stage there is no stage file at all.
    game.stage = 5;
    load_stage();
    EXPECT_EQ(game.board[0][9].kind, Empty);
}

TEST_F(PackStartTest, APackThatCannotBePlayedIsToldAndChangesNothing) {
    folder.write("bad/pack.txt", "name: Bad\nstages: 2\n");
    folder.write("bad/stages/brocks1.txt", stage_of(Wall));
    EXPECT_FALSE(prepare_play("bad"));
    ASSERT_EQ(fake.start_failures.size(), 1u);
    EXPECT_EQ(fake.start_failures[0], "Cannot play bad:\nstages/brocks2.txt is missing");
    EXPECT_EQ(last_stage(), LAST_STAGE);
    EXPECT_TRUE(fake.served.empty());
    EXPECT_EQ(fake.pack_saves, "");
}

TEST_F(PackStartTest, WithoutAPackTheGamesOwnTwentyStagesMustAllBeThere) {
    for (int32_t stage = FIRST_STAGE; stage <= LAST_STAGE; stage++)
        folder.write("date/stages/" + stage_file_name(stage), stage_of(Wall));
    EXPECT_TRUE(prepare_play(nullptr));
    EXPECT_EQ(last_stage(), LAST_STAGE);
    EXPECT_TRUE(fake.start_failures.empty());
    EXPECT_TRUE(fake.served.empty());
    EXPECT_EQ(platform_saved_file_path("date\\save.dat"), "date/save.dat");

    // A data folder with only its first stage file (and its title picture)
    // once played the rest as empty boards, saying nothing.
    for (int32_t stage = 2; stage <= LAST_STAGE; stage++)
        folder.remove("date/stages/" + stage_file_name(stage));
    folder.write("date/title.png", "stand-in");
    EXPECT_FALSE(prepare_play(nullptr));
    ASSERT_EQ(fake.start_failures.size(), 1u);
    EXPECT_NE(fake.start_failures[0].find("stages/brocks2.txt"), std::string::npos)
        << fake.start_failures[0];
}

} // namespace
