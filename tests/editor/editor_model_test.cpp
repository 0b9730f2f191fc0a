// The editor's document: painting and its history, both file formats read
// and written back, and the stage maker's warnings.
#include "editor/editor.h"

#include "content/content.h"
#include "fake_editor_platform.h"
#include "stage_source_file.h"
#include "trust_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Joins copies end to end with nothing between them, so the text must bring its own separator, as
// " 0" does. A count of zero gives an empty string.
std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; i++) out += text;
    return out;
}

// GoogleTest builds a new fixture for each test, so doc starts fresh, while the fake editor is
// global and has to be reset by hand in SetUp.
struct EditorModel : ::testing::Test {
    StageDocument doc;
    void SetUp() override { fake_editor_reset(); }
    // A board of Empty with a Wall floor, a Start and a Goal on it: no warnings.
    void open_plain_board() {
        // After the reset the fake holds no file at this path, so the open falls back to the board
        // for a missing file: Empty, with Wall along row 19. An ASSERT inside a helper ends only
        // the helper, and the calling test would carry on.
        ASSERT_TRUE(document_open(&doc, "/stages/brocks3.txt"));
        // Cells are indexed column first, then row: this is column 1, row 18, standing directly on
        // the floor.
        doc.cells[1][18] = Start;
        doc.cells[18][18] = Goal;
        // The Start and Goal were written past the painting calls, so they have no undo step.
        // Copying the board into opened_cells makes them part of the opened state; without that,
        // undoing every stroke would still leave a board that differs from it.
        std::memcpy(doc.opened_cells, doc.cells, sizeof doc.cells);
    }
};

TEST_F(EditorModel, StrokesUndoAndRedoAsWholes) {
    open_plain_board();
    document_paint(&doc, 3, 4, Brick);
    // Ending the stroke is what parts the Brick from the line that follows. Paints made without it
    // in between belong to one undo step.
    document_end_stroke(&doc);
    // A drag from (5,2) to (9,4): one stroke over every cell of the line.
    document_paint_line(&doc, 5, 2, 9, 4, Spike);
    document_end_stroke(&doc);
    int spikes = 0;
    // The reference matters: each column is an array of rows, and a plain auto would decay it to a
    // pointer that the inner loop cannot walk. Each comparison adds 0 or 1.
    for (auto& column : doc.cells)
        for (int32_t cell : column) spikes += cell == Spike;
    // The line spans 4 columns but only 2 rows, so it steps along the columns: 5 to 9 with both
    // ends included makes 5 cells.
    EXPECT_EQ(spikes, 5); // one cell per column across five columns
    EXPECT_EQ(doc.cells[5][2], Spike);
    EXPECT_EQ(doc.cells[9][4], Spike);
    // Two steps for six painted cells: the Brick alone, then the whole line. The undo calls below
    // depend on this count, hence the ASSERT.
    ASSERT_EQ(doc.undo_steps.size(), 2u);

    // The newest stroke goes first and goes as a whole. The Brick belongs to the older step and
    // must survive.
    ASSERT_TRUE(document_undo(&doc));
    EXPECT_EQ(doc.cells[5][2], Empty);
    EXPECT_EQ(doc.cells[9][4], Empty);
    EXPECT_EQ(doc.cells[3][4], Brick);
    ASSERT_TRUE(document_undo(&doc));
    EXPECT_EQ(doc.cells[3][4], Empty);
    EXPECT_FALSE(document_board_changed(&doc));
    // With the history used up, undo returns false, which is also how the loop in UndoHasNoLimit
    // knows when to stop.
    EXPECT_FALSE(document_undo(&doc));

    // Redo runs in the opposite order to undo, so the Brick returns first. The Spike line is still
    // waiting to be redone at this point, and the next edit must drop it.
    ASSERT_TRUE(document_redo(&doc));
    EXPECT_EQ(doc.cells[3][4], Brick);
    // A new edit after an undo drops what could have been redone.
    document_paint(&doc, 0, 0, Goal);
    document_end_stroke(&doc);
    EXPECT_FALSE(document_redo(&doc));
    // The refused redo must also leave the board alone: this end of the Spike line stays Empty.
    EXPECT_EQ(doc.cells[9][4], Empty);
}

TEST_F(EditorModel, ADragOverACellTwiceUndoesToWhatWasThere) {
    open_plain_board();
    document_paint(&doc, 4, 19, Brick); // a Wall of the floor
    document_paint(&doc, 4, 19, Spike);
    // The cell ends the stroke with the kind it began with, so it must leave no edit behind,
    // although it was painted three times.
    document_paint(&doc, 4, 19, Wall); // painted back: no change at all
    document_paint(&doc, 5, 19, Spike);
    document_paint(&doc, 5, 19, Brick);
    document_end_stroke(&doc);
    ASSERT_EQ(doc.undo_steps.size(), 1u);
    // Five paints over two cells leave one edit. Cell (4,19) ended as it began, and (5,19) went
    // Wall, Spike, Brick but counts once, from Wall to Brick. Had its second paint been recorded
    // from Spike, undo could bring back the wrong kind.
    EXPECT_EQ(doc.undo_steps[0].edits.size(), 1u);
    ASSERT_TRUE(document_undo(&doc));
    EXPECT_EQ(doc.cells[5][19], Wall);
    EXPECT_EQ(doc.cells[4][19], Wall);
    EXPECT_FALSE(document_board_changed(&doc));
}

TEST_F(EditorModel, UndoHasNoLimit) {
    open_plain_board();
    const int strokes = 5000;
    // That is 20 * 19 = 380 cells, rows 0 to 18. The count is a multiple of 20, so column and row
    // together visit each cell once in a pass.
    const int cells = BOARD_SIZE * (BOARD_SIZE - 1); // all but the floor
    // Stroke 0 paints Spike at (0,0). Stroke 380 is back at (0,0), and 380 / 380 = 1 is odd, so it
    // paints Brick there. With the same kind on both passes the second stroke would change
    // nothing, and the exact count below would fail. The 5000 strokes make 13 full passes and 60
    // cells of a fourteenth.
    for (int i = 0; i < strokes; i++) {
        // Each pass over the cells paints the other kind, so every stroke changes a cell.
        document_paint(&doc, i % BOARD_SIZE, (i % cells) / BOARD_SIZE,
                       (i / cells) % 2 ? Brick : Spike);
        document_end_stroke(&doc);
    }
    int undone = 0;
    while (document_undo(&doc)) undone++;
    EXPECT_EQ(undone, strokes);
    // The first pass also paints over the Start and the Goal, so this shows that both came back.
    EXPECT_FALSE(document_board_changed(&doc));
    int redone = 0;
    while (document_redo(&doc)) redone++;
    EXPECT_EQ(redone, strokes);
}

// Every stage of the game, in both formats, saves back byte for byte when
// nothing was changed.
TEST_F(EditorModel, UnchangedStagesSaveByteForByte) {
    for (int stage = 1; stage <= 20; stage++) {
        for (const std::string& path : {stage_file_path("date/stages", stage),
                                        stage_source_path("tools/stages/src", stage)}) {
            SCOPED_TRACE(path);
            std::string original = read_file(path);
            // An empty original would make the comparison after the save meaningless, so the test
            // stops here.
            ASSERT_FALSE(original.empty());
            // The real bytes are copied into the fake, where the save also lands, so the
            // comparison below needs no write to the real stage.
            fake_editor.files[path] = original;
            ASSERT_TRUE(document_open(&doc, path));
            EXPECT_EQ(doc.read_problem, "");
            // An edit undone is no change either.
            document_paint(&doc, 0, 0, Goal);
            // The paint and its undo leave a history behind, which must not be enough to make the
            // save write the board out afresh.
            document_end_stroke(&doc);
            document_undo(&doc);
            ASSERT_EQ(document_save(&doc), 0);
            EXPECT_EQ(fake_editor.files[path], original);
            // Both formats show the same board.
            StageSource source;
            std::string error;
            ASSERT_TRUE(
                read_stage_source(stage_source_path("tools/stages/src", stage), source, error));
            // The source is the reference in both rounds. When the opened path is the stage file,
            // this compares the two formats with each other.
            EXPECT_EQ(std::memcmp(doc.cells, source.cells, sizeof doc.cells), 0);
        }
    }
}

// A file in another layout (one integer a line, Windows line ends) keeps it
// while unchanged and gets the game's own layout once changed.
TEST_F(EditorModel, AForeignLayoutKeepsItsBytesUntilChanged) {
    std::string foreign;
    // The integers run down column 0 first, then column 1, so every twentieth one is a bottom row
    // cell. Code 17 is Wall, which gives a plain floor.
    for (int i = 0; i < 400; i++) foreign += (i % 20 == 19 ? "17" : "0") + std::string("\r\n");
    fake_editor.files["/a/brocks9.txt"] = foreign;
    ASSERT_TRUE(document_open(&doc, "/a/brocks9.txt"));
    EXPECT_EQ(doc.format, StageFormat::StageFile);
    EXPECT_EQ(doc.read_problem, "");
    // The number is taken from the file name: brocks9.txt is stage 9.
    EXPECT_EQ(document_stage_number(&doc), 9);
    // Until a cell changes, the document hands back the bytes it opened, line ends included, and
    // not a fresh rendering of the board.
    EXPECT_EQ(document_bytes(&doc), foreign);
    document_paint(&doc, 2, 3, Brick);
    document_end_stroke(&doc);
    ASSERT_EQ(document_save(&doc), 0);
    const std::string& saved = fake_editor.files["/a/brocks9.txt"];
    // One changed cell is enough for the whole file to be written anew; the foreign layout is not
    // patched in place.
    EXPECT_EQ(saved, stage_file_text(doc.cells));
    int32_t codes[BOARD_SIZE][BOARD_SIZE];
    // Reading the result back with the stage reader checks it apart from the writer, which the
    // line above uses for its own expected value.
    ASSERT_TRUE(read_stage_codes(saved.data(), saved.size(), codes));
    EXPECT_EQ(codes[2][3], Brick);
    EXPECT_EQ(codes[2][19], Wall);
    // A save that succeeds makes the written board the new point of comparison.
    EXPECT_FALSE(document_unsaved(&doc));
}

TEST_F(EditorModel, OnePaintedCellChangesOneIntegerOrOneCharacter) {
    const std::string file_path = stage_file_path("date/stages", 1);
    const std::string source_path = stage_source_path("tools/stages/src", 1);
    for (const std::string& path : {file_path, source_path}) {
        SCOPED_TRACE(path);
        std::string original = read_file(path);
        fake_editor.files[path] = original;
        ASSERT_TRUE(document_open(&doc, path));
        // The count of one change holds only if this cell starts as something other than Brick, in
        // both formats.
        ASSERT_EQ(doc.cells[5][5], Empty);
        document_paint(&doc, 5, 5, Brick);
        document_end_stroke(&doc);
        ASSERT_EQ(document_save(&doc), 0);
        const std::string& saved = fake_editor.files[path];
        if (path == file_path) {
            int32_t before[BOARD_SIZE][BOARD_SIZE], after[BOARD_SIZE][BOARD_SIZE];
            ASSERT_TRUE(read_stage_codes(original.data(), original.size(), before));
            ASSERT_TRUE(read_stage_codes(saved.data(), saved.size(), after));
            // The expected change is made to the old codes by hand, so equal arrays prove that
            // this integer changed and no other did.
            before[5][5] = Brick;
            EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
        } else {
            // The sizes must match before the loop, which indexes both strings with one counter.
            ASSERT_EQ(saved.size(), original.size());
            int differing = 0;
            for (size_t i = 0; i < saved.size(); i++) differing += saved[i] != original[i];
            EXPECT_EQ(differing, 1);
            StageSource stage;
            std::string error;
            ASSERT_TRUE(parse_stage_source(saved, path, stage, error)) << error;
            EXPECT_EQ(stage.cells[5][5], Brick);
        }
        // Saving does not clear the history: the stroke can still be undone, and a second save
        // then restores the original bytes.
        ASSERT_TRUE(document_undo(&doc));
        ASSERT_EQ(document_save(&doc), 0);
        EXPECT_EQ(fake_editor.files[path], original);
    }
}

TEST_F(EditorModel, AMissingFileStartsAnEmptyBoardOnAWallFloor) {
    // The file name picks the format, brocks for a stage file and stage for a source, so the two
    // paths cover both.
    for (const char* path : {"/new/brocks4.txt", "/new/stage04.txt"}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(document_open(&doc, path));
        EXPECT_FALSE(doc.existed);
        for (int col = 0; col < BOARD_SIZE; col++)
            for (int row = 0; row < BOARD_SIZE; row++)
                EXPECT_EQ(doc.cells[col][row], row == BOARD_SIZE - 1 ? Wall : Empty);
        // This is written straight into the cells without a stroke, and the save must still pick
        // it up.
        doc.cells[0][0] = Start;
        ASSERT_EQ(document_save(&doc), 0);
        const std::string& saved = fake_editor.files[path];
        if (doc.format == StageFormat::StageSource) {
            StageSource stage;
            std::string error;
            ASSERT_TRUE(parse_stage_source(saved, path, stage, error)) << error;
            EXPECT_EQ(stage.cells[0][0], Start);
            EXPECT_EQ(stage.cells[7][19], Wall);
        } else {
            int32_t codes[BOARD_SIZE][BOARD_SIZE];
            ASSERT_TRUE(read_stage_codes(saved.data(), saved.size(), codes));
            EXPECT_EQ(codes[0][0], Start);
        }
    }
    // A path that is there but cannot be read is not a missing file. The open has to fail, or the
    // user would get an empty board in its place.
    fake_editor.unreadable["/new/folder"] = true;
    EXPECT_FALSE(document_open(&doc, "/new/folder"));
}

// Files that do not read cleanly show what the game would make of them.
TEST_F(EditorModel, AnUncleanFileOpensAsTheReadingRuleSeesIt) {
    const struct {
        const char* what;
        std::string text;
        int32_t cell_0_1; // column 0, row 1
        // In the second case 17, 50 and eighteen zeros make 20 integers and fill column 0. The
        // next integer, 1, therefore lands at column 1, row 0 as Brick, while 50 is no cell kind
        // and leaves Empty at row 1. In the first case the 17 after the x is not used, so column 1
        // stays Empty.
        int32_t cell_1_0; // column 1, row 0
    } cases[] = {
        {"stops at a bad token", "17 17 x 17" + std::string(400, ' '), Wall, Empty},
        {"a code with no kind", "17 50" + repeated(" 0", 18) + " 1 1", Empty, Brick},
        {"too short", "17 3", Spike, Empty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake_editor.files["/bad/brocks1.txt"] = c.text;
        ASSERT_TRUE(document_open(&doc, "/bad/brocks1.txt"));
        // The open succeeds even so: the trouble is reported in read_problem and the board can
        // still be edited.
        EXPECT_NE(doc.read_problem, "");
        EXPECT_EQ(doc.cells[0][0], Wall);
        EXPECT_EQ(doc.cells[0][1], c.cell_0_1);
        EXPECT_EQ(doc.cells[1][0], c.cell_1_0);
        // Saving an unchanged unclean file writes it the way the game reads it.
        ASSERT_EQ(document_save(&doc), 0);
        EXPECT_EQ(fake_editor.files["/bad/brocks1.txt"], stage_file_text(doc.cells));
    }
    // A real source with one spoiled character shows that the rest of the board still loads around
    // the bad cell.
    std::string source = read_file(stage_source_path("tools/stages/src", 1));
    size_t goal = source.find('@');
    source[goal] = '!'; // no such cell character
    fake_editor.files["/bad/stage01.txt"] = source;
    ASSERT_TRUE(document_open(&doc, "/bad/stage01.txt"));
    EXPECT_NE(doc.read_problem.find("unknown cell character"), std::string::npos);
    EXPECT_EQ(doc.format, StageFormat::StageSource);
    EXPECT_EQ(doc.cells[0][19], Wall);
    EXPECT_EQ(doc.cells[1][9], Start);
}

TEST_F(EditorModel, AKeptSolutionReplacesOnlyTheInputLines) {
    const std::string path = stage_source_path("tools/stages/src", 1);
    std::string original = read_file(path);
    // The added note stands after the inputs, so a save that cut everything below the solution
    // heading would lose it.
    fake_editor.files[path] = original + "; a note after the solution\n";
    ASSERT_TRUE(document_open(&doc, path));
    doc.solution = "right 5 hold 2\nclick 40 9 10 hold 4\n";
    // No cell changes here, so this flag alone makes the document unsaved.
    doc.solution_changed = true;
    EXPECT_TRUE(document_unsaved(&doc));
    ASSERT_EQ(document_save(&doc), 0);
    const std::string& saved = fake_editor.files[path];
    StageSource stage;
    std::string error;
    ASSERT_TRUE(parse_stage_source(saved, path, stage, error)) << error;
    ASSERT_EQ(stage.solution.size(), 2u);
    EXPECT_EQ(stage.solution[0].kind, StageInput::Right);
    EXPECT_EQ(stage.solution[1].frame, 40);
    EXPECT_EQ(stage.solution[1].hold, 4);
    // The input the stage came with must be gone, not merely followed by the new ones.
    EXPECT_EQ(saved.find("click 30 9 10"), std::string::npos);
    EXPECT_NE(saved.find("; a note after the solution\n"), std::string::npos);
    // Everything ahead of the solution heading has to keep its exact bytes.
    EXPECT_EQ(saved.substr(0, original.find("solution:")),
              original.substr(0, original.find("solution:")));
}

TEST_F(EditorModel, AFailedSaveLeavesTheDocumentUnsaved) {
    open_plain_board();
    // The stroke is left open on purpose of the check: a paint counts as unsaved work before
    // document_end_stroke is called.
    document_paint(&doc, 2, 2, Brick);
    fake_editor.fail_writes = true;
    EXPECT_NE(document_save(&doc), 0);
    EXPECT_TRUE(document_unsaved(&doc));
    EXPECT_EQ(fake_editor.files.count("/stages/brocks3.txt"), 0u);
}

TEST_F(EditorModel, WarningsNameWhatMakesAStageUnplayable) {
    const struct {
        const char* what;
        // Changes are laid over the plain board in order, and a cell not named keeps its content.
        // "Two Starts" adds one at (4,18) while the first stays at (1,18); "Start on the bottom
        // row" has to clear (1,18) first, or it would draw two warnings.
        std::vector<std::pair<std::pair<int, int>, int32_t>> paint; // (col,row) -> kind
        // A part of the expected text is enough. Support for the Start may be far away: with a
        // Spike at row 15 below a Start at row 2, no warning is due even though the floor is open.
        // An exit without an entrance is also accepted, but not the reverse.
        const char* warning;                                        // nullptr: none expected
    } cases[] = {
        {"a plain stage", {}, nullptr},
        {"no Start", {{{1, 18}, Empty}}, "No Start"},
        {"two Starts", {{{4, 18}, Start}}, "More than one Start"},
        {"no Goal", {{{18, 18}, Empty}}, "No Goal"},
        {"Start over a hole", {{{1, 19}, Empty}}, "nothing under it"},
        {"Start on the bottom row", {{{1, 18}, Empty}, {{6, 19}, Start}}, "nothing under it"},
        {"Start over a spike far below",
         {{{1, 19}, Empty}, {{1, 18}, Empty}, {{1, 2}, Start}, {{1, 15}, Spike}},
         nullptr},
        {"warp in only", {{{5, 18}, WarpIn}}, "warp entrance without an exit"},
        {"warp pair", {{{5, 18}, WarpIn}, {{9, 3}, WarpOut}}, nullptr},
        {"exit only", {{{9, 3}, WarpOut}}, nullptr},
        {"door only", {{{7, 18}, Door}}, "no key"},
        {"door and key", {{{7, 18}, Door}, {{3, 18}, Key}}, nullptr},
        {"blue/red switch alone", {{{7, 18}, BlueRedSwitchB}}, "blue/red switch"},
        {"blue/red switch, red ghost", {{{7, 18}, BlueRedSwitchA}, {{8, 10}, RedGhost}}, nullptr},
        {"blue/red switch, blue block", {{{7, 18}, BlueRedSwitchA}, {{8, 10}, BlueBlock}}, nullptr},
        {"blue/red switch, green ghost",
         {{{7, 18}, BlueRedSwitchA}, {{8, 10}, GreenGhost}},
         "blue/red switch"},
        {"green/yellow switch alone", {{{7, 18}, GreenYellowSwitchA}}, "green/yellow switch"},
        {"green/yellow switch, yellow ghost",
         {{{7, 18}, GreenYellowSwitchB}, {{8, 10}, YellowGhost}},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The board is opened anew for each case, so the paints of one do not leak into the next.
        open_plain_board();
        for (const auto& [at, kind] : c.paint) doc.cells[at.first][at.second] = kind;
        std::vector<std::string> warnings = document_warnings(&doc);
        if (!c.warning) {
            // The message after the check is built only when the check fails, so front() is not
            // reached on an empty list.
            EXPECT_TRUE(warnings.empty()) << warnings.front();
            continue;
        }
        // Exactly one warning is wanted, so a case must not set off a second rule by accident.
        ASSERT_EQ(warnings.size(), 1u) << warnings.size() << " warnings";
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
    }
}

TEST_F(EditorModel, ThePaletteHoldsEveryKindAStageFileCanHold) {
    const std::vector<int32_t>& kinds = palette_kinds();
    // The range starts below zero and includes TILE_IMAGE_COUNT itself. Comparing for equality
    // catches both a kind missing from the palette and one that does not belong there.
    for (int32_t code = -1; code <= TILE_IMAGE_COUNT; code++) {
        bool in_palette = std::find(kinds.begin(), kinds.end(), code) != kinds.end();
        EXPECT_EQ(in_palette, is_cell_kind(code)) << code;
    }
    EXPECT_STREQ(kind_name(MovableBlock), "MovableBlock");
}

} // namespace
