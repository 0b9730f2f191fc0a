// One frame of the editor: the keys (to a question, the path being typed,
// the key list, the play-test or the board), the pointer painting the board,
// the play-test's frame, then the drawing.
#include "editor/editor.h"

#include "platform/platform.h"
#include "platform/platform_editor.h"
#include "platform/platform_tools.h"
#include "platform/rules/file_path.h"
#include "render/render.h"

namespace {

// The palette slot a digit key chooses: 1..9 the first nine kinds after
// Empty, 0 the tenth.
constexpr int TENTH_KIND = 10;

int32_t selected_kind(const Editor* editor) {
    return palette_kinds()[editor->kind_index];
}

void change_kind(Editor* editor, int steps) {
    int count = static_cast<int>(palette_kinds().size());
    editor->kind_index = ((editor->kind_index + steps) % count + count) % count;
}

// A stroke that changed the board makes notes about the board as it was stale.
void end_stroke(Editor* editor) {
    if (document_end_stroke(&editor->doc) && editor->note.until_edit) editor->note = PanelNote{};
    editor->held_button = 0;
    editor->board_revision++;
}

void handle_pointer(Editor* editor) {
    int32_t x, y, buttons;
    platform_read_real_mouse(&x, &y, &buttons);
    // A press and release within one frame paints its cell all the same.
    int32_t presses = platform_take_button_presses();
    if (!editor->held_button) buttons |= presses;
    bool on_board = pixel_on_board(x, y);
    int col = x / CELL_PIXELS, row = y / CELL_PIXELS;

    if (editor->held_button && !(buttons & editor->held_button)) end_stroke(editor);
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

void write_preview(Editor* editor) {
    PlayTest scratch = editor->test;
    play_test_set_up(&scratch, editor->doc.cells);
    game.glow_angle = 80.0f; // the next draw adds 10: the glow at its brightest
    platform_clear();
    draw_play_screen();
    std::string path = path_without_ending(editor->doc.path) + ".png";
    if (platform_save_frame_png(path.c_str()) == 0)
        say(editor, "Preview written: " + base_name(path));
    else
        say_problem(editor, "Could not write the preview " + path + "; the old one stays");
    editor->drawn_revision = -1;
}

// --- play-test ---

void start_play_test(Editor* editor) {
    end_stroke(editor);
    play_test_set_up(&editor->test, editor->doc.cells);
    editor->test.misses = 0;
    editor->mode = EditorMode::PlayTesting;
    platform_take_button_presses(); // only clicks made in play count
    say(editor, "Play-test: Esc returns to editing");
}

void back_to_editing(Editor* editor) {
    platform_steer_mouse(0, 0, 0, 0);
    platform_take_button_presses(); // clicks made in play are no edits
    editor->mode = EditorMode::Editing;
    editor->drawn_revision = -1; // the play changed the record the board is drawn from
    editor->note = PanelNote{};
}

// Keeps the recording once the verifier's own plays of it pass.
void keep_solution(Editor* editor) {
    std::string text = play_test_solution_text(editor->test.inputs);
    std::string refusal = play_test_refusal(&editor->test, editor->doc.cells, text);
    back_to_editing(editor);
    if (!refusal.empty()) {
        say_problem(editor, "Not kept: " + refusal + ".");
        return;
    }
    int inputs = 0;
    for (char c : text) inputs += c == '\n';
    std::string what = std::to_string(inputs) + (inputs == 1 ? " input" : " inputs");
    if (editor->doc.format == StageFormat::StageSource) {
        editor->doc.solution = text;
        editor->doc.solution_changed = true;
        std::string why;
        if (save_document(editor, &why))
            say(editor, "Solution kept (" + what + ") and saved in " + base_name(editor->doc.path));
        else
            say_problem(editor, "Solution kept, but " + editor->doc.path + " could not be saved: " +
                                    why + ". Ctrl+Shift+S saves it elsewhere");
        return;
    }
    // A stage file has no room for a solution: it goes beside it, in the
    // form a stage source's solution section takes.
    std::string path = path_without_ending(editor->doc.path) + ".solution.txt";
    std::string why;
    if (platform_write_host_file(path.c_str(), "solution:\n" + text, &why) == 0)
        say(editor, "Solution kept (" + what + ") in " + base_name(path) + " beside the file");
    else
        say_problem(editor, "Could not write the solution to " + path + ": " + why);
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

// --- keys ---

void start_typing(Editor* editor, PathPurpose purpose) {
    editor->typing = purpose;
    editor->typed = purpose == PathPurpose::SaveAs ? editor->doc.path : "";
    platform_editor_typing(1);
}

// The path line takes typed text, Backspace, Ctrl+V, Return and Escape.
void typing_key(Editor* editor, int32_t key) {
    if (key == KeyBackspace) {
        // A whole UTF-8 character: its continuation bytes, then its lead.
        std::string& typed = editor->typed;
        while (!typed.empty() && (typed.back() & 0xC0) == 0x80) typed.pop_back();
        if (!typed.empty()) typed.pop_back();
    } else if (key == KeyPaste) {
        editor->typed += platform_clipboard_text();
    } else if (key == KeyBack || key == KeyEnter) {
        PathPurpose purpose = editor->typing;
        editor->typing = PathPurpose::None;
        platform_editor_typing(0);
        if (key == KeyBack) return;
        if (purpose == PathPurpose::Open) editor_ask_open(editor, editor->typed);
        if (purpose == PathPurpose::SaveAs) editor_save_as(editor, editor->typed);
    }
}

void play_key(Editor* editor, int32_t key) {
    if (key == KeyBack) back_to_editing(editor);
    if (key == KeyKeep && editor->mode == EditorMode::Cleared) keep_solution(editor);
}

void editing_key(Editor* editor, int32_t key) {
    if (key >= KeyDigit0 && key <= KeyDigit0 + 9) {
        int digit = key - KeyDigit0;
        editor->kind_index = digit == 0 ? TENTH_KIND : digit;
    } else if (key == KeyNextKind || key == KeyPreviousKind) {
        change_kind(editor, key == KeyNextKind ? 1 : -1);
    } else if (key == KeySave) {
        end_stroke(editor);
        editor_save(editor);
    } else if (key == KeySaveAs || key == KeyOpen) {
        end_stroke(editor);
        start_typing(editor, key == KeySaveAs ? PathPurpose::SaveAs : PathPurpose::Open);
    } else if (key == KeyUndo || key == KeyRedo) {
        end_stroke(editor);
        bool undo = key == KeyUndo;
        bool done = undo ? document_undo(&editor->doc) : document_redo(&editor->doc);
        say_until_edit(editor, done ? (undo ? "Undone" : "Redone")
                                    : (undo ? "Nothing to undo" : "Nothing to redo"));
        editor->board_revision++;
    } else if (key == KeyNextStage || key == KeyPreviousStage) {
        end_stroke(editor);
        editor_ask_pack_stage(editor, key == KeyNextStage ? 1 : -1);
    } else if (key == KeyPreview) {
        write_preview(editor);
    } else if (key == KeyDepth) {
        start_depth_probe(editor);
    }
}

void handle_key(Editor* editor, int32_t key) {
    if (editor_answer(editor, key)) return;
    if (editor->typing != PathPurpose::None) {
        typing_key(editor, key);
        return;
    }
    if (key == KeyHelp || (editor->help && key == KeyBack)) {
        editor->help = !editor->help && key == KeyHelp;
        return;
    }
    if (editor->verdict_shown && (key == KeyBack || key == KeyDepth)) {
        editor->verdict_shown = false;
        return;
    }
    if (key == KeyPlayTest) {
        start_play_test(editor);
    } else if (editor->mode != EditorMode::Editing) {
        play_key(editor, key);
    } else {
        editing_key(editor, key);
    }
}

} // namespace

void editor_frame(Editor* editor) {
    poll_depth_probe(editor);
    for (int32_t key; (key = platform_next_editor_key()) != KeyNone;) handle_key(editor, key);
    if (editor->typing != PathPurpose::None) editor->typed += platform_take_typed_text();
    // The wheel away from the user goes back through the palette.
    int32_t wheel = platform_take_wheel();
    bool board_takes_input =
        editor->waiting == Waiting::None && editor->typing == PathPurpose::None && !editor->help;
    if (editor->mode == EditorMode::Editing) {
        if (wheel && board_takes_input) change_kind(editor, -wheel);
        if (board_takes_input)
            handle_pointer(editor);
        else
            platform_take_button_presses(); // a click on a question is no edit
    } else if (editor->mode == EditorMode::PlayTesting) {
        // A question or the key list holds the play where it is.
        if (board_takes_input)
            play_frame(editor);
        else
            draw_play_screen();
    }
    draw_editor(editor);
}
