// A stage pack in the editor: opened by its folder or its pack.txt, its
// stages edited one at a time as sources, each save writing the source and
// the game's stage file into the pack, a new stage after the last counted
// in pack.txt once saved; moving between stages asks before work is lost.
#include "editor/editor.h"

#include "content/stage_format.h"
#include "content/stage_source.h"
#include "editor_window.h"
#include "fake_editor_platform.h"
#include "trust_support.h"

#include <gtest/gtest.h>

namespace {

const std::string PACK = "/packs/mine";

// The two stages differ on purpose: stage 1 has only a stage file, stage 2 has a source as well.
// Cell (4,4) tells them apart, Goal in the first and Spike in the second. The files are shared
// with other tests, so they are cleared before and after.
struct PackInEditor : EditorWindow {
    void SetUp() override {
        EditorWindow::SetUp();
        fake.files.clear();
        fake.files[PACK + "/pack.txt"] = "# mine\nname: Mine\nstages: 2\n";
        int32_t cells[BOARD_SIZE][BOARD_SIZE] = {};
        cells[4][4] = Goal;
        fake.files[PACK + "/stages/brocks1.txt"] = stage_file_text(cells); // no source
        cells[4][4] = Spike;
        fake.files[PACK + "/src/stage02.txt"] = new_source_text("Two", cells, "");
        fake.files[PACK + "/stages/brocks2.txt"] = stage_file_text(cells);
    }
    void TearDown() override {
        EditorWindow::TearDown();
        fake.files.clear();
    }
    // Indexing the map gives an empty string for a file that is not there, so comparing with ""
    // tests whether it was written.
    std::string pack_file(const std::string& name) { return fake.files[PACK + "/" + name]; }
};

TEST_F(PackInEditor, APackOpensAtItsFirstStageByItsFolderOrItsPackTxt) {
    for (const std::string& path : {PACK, PACK + "/pack.txt"}) {
        SCOPED_TRACE(path);
        // A new editor for each path keeps the second opening from passing on what the first one
        // left behind.
        editor = std::make_unique<Editor>();
        start(path);
        EXPECT_EQ(editor->pack_folder, PACK);
        EXPECT_EQ(editor->pack.name, "Mine");
        EXPECT_EQ(editor->pack_stage, 1);
        EXPECT_EQ(editor->test.stage_number, 1);
        // Without a source the stage file's board is edited as one.
        EXPECT_EQ(editor->doc.path, PACK + "/src/stage01.txt");
        EXPECT_EQ(editor->doc.format, StageFormat::StageSource);
        EXPECT_EQ(editor->doc.cells[4][4], Goal);
        // Although src/stage01.txt does not exist yet, taking the board over from the stage file
        // is no edit and must not lead to a question about saving.
        EXPECT_FALSE(document_unsaved(&editor->doc));
        EXPECT_TRUE(panel_says("Mine")) << panel_text();
    }
}

TEST_F(PackInEditor, ASaveWritesTheSourceAndTheStageFileIntoThePack) {
    start(PACK);
    paint_cell(6, 7);
    press(KeySave);
    StageSource source;
    std::string error;
    ASSERT_TRUE(parse_stage_source(pack_file("src/stage01.txt"), "stage01.txt", source, error))
        << error;
    EXPECT_EQ(source.cells[6][7], Brick);
    EXPECT_EQ(source.cells[4][4], Goal);
    // The expected stage file is built from the source just read back, so the two files are shown
    // to hold the same board.
    EXPECT_EQ(pack_file("stages/brocks1.txt"), stage_file_text(source.cells));
    // Stage 1 was already counted, so pack.txt stays as it is, its comment line included.
    EXPECT_EQ(pack_file("pack.txt"), "# mine\nname: Mine\nstages: 2\n");
    EXPECT_FALSE(document_unsaved(&editor->doc));
}

TEST_F(PackInEditor, PageKeysMoveBetweenTheStagesAndOnePastTheLastBeginsANewOne) {
    start(PACK);
    // There is nothing before stage 1: the key only shows a message, and the next key press still
    // starts from stage 1.
    press(KeyPreviousStage);
    EXPECT_TRUE(panel_says("first stage")) << panel_text();
    press(KeyNextStage);
    EXPECT_EQ(editor->pack_stage, 2);
    EXPECT_EQ(editor->test.stage_number, 2);
    EXPECT_EQ(editor->doc.cells[4][4], Spike);
    // The pack counts 2 stages, so stage 3 is the one place past the end that may be opened.
    press(KeyNextStage);
    ASSERT_EQ(editor->pack_stage, 3);
    EXPECT_FALSE(editor->doc.existed); // a new, empty stage
    // Stage 3 has not been saved, so moving on is refused; otherwise the pack could get a stage 4
    // with no stage 3.
    press(KeyNextStage);
    EXPECT_EQ(editor->pack_stage, 3);
    EXPECT_TRUE(panel_says("save it first")) << panel_text();
    paint_cell(1, 1);
    press(KeySave);
    // Only the number changes when the new stage is counted, and the other lines keep their text.
    EXPECT_EQ(pack_file("pack.txt"), "# mine\nname: Mine\nstages: 3\n");
    EXPECT_EQ(editor->pack.stages, 3);
    EXPECT_NE(pack_file("stages/brocks3.txt"), "");
    // With 3 stages counted and nothing unsaved, the same key now goes through and begins stage 4.
    press(KeyNextStage);
    EXPECT_EQ(editor->pack_stage, 4);
}

TEST_F(PackInEditor, MovingOnFromUnsavedWorkAsksFirst) {
    start(PACK);
    paint_cell(6, 7);
    press(KeyNextStage);
    // The move is held back while the question stands, so the editor is still on stage 1.
    ASSERT_EQ(editor->waiting, Waiting::OpenOver);
    EXPECT_EQ(editor->pack_stage, 1);
    // Saving also carries out the move that was waiting; no second key press is needed.
    press(KeyAnswerSave);
    EXPECT_EQ(editor->pack_stage, 2);
    StageSource source;
    std::string error;
    ASSERT_TRUE(parse_stage_source(pack_file("src/stage01.txt"), "stage01.txt", source, error));
    EXPECT_EQ(source.cells[6][7], Brick);
    paint_cell(8, 8);
    press(KeyPreviousStage);
    press(KeyAnswerDiscard);
    EXPECT_EQ(editor->pack_stage, 1);
    // The paint at (8,8) was discarded, so no '#' may turn up in the source of stage 2.
    EXPECT_EQ(pack_file("src/stage02.txt").find('#'), std::string::npos);
}

// K in a pack keeps the solution in the stage's source and saves the stage
// whole: its stage file too, and pack.txt's count for a new stage.
TEST_F(PackInEditor, KKeepsTheSolutionInThePacksSourceAndSavesTheStage) {
    // A count of 0 beside an existing source makes stage 1 a stage not yet counted, so keeping the
    // solution has to raise the count to 1.
    fake.files[PACK + "/pack.txt"] = "name: Mine\nstages: 0\n";
    fake.files[PACK + "/src/stage01.txt"] = read_file("tools/stages/src/stage01.txt");
    fake.files.erase(PACK + "/stages/brocks1.txt");
    start(PACK);
    ASSERT_EQ(editor->pack_stage, 1);
    press(KeyPlayTest);
    // The limit of 600 frames ends the loop if the stage never clears, and the ASSERT after it
    // then reports the mode.
    for (int f = 1; f < 600 && editor->mode == EditorMode::PlayTesting; f++) {
        // The button is down on frames 30, 31 and 32, which the kept line gives as "click 30 9 10
        // hold 3". On other frames the pointer rests over the panel, off the board.
        bool held = f >= 30 && f < 33;
        point_at(held ? 9 * CELL_PIXELS + 10 : BOARD_PIXELS + 50, held ? 10 * CELL_PIXELS + 10 : 10,
                 held ? MOUSE_LEFT : 0);
        frame();
    }
    ASSERT_EQ(editor->mode, EditorMode::Cleared);
    press(KeyKeep);
    EXPECT_TRUE(panel_says("Solution kept")) << panel_text();
    EXPECT_NE(pack_file("src/stage01.txt").find("click 30 9 10 hold 3"), std::string::npos);
    StageSource source;
    std::string error;
    ASSERT_TRUE(parse_stage_source(pack_file("src/stage01.txt"), "stage01.txt", source, error));
    // No separate save key was pressed: keeping the solution has to write the stage file and the
    // count by itself.
    EXPECT_EQ(pack_file("stages/brocks1.txt"), stage_file_text(source.cells));
    EXPECT_EQ(pack_file("pack.txt"), "name: Mine\nstages: 1\n");
    EXPECT_FALSE(document_unsaved(&editor->doc));
}

TEST_F(PackInEditor, WithoutAPackThePageKeysSaySo) {
    start("/work/stage04.txt");
    press(KeyNextStage);
    EXPECT_TRUE(panel_says("No pack is open")) << panel_text();
    EXPECT_EQ(editor->doc.path, "/work/stage04.txt");
}

TEST_F(PackInEditor, APackThatDoesNotReadIsRefusedWithTheReason) {
    // The refusal must name pack.txt, so the user knows which file to mend.
    fake.files[PACK + "/pack.txt"] = "stages: 2\n"; // no name
    Editor fresh;
    std::string why;
    EXPECT_FALSE(editor_start(&fresh, PACK, &why));
    EXPECT_NE(why.find("pack.txt"), std::string::npos) << why;
}

} // namespace
