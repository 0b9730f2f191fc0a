// Never losing a designer's work: the question before a close or an open
// over unsaved changes, Save As after a failed save, Open, the stage
// numbers a file may have, and what the window shows besides the board.
#include "editor/editor.h"

#include "editor_window.h"
#include "content/stage_format.h"
#include "fake_editor_platform.h"

#include <gtest/gtest.h>

namespace {

// A stage file of Empty cells with a Brick at (col, row), or none.
std::string stage_file_with_brick(int col = -1, int row = -1) {
    int32_t cells[BOARD_SIZE][BOARD_SIZE] = {};
    if (col >= 0) cells[col][row] = Brick;
    return stage_file_text(cells);
}

// Types `text` into the path line and presses Return.
void type_path(EditorWindow* window, const std::string& text) {
    fake_editor.typed = text;
    window->frame();
    window->press(KeyEnter);
}

struct Session : EditorWindow {
    // An existing stage file, painted once: unsaved work.
    void start_with_unsaved_work() {
        fake_editor.files["/work/brocks2.txt"] = stage_file_with_brick();
        start("/work/brocks2.txt");
        paint_cell(3, 3);
        ASSERT_TRUE(document_unsaved(&editor->doc));
    }
    std::string saved() { return fake_editor.files["/work/brocks2.txt"]; }
};

TEST_F(Session, ClosingWithoutUnsavedWorkClosesAtOnce) {
    fake_editor.files["/work/brocks2.txt"] = stage_file_with_brick();
    start("/work/brocks2.txt");
    editor_close_asked(editor.get(), true);
    EXPECT_TRUE(editor->quit);
}

TEST_F(Session, ClosingOverUnsavedWorkAsksAndEachAnswerDoesWhatItSays) {
    const struct {
        int32_t answer;
        bool quits;
        bool saved;
    } cases[] = {
        {KeyBack, false, false},
        {KeyAnswerDiscard, true, false},
        {KeyAnswerSave, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        fake_editor_reset();
        editor = std::make_unique<Editor>();
        start_with_unsaved_work();
        editor_close_asked(editor.get(), true);
        ASSERT_FALSE(editor->quit);
        frame();
        EXPECT_TRUE(panel_says("unsaved changes")) << panel_text();
        EXPECT_TRUE(panel_says("S: save")) << panel_text();
        EXPECT_TRUE(panel_says("D: close")) << panel_text();
        EXPECT_TRUE(panel_says("Esc")) << panel_text();
        // Other keys and clicks do nothing while it asks.
        press(KeyUndo);
        paint_cell(9, 9);
        EXPECT_EQ(editor->doc.cells[9][9], Empty);
        EXPECT_EQ(editor->doc.cells[3][3], Brick);
        press(c.answer);
        EXPECT_EQ(editor->quit, c.quits);
        EXPECT_EQ(saved() != stage_file_with_brick(), c.saved);
        if (!c.quits) { EXPECT_TRUE(document_unsaved(&editor->doc)); }
    }
}

// A signal (TERM at logout, Ctrl+C in the terminal) leaves nobody to ask.
TEST_F(Session, ASignalOverUnsavedWorkKeepsItBesideTheFileAndCloses) {
    start_with_unsaved_work();
    editor_close_asked(editor.get(), false);
    EXPECT_TRUE(editor->quit);
    EXPECT_EQ(saved(), stage_file_with_brick());
    ASSERT_EQ(fake_editor.files.count("/work/brocks2.unsaved.txt"), 1u);
    int32_t codes[BOARD_SIZE][BOARD_SIZE];
    const std::string& kept = fake_editor.files["/work/brocks2.unsaved.txt"];
    ASSERT_TRUE(read_stage_codes(kept.data(), kept.size(), codes));
    EXPECT_EQ(codes[3][3], Brick);
}

// brickwalk-edit missing-folder/new.txt: the save fails, and Save As
// puts the work somewhere that exists.
TEST_F(Session, AFailedSaveLeavesSaveAsAndSaveAsKeepsTheWork) {
    start("missing-folder/stage08.txt");
    paint_cell(4, 4);
    fake_editor.fail_writes = true;
    press(KeySave);
    EXPECT_TRUE(panel_says("Could not save")) << panel_text();
    EXPECT_TRUE(panel_says("Ctrl+Shift+S")) << panel_text();
    EXPECT_TRUE(editor->note.problem);
    fake_editor.fail_writes = false;
    press(KeySaveAs);
    ASSERT_EQ(editor->typing, PathPurpose::SaveAs);
    EXPECT_TRUE(fake_editor.typing);
    EXPECT_EQ(editor->typed, "missing-folder/stage08.txt"); // to be edited
    for (int i = 0; i < 26; i++) press(KeyBackspace);
    type_path(this, "/work/stage08.txt");
    EXPECT_EQ(editor->typing, PathPurpose::None);
    EXPECT_FALSE(fake_editor.typing);
    ASSERT_EQ(fake_editor.files.count("/work/stage08.txt"), 1u);
    EXPECT_EQ(editor->doc.path, "/work/stage08.txt");
    EXPECT_FALSE(document_unsaved(&editor->doc));
    StageDocument reread;
    ASSERT_TRUE(document_open(&reread, "/work/stage08.txt"));
    EXPECT_EQ(reread.format, StageFormat::StageSource);
    EXPECT_EQ(reread.cells[4][4], Brick);
}

TEST_F(Session, SaveAsOverAnotherFileAsksBeforeReplacingIt) {
    start_with_unsaved_work();
    fake_editor.files["/work/brocks3.txt"] = "other";
    press(KeySaveAs);
    editor->typed.clear();
    type_path(this, "/work/brocks3.txt");
    EXPECT_EQ(editor->waiting, Waiting::ReplaceFile);
    EXPECT_TRUE(panel_says("already there")) << panel_text();
    press(KeyBack);
    EXPECT_EQ(fake_editor.files["/work/brocks3.txt"], "other");
    EXPECT_EQ(editor->doc.path, "/work/brocks2.txt");
    press(KeySaveAs);
    editor->typed.clear();
    type_path(this, "/work/brocks3.txt");
    press(KeyEnter);
    EXPECT_NE(fake_editor.files["/work/brocks3.txt"], "other");
    EXPECT_EQ(editor->doc.path, "/work/brocks3.txt");
    EXPECT_EQ(saved(), stage_file_with_brick()); // the first file is as it was
}

TEST_F(Session, OpenOverUnsavedWorkAsksAndDiscardOpensTheOtherFile) {
    start_with_unsaved_work();
    fake_editor.files["/work/brocks4.txt"] = stage_file_with_brick(19, 19);
    press(KeyOpen);
    ASSERT_EQ(editor->typing, PathPurpose::Open);
    EXPECT_EQ(editor->typed, "");
    type_path(this, "/work/brocks4.txt");
    ASSERT_EQ(editor->waiting, Waiting::OpenOver);
    EXPECT_TRUE(panel_says("brocks4.txt")) << panel_text();
    press(KeyAnswerDiscard);
    EXPECT_EQ(editor->doc.path, "/work/brocks4.txt");
    EXPECT_EQ(editor->doc.cells[19][19], Brick);
    EXPECT_EQ(editor->test.stage_number, 4);
    EXPECT_EQ(saved(), stage_file_with_brick());
    EXPECT_TRUE(document_undo(&editor->doc) == false); // a fresh history
}

TEST_F(Session, TheTypedPathTakesPasteAndBackspaceWholeCharacters) {
    start("/work/stage04.txt");
    press(KeyOpen);
    fake_editor.typed = "/tmp/ステ";
    frame();
    press(KeyBackspace);
    EXPECT_EQ(editor->typed, "/tmp/ス");
    fake_editor.clipboard = "/work/brocks9.txt";
    press(KeyPaste);
    EXPECT_EQ(editor->typed, "/tmp/ス/work/brocks9.txt");
    press(KeyBack); // cancelled: nothing opened
    EXPECT_EQ(editor->typing, PathPurpose::None);
    EXPECT_EQ(editor->doc.path, "/work/stage04.txt");
}

// Stage numbers run 1..20 (the game's stages); a file named for another
// number is no stage of the game and is refused, where it would once have
// been played and saved as stage 1.
TEST_F(Session, AFileNamedForAStageThereIsNotIsRefusedWithTheReason) {
    for (const char* name : {"/work/stage21.txt", "/work/brocks99.txt"}) {
        SCOPED_TRACE(name);
        std::string why;
        Editor fresh;
        EXPECT_FALSE(editor_start(&fresh, name, &why));
        EXPECT_NE(why.find("from 1 to 20"), std::string::npos) << why;
    }
    start("/work/stage20.txt");
    EXPECT_EQ(editor->test.stage_number, 20);
    paint_cell(2, 2);
    press(KeySaveAs);
    editor->typed.clear();
    type_path(this, "/work/stage21.txt");
    EXPECT_EQ(fake_editor.files.count("/work/stage21.txt"), 0u);
    EXPECT_TRUE(panel_says("from 1 to 20")) << panel_text();
    press(KeyOpen);
    type_path(this, "/work/brocks21.txt");
    EXPECT_EQ(editor->waiting, Waiting::None); // refused before any question
    EXPECT_EQ(editor->doc.path, "/work/stage20.txt");
    EXPECT_TRUE(panel_says("Not opened")) << panel_text();
    // A name with no number is played as the first stage.
    Editor unnamed;
    std::string why;
    EXPECT_TRUE(editor_start(&unnamed, "/work/my-stage.txt", &why)) << why;
    EXPECT_EQ(unnamed.test.stage_number, 1);
}

TEST_F(Session, F1ListsTheKeysAndHoldsTheBoardUntilClosed) {
    start("/work/stage04.txt");
    press(KeyHelp);
    for (const char* key : {"Ctrl+O", "Ctrl+Shift+S", "F5", "F6", "Ctrl+P", "Esc"})
        EXPECT_TRUE(panel_says(key)) << key << "\n" << panel_text();
    paint_cell(5, 5);
    EXPECT_EQ(editor->doc.cells[5][5], Empty);
    press(KeyBack);
    EXPECT_FALSE(editor->help);
    paint_cell(5, 5);
    EXPECT_EQ(editor->doc.cells[5][5], Brick);
}

TEST_F(Session, ThePanelNamesTheCellUnderThePointer) {
    start("/work/stage04.txt");
    point_at(7 * CELL_PIXELS + 3, 19 * CELL_PIXELS + 12, 0);
    frame();
    EXPECT_TRUE(panel_says("Cell 7, 19: Wall")) << panel_text();
    point_at(BOARD_PIXELS + 150, 390, 0); // the panel: no cell
    frame();
    EXPECT_FALSE(panel_says("Cell ")) << panel_text();
}

} // namespace
