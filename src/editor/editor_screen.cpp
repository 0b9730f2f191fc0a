// The editor's window: the board drawn as the play screen draws it, the
// palette and what the editor has to say in the panel on its right, and
// the key list over everything on F1.
#include "editor/editor.h"

#include "content/content.h"
#include "core/angles.h"
#include "platform/platform.h"
#include "platform/platform_editor.h"
#include "platform/rules/file_path.h"
#include "render/render.h"

#include <algorithm>

namespace {

// The palette: a grid of kinds in the panel right of the board.
constexpr int32_t PALETTE_X = BOARD_PIXELS + 8;
constexpr int32_t PALETTE_Y = 8;
constexpr int32_t PALETTE_PITCH = 24; // a cell and a gap
// Eight columns of 24 pixels after the 8 pixel margin end at 200, exactly PANEL_PIXELS, so a ninth
// column or a wider pitch would run off the window.
constexpr int32_t PALETTE_COLUMNS = 8;
constexpr int32_t TEXT_X = BOARD_PIXELS + 8;
constexpr int32_t LINE_PIXELS = 18;
constexpr int32_t PANEL_PIXELS = 200;                          // the panel's width
constexpr int32_t WINDOW_PIXELS = BOARD_PIXELS + PANEL_PIXELS; // across
constexpr size_t PANEL_LINE_CHARACTERS = 22;                   // what fits the panel's width
constexpr size_t WINDOW_LINE_CHARACTERS = 70;                  // what fits the window's width
constexpr size_t BOARD_LINE_CHARACTERS = 46;                   // what fits the board's width
// The panel's lines end this far above its bottom, where the key hint is.
constexpr int32_t PANEL_TEXT_BOTTOM = BOARD_PIXELS - 2 * LINE_PIXELS;
// Most lines a single note, problem or warning may take in the panel.
constexpr size_t NOTE_LINES = 5;
constexpr size_t FIELD_LINES = 3;
constexpr int32_t PREVIEW_GLOW_STRENGTH = 90;
constexpr int32_t SELECTED_GLOW_STRENGTH = 255;

// The first entry is the heading, which draw_key_list shows in yellow, so it has to stay first. An
// empty entry makes a gap, not a line of text.
const char* const KEY_LIST[] = {
    "Keys of the stage editor",
    "",
    "Left button: paint the chosen kind; a drag paints a line",
    "Right button: erase to Empty",
    "Wheel, [ ], Page Up, Page Down, 1-9, 0: choose the kind",
    "Ctrl+Z, Ctrl+Y: undo, redo",
    "Ctrl+S: save        Ctrl+Shift+S: save as another file",
    "Ctrl+O: open another file, or a pack (its folder or pack.txt)",
    "Ctrl+Page Down, Ctrl+Page Up: a pack's next and previous stage",
    "F5: play-test; Esc: back to the board",
    "K after a clear: keep the play as the stage's solution",
    "F6: measure the board's depth with the stages probe (again: show it)",
    "Ctrl+P: a picture of the board beside the file",
    "F1: this list (F1 or Esc closes it)",
    "",
    "Closing or opening over unsaved changes asks first:",
    "S saves, D drops the changes, Esc goes back to editing",
};

uint32_t black() {
    return platform_make_colour(0, 0, 0);
}
uint32_t red() {
    return platform_make_colour(200, 0, 0);
}
uint32_t blue() {
    return platform_make_colour(0, 0, 160);
}
// On the night sky the lists are drawn over.
uint32_t white() {
    return platform_make_colour(255, 255, 255);
}
uint32_t yellow() {
    return platform_make_colour(255, 230, 120);
}

// The play screen's sky, as far across as `width`: the lists are drawn on it.
void draw_sky(int32_t width) {
    platform_draw_image(0, 0, game.img_background1, DRAW_OPAQUE);
    if (width > BOARD_PIXELS)
        platform_draw_image(width - BOARD_PIXELS, 0, game.img_background1, DRAW_OPAQUE);
}

// Where the text below the palette starts. The division rounds up so that a part-filled row
// counts: 17 kinds give (17 + 7) / 8 = 3 rows, and 8 + 3 * 24 + 4 = 84.
int32_t palette_top_y() {
    int rows = (static_cast<int>(palette_kinds().size()) + PALETTE_COLUMNS - 1) / PALETTE_COLUMNS;
    return PALETTE_Y + rows * PALETTE_PITCH + 4;
}

int32_t selected_kind(const Editor* editor) {
    return palette_kinds()[editor->kind_index];
}

// x, y is the cell's top left corner. An image from spawn_code_image is turned about the cell's
// centre, hence the half cell added to both; on the ceiling, the half turn and the mirroring
// together amount to a plain flip.
void draw_kind(int32_t kind, int32_t x, int32_t y) {
    int32_t ceiling = 0;
    int32_t enemy = spawn_code_image(kind, &ceiling);
    if (enemy > 0) {
        platform_draw_image_rotated(x + CELL_PIXELS / 2, y + CELL_PIXELS / 2, 1.0,
                                    ceiling ? HALF_TURN : 0.0, enemy, DRAW_OPAQUE,
                                    ceiling ? DRAW_MIRRORED : DRAW_UNMIRRORED);
        return;
    }
    if (kind > 0 && kind < TILE_IMAGE_COUNT && game.tile_images[kind] > 0)
        platform_draw_image(x, y, game.tile_images[kind], DRAW_TRANSPARENT);
}

// Lines in the panel from `y`, never past its text area; the next free y.
int32_t draw_lines(int32_t y, uint32_t colour, const std::string& text,
                   size_t max_lines = FIELD_LINES) {
    for (const std::string& line : wrapped_lines(text, PANEL_LINE_CHARACTERS, max_lines)) {
        // A line at y reaches down to y + LINE_PIXELS, so the last may start one line above the
        // area's bottom. Callers that pass on the y returned after that draw nothing more.
        if (y > PANEL_TEXT_BOTTOM - LINE_PIXELS) break;
        // Names of files and packs come through here; used as the format itself, a % in one would
        // be read as a directive.
        platform_draw_text(TEXT_X, y, colour, "%s", line.c_str());
        y += LINE_PIXELS;
    }
    return y;
}

// Which stage of which pack the board is.
std::string pack_line(const Editor* editor) {
    std::string stage = std::to_string(editor->pack_stage);
    // A number past the pack's count is a stage not saved into the pack yet: with 5 stages, stage
    // 6 reads as "new stage 6".
    if (editor->pack_stage > editor->pack.stages) return editor->pack.name + ": new stage " + stage;
    return editor->pack.name + ": stage " + stage + " of " + std::to_string(editor->pack.stages);
}

// Rebuilt from the editor's state on each draw_editor call, so a mark goes away by itself when its
// state ends. The play-test mark counts tries, not misses: after two misses it shows 3.
void update_title(const Editor* editor) {
    std::string title = "brickwalk-edit - " + base_name(editor->doc.path);
    if (!editor->pack_folder.empty()) title += " (" + pack_line(editor) + ")";
    if (document_unsaved(&editor->doc)) title += " *";
    // The title tells what the window is doing, for a glance from the task bar.
    if (editor->mode == EditorMode::PlayTesting)
        title += " [play-test " + std::to_string(editor->test.misses + 1) + "]";
    if (editor->mode == EditorMode::Cleared) title += " [cleared]";
    if (editor->waiting != Waiting::None) title += " [question]";
    if (editor->verdict_shown && !editor->probe_lines.empty())
        title += " [" + editor->probe_lines.front() + "]";
    platform_set_title(title.c_str());
}

// --- the panel ---

int32_t draw_palette(const Editor* editor) {
    const auto& kinds = palette_kinds();
    for (size_t i = 0; i < kinds.size(); i++) {
        int32_t px = PALETTE_X + static_cast<int32_t>(i % PALETTE_COLUMNS) * PALETTE_PITCH;
        int32_t py = PALETTE_Y + static_cast<int32_t>(i / PALETTE_COLUMNS) * PALETTE_PITCH;
        draw_kind(kinds[i], px, py);
        if (static_cast<int>(i) == editor->kind_index) draw_glow(px, py, SELECTED_GLOW_STRENGTH);
    }
    int32_t x, y_mouse, buttons;
    platform_read_real_mouse(&x, &y_mouse, &buttons);
    int32_t y = palette_top_y();
    // The kind a left click paints, and what the pointer is over.
    draw_kind(selected_kind(editor), TEXT_X, y);
    platform_draw_text(TEXT_X + PALETTE_PITCH, y + 2, black(), "%s",
                       kind_name(selected_kind(editor)));
    y += PALETTE_PITCH;
    // The palette is asked first, then the board. Away from both, cell_under_pointer returns an
    // empty string, for which draw_lines draws nothing and returns y unchanged, so the lines below
    // move up.
    int hovered = palette_index_at(x, y_mouse);
    if (hovered >= 0) return draw_lines(y, black(), std::string("> ") + kind_name(kinds[hovered]));
    return draw_lines(y, black(), cell_under_pointer(editor, x, y_mouse));
}

// Shown in place of the palette outside Editing. The frame number is the length of the recording,
// since play_test_step adds one input per frame and play_test_set_up empties it.
int32_t draw_play_lines(const Editor* editor) {
    int32_t y = draw_lines(PALETTE_Y, black(),
                           "Play-test, stage " + std::to_string(editor->test.stage_number));
    y = draw_lines(y, black(),
                   "Clock " + std::to_string(game.time_left) + "  frame " +
                       std::to_string(editor->test.inputs.size()));
    if (editor->test.misses)
        y = draw_lines(y, red(),
                       "Missed " + std::to_string(editor->test.misses) + "x: started again");
    if (editor->mode == EditorMode::Cleared)
        y = draw_lines(y, blue(), "Cleared! K: keep this as the solution. F5: test again.");
    return draw_lines(y, black(), "Esc: back to editing");
}

void draw_question(const Editor* editor) {
    std::string name = base_name(editor->doc.path);
    std::string other = base_name(editor->waiting_path);
    int32_t y = PALETTE_Y;
    // Replacing a file has answers of its own, Enter or Esc, so it is finished here; the questions
    // below share S, D and Esc. editor_answer acts on these keys, so the wording and that function
    // must change together.
    if (editor->waiting == Waiting::ReplaceFile) {
        y = draw_lines(y, red(), editor->waiting_path + " is already there.", NOTE_LINES);
        y = draw_lines(y, black(), "Enter: replace it");
        draw_lines(y, black(), "Esc: keep it");
        return;
    }
    y = draw_lines(y, red(), name + " has unsaved changes.", NOTE_LINES);
    bool closing = editor->waiting == Waiting::Close;
    y = draw_lines(y, black(), closing ? "S: save, then close" : "S: save, then open " + other);
    y = draw_lines(y, black(),
                   closing ? "D: close, dropping them" : "D: open " + other + ", dropping them");
    draw_lines(y, black(), "Esc: back to editing");
}

void draw_typing(const Editor* editor) {
    bool open = editor->typing == PathPurpose::Open;
    int32_t y = draw_lines(PALETTE_Y, black(), open ? "Open the file:" : "Save as the file:");
    // The end of a long path is the part being typed.
    const size_t shown = PANEL_LINE_CHARACTERS * NOTE_LINES - 2;
    std::string path = editor->typed;
    if (path.size() > shown) path = ".." + path.substr(path.size() - shown);
    y = draw_lines(y, blue(), path + "_", NOTE_LINES);
    y = draw_lines(y + LINE_PIXELS / 2, black(), open ? "Enter: open" : "Enter: save");
    y = draw_lines(y, black(), "Esc: cancel");
    draw_lines(y, black(), "Ctrl+V: paste");
}

// A question hides the rest of the panel and wins over a path being typed. Otherwise the parts are
// stacked, each starting at the y the one before returned. When room runs out the later parts are
// lost first, so moving a part changes what a full panel still shows.
void draw_panel(const Editor* editor) {
    platform_draw_image(BOARD_PIXELS, 0, game.img_status_panel, DRAW_OPAQUE);
    if (editor->waiting != Waiting::None) return draw_question(editor);
    if (editor->typing != PathPurpose::None) return draw_typing(editor);
    int32_t y =
        editor->mode == EditorMode::Editing ? draw_palette(editor) : draw_play_lines(editor);
    if (!editor->pack_folder.empty()) y = draw_lines(y, black(), pack_line(editor));
    if (!editor->doc.read_problem.empty())
        y = draw_lines(y, red(), "Did not read cleanly: " + editor->doc.read_problem);
    if (editor->mode == EditorMode::Editing)
        for (const std::string& w : document_warnings(&editor->doc)) y = draw_lines(y, red(), w);
    // The whole verdict covers the board; the panel keeps its first line.
    if (!editor->probe_lines.empty()) y = draw_lines(y, blue(), editor->probe_lines.front());
    if (!editor->note.text.empty())
        y = draw_lines(y, editor->note.problem ? red() : black(), editor->note.text, NOTE_LINES);
    if (editor->mode == EditorMode::Editing)
        draw_lines(PANEL_TEXT_BOTTOM + LINE_PIXELS / 2, black(), "F1: keys  ^S save");
}

// --- the board and the key list ---

void draw_editing(Editor* editor) {
    // play_test_set_up resets the whole game and empties the recording, so it runs when the board
    // has changed and not on each frame. A change to the cells has to alter board_revision as
    // well, or the old board stays on the screen.
    if (editor->drawn_revision != editor->board_revision) {
        play_test_set_up(&editor->test, editor->doc.cells);
        editor->drawn_revision = editor->board_revision;
    }
    draw_play_screen();
    int32_t x, y, buttons;
    platform_read_real_mouse(&x, &y, &buttons);
    if (pixel_on_board(x, y) && editor->waiting == Waiting::None &&
        editor->typing == PathPurpose::None) {
        // Whole-number division drops the remainder, which gives the cell's top left corner. It
        // rounds negative positions towards zero, so the board test has to come first.
        int32_t cx = x / CELL_PIXELS * CELL_PIXELS, cy = y / CELL_PIXELS * CELL_PIXELS;
        draw_kind(selected_kind(editor), cx, cy);
        draw_glow(cx, cy, PREVIEW_GLOW_STRENGTH);
    }
}

// The whole verdict, over the board: each field on lines of its own.
void draw_verdict(const Editor* editor) {
    draw_sky(BOARD_PIXELS);
    int32_t y = PALETTE_Y;
    for (size_t i = 0; i < editor->probe_lines.size(); i++)
        for (const std::string& line :
             wrapped_lines(editor->probe_lines[i], BOARD_LINE_CHARACTERS, NOTE_LINES)) {
            // The colour goes by field, so a first field wrapped over two lines is yellow on both;
            // draw_key_list goes by position instead.
            platform_draw_text(PALETTE_Y, y, i == 0 ? yellow() : white(), "%s", line.c_str());
            y += LINE_PIXELS;
        }
    y += LINE_PIXELS / 2;
    platform_draw_text(PALETTE_Y, y, yellow(), "Esc, F6 or a click: back to the board");
}

void draw_key_list() {
    draw_sky(WINDOW_PIXELS);
    int32_t y = PALETTE_Y;
    for (const char* line : KEY_LIST) {
        for (const std::string& part : wrapped_lines(line, WINDOW_LINE_CHARACTERS, FIELD_LINES)) {
            platform_draw_text(PALETTE_Y, y, y == PALETTE_Y ? yellow() : white(), "%s",
                               part.c_str());
            y += LINE_PIXELS;
        }
        if (!*line) y += LINE_PIXELS / 2; // a blank line is half a line
    }
}

} // namespace

// The reverse of draw_palette's layout: the index into palette_kinds() at a pixel, or -1 where
// there is no kind. The gap after a kind counts as part of it.
int palette_index_at(int32_t x, int32_t y) {
    // Tested before the division, which rounds towards zero: a point 5 pixels left of the grid
    // would otherwise count as column 0.
    if (x < PALETTE_X || y < PALETTE_Y) return -1;
    int col = (x - PALETTE_X) / PALETTE_PITCH, row = (y - PALETTE_Y) / PALETTE_PITCH;
    // Without this a point right of the grid would name a kind in the next row: column 8 of row 0
    // gives index 8, which is row 1, column 0.
    if (col >= PALETTE_COLUMNS) return -1;
    int index = row * PALETTE_COLUMNS + col;
    return index < static_cast<int>(palette_kinds().size()) ? index : -1;
}

// Breaks text at spaces, filling a line for as long as the next word fits. A word longer than
// width is split into pieces of width characters; such a piece fills a line alone, so no space
// gets in between the pieces. Empty text gives no lines.
std::vector<std::string> wrapped_lines(const std::string& text, size_t width, size_t max_lines) {
    // Only what can show is looked at: a huge text costs no more than a short one.
    std::string shown = text.substr(0, width * max_lines + 1);
    bool cut = shown.size() < text.size();
    std::vector<std::string> lines;
    std::string line;
    for (size_t start = 0; start < shown.size();) {
        size_t end = std::min(shown.find(' ', start), shown.size());
        std::string word = shown.substr(start, std::min(end - start, width));
        start += word.size();
        if (start == end) start++; // past the space
        // The 1 is the space that would join the word on: with width 22, a line of 15 characters
        // takes a word of 6 (22 in all) but not one of 7 (23).
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
            if (lines.size() == max_lines) {
                cut = true;
                break;
            }
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!cut && !line.empty()) lines.push_back(line);
    if (cut && !lines.empty()) {
        // The dots have to fit into width too: with width 22 at most 19 characters of the line
        // stay. width is unsigned, so below 3 the subtraction would wrap to a huge number.
        std::string& last = lines.back();
        last = last.substr(0, std::min(last.size(), width - 3)) + "...";
    }
    return lines;
}

std::string cell_under_pointer(const Editor* editor, int32_t x, int32_t y) {
    if (!pixel_on_board(x, y)) return "";
    int col = x / CELL_PIXELS, row = y / CELL_PIXELS;
    // cells is indexed by column first, then row; swapped, the text would name the cell mirrored
    // across the diagonal.
    return "Cell " + std::to_string(col) + ", " + std::to_string(row) + ": " +
           kind_name(editor->doc.cells[col][row]);
}

// Draws from back to front: the board, the panel, then the verdict and the key list over them.
// PlayTesting has no branch because play_test_frame draws the screen itself after its step.
// Cleared draws without a step, so the finished play does not go on.
void draw_editor(Editor* editor) {
    if (editor->mode == EditorMode::Editing)
        draw_editing(editor);
    else if (editor->mode == EditorMode::Cleared)
        draw_play_screen();
    draw_panel(editor);
    if (editor->verdict_shown && editor->mode == EditorMode::Editing) draw_verdict(editor);
    if (editor->help) draw_key_list();
    update_title(editor);
}
