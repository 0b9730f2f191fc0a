// The editor's window as a designer meets it, frame by frame over the
// platform double: what the panel says after each action and for how long,
// what K keeps or refuses, and that nothing a file holds can make the panel
// draw without bound.
#include "editor/editor.h"

#include "content/content.h"
#include "editor_window.h"
#include "fake_editor_platform.h"
#include "trust_support.h"
#include "fake_platform.h"

#include <gtest/gtest.h>

namespace {

// A source whose board has a Wall floor and the given cells.
std::string source_with(std::initializer_list<std::tuple<int, int, char>> cells,
                        const std::string& after_board = "solution:\n") {
    std::string rows[BOARD_SIZE];
    for (auto& r : rows) r = std::string(BOARD_SIZE, '.');
    rows[BOARD_SIZE - 1] = std::string(BOARD_SIZE, 'X');
    for (auto [c, r, ch] : cells) rows[r][c] = ch;
    std::string text = "name: test\nboard:\n";
    for (auto& r : rows) text += r + "\n";
    return text + after_board;
}

TEST_F(EditorWindow, APaintedCellTakesAwayTheNoteOfAnEmptyNewFile) {
    start("/work/stage04.txt");
    EXPECT_TRUE(panel_says("New file"));
    paint_cell(5, 5);
    EXPECT_FALSE(panel_says("New file"));
}

TEST_F(EditorWindow, UndoneGoesOnceTheBoardIsEditedAgain) {
    start("/work/stage04.txt");
    paint_cell(5, 5);
    press(KeyUndo);
    EXPECT_TRUE(panel_says("Undone"));
    paint_cell(6, 6);
    EXPECT_FALSE(panel_says("Undone"));
    press(KeyUndo);
    press(KeyUndo);
    EXPECT_TRUE(panel_says("Nothing to undo"));
    paint_cell(6, 6);
    EXPECT_FALSE(panel_says("Nothing to undo"));
}

// A 1 MB word in a solution line once drew a 1 MB error text every frame.
TEST_F(EditorWindow, AHugeWordInAFileDrawsOnlyAFewShortLines) {
    const std::string word((1 << 20) - 2048, 'x'); // the file stays under the 1 MiB limit
    fake_editor.files["/work/stage05.txt"] =
        source_with({{1, 18, 'S'}, {15, 18, '@'}}, "solution:\n" + word + "\n");
    start("/work/stage05.txt");
    ASSERT_NE(editor->doc.read_problem, "");
    size_t drawn = 0, longest = 0;
    for (const std::string& text : fake.texts()) {
        drawn += text.size();
        longest = std::max(longest, text.size());
    }
    EXPECT_TRUE(panel_says("Did not read cleanly"));
    EXPECT_LE(longest, 80u);
    EXPECT_LE(drawn, 4096u);
}

// Stage 1's documented click, played in the editor, then K: the panel says
// what was kept and where, and keeps saying it while the board is looked at.
TEST_F(EditorWindow, KSaysWhatItKeptAndWhereAndTheNoteStays) {
    const std::string path = "/work/brocks1.txt";
    fake_editor.files[path] = read_file("date/stages/brocks1.txt");
    start(path);
    press(KeyPlayTest);
    // press() ran play frame 0; the click of "click 30 9 10 hold 3" follows.
    for (int f = 1; f < 600 && editor->mode == EditorMode::PlayTesting; f++) {
        bool held = f >= 30 && f < 33;
        point_at(held ? 9 * CELL_PIXELS + 10 : BOARD_PIXELS + 50, held ? 10 * CELL_PIXELS + 10 : 10,
                 held ? MOUSE_LEFT : 0);
        frame();
    }
    ASSERT_EQ(editor->mode, EditorMode::Cleared);
    press(KeyKeep);
    EXPECT_EQ(editor->mode, EditorMode::Editing);
    const std::string kept = "/work/brocks1.solution.txt";
    ASSERT_EQ(fake_editor.files.count(kept), 1u);
    EXPECT_EQ(fake_editor.files[kept], "solution:\nclick 30 9 10 hold 3\n");
    for (int f = 0; f < 3; f++) frame();
    EXPECT_TRUE(panel_says("kept")) << panel_text();
    EXPECT_TRUE(panel_says("brocks1.solution.txt")) << panel_text();
}

// The walker reaches the Goal by itself: the verifier refuses such a stage,
// so K keeps nothing and says why.
TEST_F(EditorWindow, KRefusesASolutionOfAStageThatClearsWithNoInput) {
    const std::string path = "/work/stage06.txt";
    const std::string text = source_with({{1, 18, 'S'}, {3, 18, 'k'}, {6, 18, '@'}});
    fake_editor.files[path] = text;
    start(path);
    press(KeyPlayTest);
    point_at(BOARD_PIXELS + 50, 10, 0);
    for (int f = 1; f < 600 && editor->mode == EditorMode::PlayTesting; f++) frame();
    ASSERT_EQ(editor->mode, EditorMode::Cleared);
    int writes = fake_editor.writes;
    press(KeyKeep);
    EXPECT_EQ(fake_editor.writes, writes);
    EXPECT_EQ(fake_editor.files[path], text);
    EXPECT_FALSE(editor->doc.solution_changed);
    EXPECT_TRUE(panel_says("no input")) << panel_text();
}

} // namespace
