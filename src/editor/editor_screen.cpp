// The editor's window: the board drawn as the play screen draws it, the
// palette and status in the panel on its right, and the keys that save,
// undo, play-test, preview and measure the stage.
#include "editor/editor.h"

#include "content/content.h"
#include "core/angles.h"
#include "platform/rules/file_path.h"
#include "platform/platform.h"
#include "platform/platform_editor.h"
#include "platform/platform_tools.h"
#include "render/render.h"

#include <algorithm>

namespace {

// The palette: a grid of kinds in the panel right of the board.
constexpr int32_t PALETTE_X = BOARD_PIXELS + 8;
constexpr int32_t PALETTE_Y = 8;
constexpr int32_t PALETTE_PITCH = 24; // a cell and a gap
constexpr int32_t PALETTE_COLUMNS = 8;
constexpr int32_t TEXT_X = BOARD_PIXELS + 8;
constexpr int32_t LINE_PIXELS = 18;
constexpr size_t PANEL_LINE_CHARACTERS = 22; // what fits the panel's width
constexpr int32_t PREVIEW_GLOW_STRENGTH = 90;
constexpr int32_t SELECTED_GLOW_STRENGTH = 255;

int32_t palette_top_y() {
    int rows = (static_cast<int>(palette_kinds().size()) + PALETTE_COLUMNS - 1) / PALETTE_COLUMNS;
    return PALETTE_Y + rows * PALETTE_PITCH + 4;
}

int32_t selected_kind(const Editor* editor) {
    return palette_kinds()[editor->kind_index];
}

// The palette slot under a window position, -1 for none.
int palette_index_at(int32_t x, int32_t y) {
    if (x < PALETTE_X || y < PALETTE_Y) return -1;
    int col = (x - PALETTE_X) / PALETTE_PITCH, row = (y - PALETTE_Y) / PALETTE_PITCH;
    if (col >= PALETTE_COLUMNS) return -1;
    int index = row * PALETTE_COLUMNS + col;
    return index < static_cast<int>(palette_kinds().size()) ? index : -1;
}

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

// Splits a sentence into lines that fit the panel.
std::vector<std::string> wrapped(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        if (!line.empty() && line.size() + 1 + word.size() > PANEL_LINE_CHARACTERS) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

int32_t draw_lines(int32_t y, uint32_t colour, const std::string& text) {
    for (const std::string& line : wrapped(text)) {
        platform_draw_text(TEXT_X, y, colour, "%s", line.c_str());
        y += LINE_PIXELS;
    }
    return y;
}

void update_title(const Editor* editor) {
    std::string title = "brickwalk-edit - " + base_name(editor->doc.path);
    if (document_unsaved(&editor->doc)) title += " *";
    // The title tells what the window is doing, for a glance from the task bar.
    if (editor->mode == EditorMode::PlayTesting)
        title += " [play-test " + std::to_string(editor->test.misses + 1) + "]";
    if (editor->mode == EditorMode::Cleared) title += " [cleared]";
    platform_set_title(title.c_str());
}

// The path beside the stage file with another ending.
std::string beside(const std::string& path, const char* ending) {
    return path_without_ending(path) + ending;
}

// --- editing ---

void handle_pointer(Editor* editor) {
    int32_t x, y, buttons;
    platform_read_real_mouse(&x, &y, &buttons);
    // A press and release within one frame paints its cell all the same.
    int32_t presses = platform_take_button_presses();
    if (!editor->held_button) buttons |= presses;
    bool on_board = pixel_on_board(x, y);
    int col = x / CELL_PIXELS, row = y / CELL_PIXELS;

    if (editor->held_button && !(buttons & editor->held_button)) {
        document_end_stroke(&editor->doc);
        editor->held_button = 0;
        editor->board_revision++;
    }
    if (!editor->held_button && buttons) {
        int index = palette_index_at(x, y);
        if ((buttons & MOUSE_LEFT) && index >= 0) {
            editor->kind_index = index;
            return;
        }
        if (!on_board) return;
        editor->held_button = (buttons & MOUSE_LEFT) ? MOUSE_LEFT : MOUSE_RIGHT;
        editor->last_col = col;
        editor->last_row = row;
    }
    if (!editor->held_button || !on_board) return;
    int32_t kind = editor->held_button == MOUSE_LEFT ? selected_kind(editor) : Empty;
    document_paint_line(&editor->doc, editor->last_col, editor->last_row, col, row, kind);
    editor->last_col = col;
    editor->last_row = row;
    editor->board_revision++;
}

void change_kind(Editor* editor, int steps) {
    int count = static_cast<int>(palette_kinds().size());
    editor->kind_index = ((editor->kind_index + steps) % count + count) % count;
}

void save(Editor* editor) {
    if (document_save(&editor->doc) == 0)
        editor->message = "Saved " + base_name(editor->doc.path);
    else
        editor->message = "Could not save " + editor->doc.path;
}

void write_preview(Editor* editor) {
    PlayTest scratch = editor->test;
    play_test_set_up(&scratch, editor->doc.cells);
    game.glow_angle = 80.0f; // the next draw adds 10: the glow at its brightest
    platform_clear();
    draw_play_screen();
    std::string path = beside(editor->doc.path, ".png");
    editor->message = platform_save_frame_png(path.c_str()) == 0
                          ? "Preview written: " + base_name(path)
                          : "Could not write " + path;
    editor->drawn_revision = -1;
}

// --- play-test ---

void start_play_test(Editor* editor) {
    document_end_stroke(&editor->doc);
    editor->held_button = 0;
    editor->test.stage_number = document_play_stage(&editor->doc);
    play_test_set_up(&editor->test, editor->doc.cells);
    editor->test.misses = 0;
    editor->mode = EditorMode::PlayTesting;
    platform_take_button_presses(); // only clicks made in play count
    editor->message = "Play-test: Esc returns to editing";
}

void back_to_editing(Editor* editor) {
    platform_steer_mouse(0, 0, 0, 0);
    platform_take_button_presses(); // clicks made in play are no edits
    editor->mode = EditorMode::Editing;
    editor->drawn_revision = -1; // the play changed the record the board is drawn from
    editor->message.clear();
}

void keep_solution(Editor* editor) {
    std::string text = play_test_solution_text(editor->test.inputs);
    if (editor->doc.format == StageFormat::StageSource) {
        editor->doc.solution = text;
        editor->doc.solution_changed = true;
        save(editor);
        editor->message = "Solution kept and saved";
    } else {
        // A stage file has no room for a solution: it goes beside it, in the
        // form a stage source's solution section takes.
        std::string path = beside(editor->doc.path, ".solution.txt");
        editor->message = platform_write_host_file(path.c_str(), "solution:\n" + text) == 0
                              ? "Solution written to " + path
                              : "Could not write " + path;
    }
    back_to_editing(editor);
}

void play_frame(Editor* editor) {
    int32_t x, y, buttons;
    platform_read_real_mouse(&x, &y, &buttons);
    // On a slow machine a click can begin and end between two frames; the
    // game then sees it held for one frame, and the recording says so.
    buttons |= platform_take_button_presses();
    PlayResult result = play_test_frame(&editor->test, play_input_from_pointer(x, y, buttons));
    if (result == PlayResult::Cleared) {
        editor->mode = EditorMode::Cleared;
        platform_steer_mouse(0, 0, 0, 0);
    } else if (result == PlayResult::Missed) {
        editor->test.misses++;
        play_test_set_up(&editor->test, editor->doc.cells);
    }
}

// --- drawing ---

void draw_panel(const Editor* editor) {
    const uint32_t black = platform_make_colour(0, 0, 0);
    const uint32_t red = platform_make_colour(200, 0, 0);
    const uint32_t blue = platform_make_colour(0, 0, 160);
    platform_draw_image(BOARD_PIXELS, 0, game.img_status_panel, DRAW_OPAQUE);
    int32_t y = PALETTE_Y;
    if (editor->mode == EditorMode::Editing) {
        const auto& kinds = palette_kinds();
        for (size_t i = 0; i < kinds.size(); i++) {
            int32_t px = PALETTE_X + static_cast<int32_t>(i % PALETTE_COLUMNS) * PALETTE_PITCH;
            int32_t py = PALETTE_Y + static_cast<int32_t>(i / PALETTE_COLUMNS) * PALETTE_PITCH;
            draw_kind(kinds[i], px, py);
            if (static_cast<int>(i) == editor->kind_index)
                draw_glow(px, py, SELECTED_GLOW_STRENGTH);
        }
        int32_t x, y_mouse, buttons;
        platform_read_real_mouse(&x, &y_mouse, &buttons);
        int hovered = palette_index_at(x, y_mouse);
        y = palette_top_y();
        // The kind a left click paints, and the name of the one pointed at.
        draw_kind(selected_kind(editor), TEXT_X, y);
        platform_draw_text(TEXT_X + PALETTE_PITCH, y + 2, black, "%s",
                           kind_name(selected_kind(editor)));
        y += PALETTE_PITCH;
        if (hovered >= 0) y = draw_lines(y, black, std::string("> ") + kind_name(kinds[hovered]));
    } else {
        y = draw_lines(y, black, "Play-test, stage " + std::to_string(editor->test.stage_number));
        y = draw_lines(y, black,
                       "Clock " + std::to_string(game.time_left) + "  frame " +
                           std::to_string(editor->test.inputs.size()));
        if (editor->test.misses)
            y = draw_lines(y, red,
                           "Missed " + std::to_string(editor->test.misses) + "x: started again");
        if (editor->mode == EditorMode::Cleared) {
            y = draw_lines(y, blue, "Cleared! K: keep this as the solution. F5: test again.");
        }
        y = draw_lines(y, black, "Esc: back to editing");
    }
    if (!editor->doc.read_problem.empty())
        y = draw_lines(y, red, "Did not read cleanly: " + editor->doc.read_problem);
    if (editor->mode == EditorMode::Editing) {
        for (const std::string& w : document_warnings(&editor->doc)) y = draw_lines(y, red, w);
    }
    if (!editor->probe_result.empty()) y = draw_lines(y, blue, editor->probe_result);
    if (!editor->message.empty()) y = draw_lines(y, black, editor->message);
    if (editor->mode == EditorMode::Editing && y < BOARD_PIXELS - 3 * LINE_PIXELS)
        draw_lines(BOARD_PIXELS - 3 * LINE_PIXELS, black,
                   "^S save ^Z/^Y undo/redo F5 play F6 depth ^P preview");
}

void draw_editing(Editor* editor) {
    if (editor->drawn_revision != editor->board_revision) {
        play_test_set_up(&editor->test, editor->doc.cells);
        editor->drawn_revision = editor->board_revision;
    }
    draw_play_screen();
    int32_t x, y, buttons;
    platform_read_real_mouse(&x, &y, &buttons);
    if (pixel_on_board(x, y)) {
        int32_t cx = x / CELL_PIXELS * CELL_PIXELS, cy = y / CELL_PIXELS * CELL_PIXELS;
        draw_kind(selected_kind(editor), cx, cy);
        draw_glow(cx, cy, PREVIEW_GLOW_STRENGTH);
    }
}

} // namespace

bool editor_start(Editor* editor, const std::string& path) {
    if (!document_open(&editor->doc, path)) return false;
    play_test_keep_fresh_state(&editor->test);
    editor->test.stage_number = document_play_stage(&editor->doc);
    if (!editor->doc.existed) editor->message = "New file: an empty board";
    return true;
}

void editor_frame(Editor* editor) {
    poll_depth_probe(editor);
    for (int32_t key; (key = platform_next_editor_key()) != KeyNone;) {
        if (key == KeyPlayTest) {
            start_play_test(editor);
            continue;
        }
        if (editor->mode != EditorMode::Editing) {
            if (key == KeyBack) back_to_editing(editor);
            if (key == KeyKeep && editor->mode == EditorMode::Cleared) keep_solution(editor);
            continue;
        }
        if (key >= KeyDigit0 && key <= KeyDigit0 + 9) {
            // 1..9 and 0: the first ten kinds after Empty.
            int digit = key - KeyDigit0;
            editor->kind_index = digit == 0 ? 10 : digit;
        } else if (key == KeyNextKind) {
            change_kind(editor, 1);
        } else if (key == KeyPreviousKind) {
            change_kind(editor, -1);
        } else if (key == KeySave) {
            save(editor);
        } else if (key == KeyUndo) {
            editor->message = document_undo(&editor->doc) ? "Undone" : "Nothing to undo";
            editor->board_revision++;
        } else if (key == KeyRedo) {
            editor->message = document_redo(&editor->doc) ? "Redone" : "Nothing to redo";
            editor->board_revision++;
        } else if (key == KeyPreview) {
            write_preview(editor);
        } else if (key == KeyDepth) {
            start_depth_probe(editor);
        }
    }
    if (editor->mode == EditorMode::Editing) {
        // The wheel away from the user goes back through the palette.
        int32_t wheel = platform_take_wheel();
        if (wheel) change_kind(editor, -wheel);
        handle_pointer(editor);
        draw_editing(editor);
    } else if (editor->mode == EditorMode::PlayTesting) {
        platform_take_wheel();
        play_frame(editor);
    } else {
        draw_play_screen();
    }
    draw_panel(editor);
    update_title(editor);
}

void editor_end(Editor* editor) {
    if (editor->probe_child > 0) platform_stop_child(editor->probe_child);
    platform_remove_scratch_folder(editor->probe_folder);
    platform_steer_mouse(0, 0, 0, 0);
}
