// The editor's files as a designer meets them: opening, saving, Save As,
// the question before unsaved work would be lost, and closing. Nothing a
// designer made is dropped without a yes: a failed save leaves the window
// open for Save As, and a close by a signal keeps the work beside the file.
#include "editor/editor.h"

#include "content/stage_format.h"
#include "content/stage_pack.h"
#include "platform/platform_editor.h"
#include "platform/rules/file_path.h"

#include <cstdio>

namespace {

// Where the work goes when a signal closes the editor over unsaved changes:
// "stage07.txt" keeps it in "stage07.unsaved.txt".
constexpr const char* UNSAVED_ENDING = ".unsaved";

// Why a file of this name cannot be a stage of the game, "" when it can:
// its number must be one of the game's (a name without one is played as the
// first). A pack's stages are numbered by the pack.
std::string stage_number_problem(const std::string& path) {
    int number = stage_number_of_name(base_name(path));
    if (number <= LAST_STAGE) return "";
    return base_name(path) + " would be stage " + std::to_string(number) +
           ", but the stages run from 1 to " + std::to_string(LAST_STAGE);
}

// The stage the board is played as: its pack's number for it, or its own
// number, else the first.
int play_stage_of(const Editor* editor) {
    if (!editor->pack_folder.empty()) return editor->pack_stage;
    int number = document_stage_number(&editor->doc);
    return number >= FIRST_STAGE ? number : FIRST_STAGE;
}

void leave_pack(Editor* editor) {
    editor->pack_folder.clear();
    editor->pack = StagePack{};
    editor->pack_stage = 0;
}

// Opens a file or a pack into the editor; false with `why`, nothing changed.
bool open_path(Editor* editor, const std::string& path, std::string* why) {
    std::string folder;
    if (path_names_pack(path, &folder)) return open_pack(editor, folder, why);
    *why = stage_number_problem(path);
    StageDocument opened;
    if (!why->empty() || !document_open(&opened, path, why)) return false;
    editor->doc = std::move(opened);
    leave_pack(editor);
    return true;
}

// The window's state for a newly opened document.
void take_document(Editor* editor) {
    editor->mode = EditorMode::Editing;
    editor->held_button = 0;
    editor->test.stage_number = play_stage_of(editor);
    editor->board_revision++;
    stop_depth_probe(editor); // measuring another board
    editor->probe_lines.clear();
    editor->verdict_shown = false;
    if (!editor->pack_folder.empty() && editor->pack_stage > editor->pack.stages)
        say_until_edit(editor, "A new stage: an empty board; a save adds it to the pack");
    else if (!editor->pack_folder.empty())
        say_until_edit(editor, "Opened stage " + std::to_string(editor->pack_stage));
    else if (!editor->doc.existed)
        say_until_edit(editor, "New file: an empty board");
    else
        say_until_edit(editor, "Opened " + base_name(editor->doc.path));
}

void open_now(Editor* editor, const std::string& path) {
    std::string why;
    if (!open_path(editor, path, &why)) {
        say_problem(editor, "Not opened: " + base_name(path) + ": " + why);
        return;
    }
    take_document(editor);
}

void open_stage_now(Editor* editor, int number) {
    std::string why;
    if (!open_pack_stage(editor, number, &why)) {
        say_problem(editor, "Not opened: " + why);
        return;
    }
    take_document(editor);
}

// Save As takes the stage out of its pack: the copy is a file of its own.
void save_as_now(Editor* editor, const std::string& path) {
    std::string why;
    if (document_save_as(&editor->doc, path, &why) != 0) {
        say_problem(editor, "Could not save " + path + ": " + why);
        return;
    }
    leave_pack(editor);
    editor->test.stage_number = play_stage_of(editor);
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
void go_on(Editor* editor, Waiting what, const std::string& path, int stage) {
    if (what == Waiting::Close) editor->quit = true;
    if (what == Waiting::OpenOver && stage > 0) open_stage_now(editor, stage);
    if (what == Waiting::OpenOver && stage == 0) open_now(editor, path);
}

// Shows the question before work would be lost to opening something else.
void ask_before_opening(Editor* editor, const std::string& path, int stage) {
    editor->waiting = Waiting::OpenOver;
    editor->waiting_path = path;
    editor->waiting_stage = stage;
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

bool editor_can_open(const std::string& path, std::string* why) {
    std::string folder;
    *why = path_names_pack(path, &folder) ? "" : stage_number_problem(path);
    return why->empty();
}

bool editor_start(Editor* editor, const std::string& path, std::string* why) {
    if (!open_path(editor, path, why)) return false;
    play_test_keep_fresh_state(&editor->test);
    take_document(editor);
    if (editor->doc.existed) editor->note = PanelNote{};
    return true;
}

void editor_ask_open(Editor* editor, const std::string& path) {
    if (path.empty()) return;
    std::string why = stage_number_problem(path);
    if (!why.empty()) {
        say_problem(editor, "Not opened: " + why);
        return;
    }
    if (document_unsaved(&editor->doc))
        ask_before_opening(editor, path, 0);
    else
        open_now(editor, path);
}

void editor_ask_pack_stage(Editor* editor, int step) {
    if (editor->pack_folder.empty()) {
        say_problem(editor, "No pack is open: Ctrl+O opens a pack's folder or its pack.txt");
        return;
    }
    std::string why;
    int number = pack_stage_after(editor, step, &why);
    if (number == 0) {
        say_problem(editor, why);
        return;
    }
    if (document_unsaved(&editor->doc))
        ask_before_opening(editor, pack_source_file(number), number);
    else
        open_stage_now(editor, number);
}

bool save_document(Editor* editor, std::string* why) {
    if (!editor->pack_folder.empty()) return save_pack_stage(editor, why);
    return document_save(&editor->doc, why) == 0;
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
    platform_editor_typing(0);
    editor->help = false;
}

void editor_save(Editor* editor) {
    std::string why;
    if (save_document(editor, &why)) {
        say_until_edit(editor, "Saved " + base_name(editor->doc.path));
        return;
    }
    say_problem(editor, "Could not save " + editor->doc.path + ": " + why +
                            ". Ctrl+Shift+S saves it elsewhere");
}

void editor_save_as(Editor* editor, const std::string& path) {
    if (path.empty()) return;
    std::string why = stage_number_problem(path);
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
    int stage = editor->waiting_stage;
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
        go_on(editor, what, path, stage);
    } else if (key == KeyAnswerSave) {
        editor->waiting = Waiting::None;
        editor_save(editor);
        if (!document_unsaved(&editor->doc)) go_on(editor, what, path, stage);
    }
    return true;
}

void editor_end(Editor* editor) {
    stop_depth_probe(editor);
    platform_steer_mouse(0, 0, 0, 0);
}
