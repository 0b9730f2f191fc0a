// The editor's files as a designer meets them: opening, saving, Save As,
// the question before unsaved work would be lost, and closing. Nothing a
// designer made is dropped without a yes: a failed save leaves the window
// open for Save As, and a close by a signal keeps the work beside the file.
#include "editor/editor.h"

#include "content/stage_format.h"
#include "platform/platform_editor.h"
#include "platform/rules/file_path.h"

#include <cstdio>

namespace {

// Where the work goes when a signal closes the editor over unsaved changes:
// "stage07.txt" keeps it in "stage07.unsaved.txt".
constexpr const char* UNSAVED_ENDING = ".unsaved";

// Why a file of this name cannot be a stage here, "" when it can: its
// number must be one of the stages there are (a name without a number is
// played as the first).
std::string stage_number_problem(const Editor* editor, const std::string& path) {
    int number = stage_number_of_name(base_name(path));
    if (number <= editor->stage_count) return "";
    return base_name(path) + " would be stage " + std::to_string(number) +
           ", but the stages run from 1 to " + std::to_string(editor->stage_count);
}

// The stage the board is played as: its own number, else the first.
int play_stage_of(const StageDocument* doc) {
    int number = document_stage_number(doc);
    return number >= FIRST_STAGE ? number : FIRST_STAGE;
}

// The window's state for a newly opened document.
void take_document(Editor* editor) {
    editor->mode = EditorMode::Editing;
    editor->held_button = 0;
    editor->test.stage_number = play_stage_of(&editor->doc);
    editor->board_revision++;
    editor->probe_lines.clear(); // a verdict on another board
    editor->verdict_shown = false;
    if (!editor->doc.existed)
        say_until_edit(editor, "New file: an empty board");
    else
        say_until_edit(editor, "Opened " + base_name(editor->doc.path));
}

void open_now(Editor* editor, const std::string& path) {
    std::string why = stage_number_problem(editor, path);
    StageDocument opened;
    if (why.empty() && !document_open(&opened, path, &why)) why = base_name(path) + ": " + why;
    if (!why.empty()) {
        say_problem(editor, "Not opened: " + why);
        return;
    }
    editor->doc = std::move(opened);
    take_document(editor);
}

void save_as_now(Editor* editor, const std::string& path) {
    std::string why;
    if (document_save_as(&editor->doc, path, &why) != 0) {
        say_problem(editor, "Could not save " + path + ": " + why);
        return;
    }
    editor->test.stage_number = play_stage_of(&editor->doc);
    say_until_edit(editor, "Saved as " + path);
}

// The work kept when nobody is there to answer (a signal closed the editor).
void keep_unsaved_work(Editor* editor) {
    std::string name = base_name(editor->doc.path);
    size_t dot = name.rfind('.');
    std::string ending = dot == std::string::npos ? "" : name.substr(dot);
    std::string path = path_without_ending(editor->doc.path) + UNSAVED_ENDING + ending;
    std::string why;
    if (platform_write_host_file(path.c_str(), document_bytes(&editor->doc), &why) == 0)
        std::fprintf(stderr, "brickwalk-edit: closed with unsaved changes; they are in %s\n",
                     path.c_str());
    else
        std::fprintf(stderr,
                     "brickwalk-edit: closed with unsaved changes; could not keep them "
                     "in %s: %s\n",
                     path.c_str(), why.c_str());
}

// What the question held back, now that the work is saved or let go.
void go_on(Editor* editor, Waiting what, const std::string& path) {
    if (what == Waiting::Close) editor->quit = true;
    if (what == Waiting::OpenOver) open_now(editor, path);
}

} // namespace

void say(Editor* editor, const std::string& text) {
    editor->note = PanelNote{text, false, false};
}

void say_until_edit(Editor* editor, const std::string& text) {
    editor->note = PanelNote{text, false, true};
}

void say_problem(Editor* editor, const std::string& text) {
    editor->note = PanelNote{text, true, false};
}

bool editor_start(Editor* editor, const std::string& path, std::string* why) {
    *why = stage_number_problem(editor, path);
    if (!why->empty()) return false;
    if (!document_open(&editor->doc, path, why)) return false;
    play_test_keep_fresh_state(&editor->test);
    take_document(editor);
    if (editor->doc.existed) editor->note = PanelNote{};
    return true;
}

void editor_ask_open(Editor* editor, const std::string& path) {
    if (path.empty()) return;
    std::string why = stage_number_problem(editor, path);
    if (!why.empty()) {
        say_problem(editor, "Not opened: " + why);
        return;
    }
    if (!document_unsaved(&editor->doc)) {
        open_now(editor, path);
        return;
    }
    editor->waiting = Waiting::OpenOver;
    editor->waiting_path = path;
}

void editor_close_asked(Editor* editor, bool by_window) {
    document_end_stroke(&editor->doc);
    if (!document_unsaved(&editor->doc)) {
        editor->quit = true;
        return;
    }
    if (!by_window) {
        keep_unsaved_work(editor);
        editor->quit = true;
        return;
    }
    editor->waiting = Waiting::Close;
    editor->typing = PathPurpose::None;
    editor->help = false;
}

void editor_save(Editor* editor) {
    std::string why;
    if (document_save(&editor->doc, &why) == 0) {
        say_until_edit(editor, "Saved " + base_name(editor->doc.path));
        return;
    }
    say_problem(editor, "Could not save " + editor->doc.path + ": " + why +
                            ". Ctrl+Shift+S saves it elsewhere");
}

void editor_save_as(Editor* editor, const std::string& path) {
    if (path.empty()) return;
    std::string why = stage_number_problem(editor, path);
    if (!why.empty()) {
        say_problem(editor, "Not saved: " + why);
        return;
    }
    std::string ignored;
    bool there = platform_read_host_file(path.c_str(), &ignored, 0) != 1;
    if (there && path != editor->doc.path) {
        editor->waiting = Waiting::ReplaceFile;
        editor->waiting_path = path;
        return;
    }
    save_as_now(editor, path);
}

bool editor_answer(Editor* editor, int32_t key) {
    Waiting what = editor->waiting;
    if (what == Waiting::None) return false;
    std::string path = editor->waiting_path;
    if (key == KeyBack) {
        editor->waiting = Waiting::None;
        return true;
    }
    if (what == Waiting::ReplaceFile) {
        if (key != KeyEnter) return true;
        editor->waiting = Waiting::None;
        save_as_now(editor, path);
        return true;
    }
    if (key == KeyAnswerDiscard) {
        editor->waiting = Waiting::None;
        go_on(editor, what, path);
    } else if (key == KeyAnswerSave) {
        editor->waiting = Waiting::None;
        editor_save(editor);
        if (!document_unsaved(&editor->doc)) go_on(editor, what, path);
    }
    return true;
}

void editor_end(Editor* editor) {
    if (editor->probe_child > 0) platform_stop_child(editor->probe_child);
    editor->probe_child = -1;
    platform_remove_scratch_folder(editor->probe_folder);
    editor->probe_folder.clear();
    platform_steer_mouse(0, 0, 0, 0);
}
