// The stage editor's own state and procedures: the document being edited
// (board, where it came from, its edit history) and the window around it.
// The game's record is only borrowed for drawing and play-testing.
#pragma once

#include "content/solution.h"
#include "content/stage_pack.h"
#include "core/game_state.h"

#include <cstdint>
#include <string>
#include <vector>

// --- editor_board.cpp: the board, its history and its warnings ---

enum class StageFormat {
    StageFile,   // the game's file: 400 integers column by column
    StageSource, // a readable source: legend characters, name, solution
};

struct CellEdit {
    int col, row;
    int32_t before, after;
};

// One undo step: everything a single click or drag changed.
struct EditStep {
    std::vector<CellEdit> edits;
};

// Cleared whole by document_open; the history lives as long as the file is open.
struct StageDocument {
    std::string path;
    StageFormat format = StageFormat::StageFile;
    int32_t cells[BOARD_SIZE][BOARD_SIZE] = {};        // [column][row] cell kinds
    int32_t opened_cells[BOARD_SIZE][BOARD_SIZE] = {}; // as read or last saved
    std::string opened_bytes; // the file as read or last saved ("" when new)
    bool existed = false;     // the file was there when opened
    std::string read_problem; // why the file did not read cleanly, "" when it did
    std::string solution;     // kept play-test lines to write, "" for none
    bool solution_changed = false;
    std::vector<EditStep> undo_steps, redo_steps;
    EditStep stroke; // the click or drag in progress
    bool in_stroke = false;
};

void document_clear(StageDocument* doc); // an empty board with a Wall floor
// Sets one cell within the current stroke (opening one if none is open).
void document_paint(StageDocument* doc, int col, int row, int32_t kind);
// Every cell on the straight line between two cells, ends included.
void document_paint_line(StageDocument* doc, int from_col, int from_row, int to_col, int to_row,
                         int32_t kind);
// Closes the stroke as one undo step; true when it changed a cell.
bool document_end_stroke(StageDocument* doc);
bool document_undo(StageDocument* doc); // false when there is nothing to undo
bool document_redo(StageDocument* doc);
bool document_board_changed(const StageDocument* doc); // since opened or saved
bool document_unsaved(const StageDocument* doc);

// What would make the stage unplayable or unfair, one short sentence each.
std::vector<std::string> document_warnings(const StageDocument* doc);

// Every kind a stage file can hold, in palette order, and its name.
const std::vector<int32_t>& palette_kinds();
const char* kind_name(int32_t kind);

// --- editor_document.cpp: both formats as bytes (no file system) ---

// The document for `bytes` read from `path`: a stage source when the text
// has a "board:" line, else a stage file; one that does not read cleanly
// gives what the reading rule makes of it and sets read_problem.
void document_read(StageDocument* doc, const std::string& path, const std::string& bytes);
// A document for a file not there yet: an empty board, a source when the
// name starts as a source's does.
void document_new(StageDocument* doc, const std::string& path);
// The bytes a save would write now.
std::string document_bytes(const StageDocument* doc);
// What a successful write of `bytes` makes of the document: saved, clean.
void document_saved(StageDocument* doc, const std::string& bytes);
// The stage number the file's name gives (brocks7.txt, stage07.txt), else 0.
int document_stage_number(const StageDocument* doc);
// A complete stage source for the board, for tools that read sources.
std::string board_source_text(const StageDocument* doc);
// The path without the ending of its file's name ("a/stage07.txt" gives
// "a/stage07"), for files written beside it.
std::string path_without_ending(const std::string& path);

// --- editor_files.cpp: the document through the platform ---

// Opens `path`: a missing file gives an empty board. False, with the reason
// in `why`, when the file exists but cannot be read.
bool document_open(StageDocument* doc, const std::string& path, std::string* why = nullptr);
// Writes the file safely; 0 on success, else -1 with the reason in `why`.
int document_save(StageDocument* doc, std::string* why = nullptr);
// Writes the document to `path` instead and makes that its file.
int document_save_as(StageDocument* doc, const std::string& path, std::string* why = nullptr);

// --- editor_playtest.cpp: playing the edited board with the game's rules ---

struct PlayTest {
    GameState fresh;               // the record after start-up, before any stage
    int stage_number = 1;          // what the panel shows and the background follows
    std::vector<PlayInput> inputs; // one per frame played so far
    int misses = 0;
};

// Keeps the start-up record (images and sounds loaded) for fresh set-ups.
void play_test_keep_fresh_state(PlayTest* test);
// The record as a player has it on the first play frame of this board, the
// way the game enters a stage from the title's continue line and the ready
// screen (without writing the save file).
void play_test_set_up(PlayTest* test, const int32_t cells[BOARD_SIZE][BOARD_SIZE]);
// Runs one play frame with `input` (the pointer is steered to match it, as
// play_input_pointer places it), without drawing. A life lost or the clock
// run out is a miss.
PlayResult play_test_step(PlayTest* test, const PlayInput& input);
// The same step, then the play screen drawn.
PlayResult play_test_frame(PlayTest* test, const PlayInput& input);
// The board played afresh with `inputs` (moved by `shift` frames) to its end,
// unseen, as the verifier plays a solution.
PlayEnd play_test_replay(PlayTest* test, const int32_t cells[BOARD_SIZE][BOARD_SIZE],
                         const std::vector<StageInput>& inputs, int shift);
// Why the verifier would refuse the recording `text` as this board's
// solution, "" when it would prove it (content/solution.h's rules).
std::string play_test_refusal(PlayTest* test, const int32_t cells[BOARD_SIZE][BOARD_SIZE],
                              const std::string& text);

// --- the window ---

enum class EditorMode { Editing, PlayTesting, Cleared };

// A line in the panel about the last thing done.
struct PanelNote {
    std::string text;
    bool problem = false;    // red: something asked for did not happen
    bool until_edit = false; // about the board as it was: the next edit takes it away
};

// What the panel's path line is being typed for.
enum class PathPurpose { None, Open, SaveAs };
// What waits for the designer's answer about unsaved work or a file there.
enum class Waiting { None, Close, OpenOver, ReplaceFile };

// Cleared whole at start; the document's part again on each open.
struct Editor {
    StageDocument doc;
    std::string pack_folder; // the pack the document is a stage of, "" for none
    StagePack pack;          // its pack.txt, while one is open
    int pack_stage = 0;      // the document's stage in it
    int kind_index = 1;      // into palette_kinds(); Brick
    EditorMode mode = EditorMode::Editing;
    int held_button = 0; // the button painting the current stroke, 0 none
    int last_col = -1, last_row = -1;
    int board_revision = 0, drawn_revision = -1;
    PanelNote note;
    PathPurpose typing = PathPurpose::None;
    std::string typed;               // the path typed so far
    Waiting waiting = Waiting::None; // a question is shown while not None
    std::string waiting_path;        // the file the question is about
    int waiting_stage = 0;           // or the pack's stage it is about
    bool help = false;               // the key list covers the window
    PlayTest test;
    // The depth meter's probe, running as a child process.
    int probe_child = -1;
    std::string probe_folder;
    std::vector<std::string> probe_lines; // the last verdict, a line a field
    int probed_revision = -1;             // the board the verdict is about
    bool verdict_shown = false;           // the whole verdict covers the board
    bool quit = false;
};

// --- editor_depth.cpp: the depth meter ---

// The probe's verdict on a stage (its "--verdict" block), field by field
// as the probe prints them; `found` is false when the output has no block.
struct ProbeVerdict {
    bool found = false;
    bool pass = false;
    std::string actions, min_actions, shortest, windows, random, naive, needs, breaks;
};
ProbeVerdict parse_probe_verdict(const std::string& probe_output);
// The verdict as the panel shows it, a short line a field; a probe that
// printed no verdict is said with its exit status.
std::vector<std::string> verdict_lines(const ProbeVerdict& verdict, int exit_status);
// Where the probe is: beside the editor, else among the installed helpers
// (platform_helper_program); "" when neither has it.
std::string depth_probe_program();
// F6: the verdict on the board as it is shown again, or else the stages
// probe started on it (unless one is running).
void start_depth_probe(Editor* editor);
// Takes the probe's verdict into the panel once it has ended.
void poll_depth_probe(Editor* editor);
// Stops a probe still measuring (a board it no longer shows, or the close)
// and removes its scratch folder.
void stop_depth_probe(Editor* editor);

// --- editor_pack.cpp: a stage pack open in the editor ---

// Whether `path` names a pack (its folder, or its pack.txt); the folder
// goes to `folder`.
bool path_names_pack(const std::string& path, std::string* folder);
// Opens the pack in `folder` at its first stage; false with `why`.
bool open_pack(Editor* editor, const std::string& folder, std::string* why);
// The open pack's stage `number` (1..N, or N+1 to begin a new one) into the
// document; false with `why`, the document as it was.
bool open_pack_stage(Editor* editor, int number, std::string* why);
// The stage `step` stages on from the document's, or 0 with `why` when
// there is none to go to.
int pack_stage_after(const Editor* editor, int step, std::string* why);
// Saves the document as its pack's stage: the source and the stage file,
// and pack.txt's count when the stage is new. False with `why`.
bool save_pack_stage(Editor* editor, std::string* why);

// --- editor_session.cpp: files, questions and closing ---
// Whether `path` may be opened at all, before any window: false with `why`
// for a file named for a stage the game does not have.
bool editor_can_open(const std::string& path, std::string* why);
// Opens the file and readies the window's state (after platform_start);
// false with the reason in `why` when it cannot be the edited stage.
bool editor_start(Editor* editor, const std::string& path, std::string* why);
// A file or a pack to open in the window: asks first when work would be lost.
void editor_ask_open(Editor* editor, const std::string& path);
// The open pack's stage `step` stages on, asking first likewise.
void editor_ask_pack_stage(Editor* editor, int step);
// Saves the document where it belongs (its file, or its pack); false with `why`.
bool save_document(Editor* editor, std::string* why);
// The window was asked to close: by its close button (`by_window`) or by a
// signal. Unsaved work is asked about, or on a signal kept beside the file.
void editor_close_asked(Editor* editor, bool by_window);
void editor_save(Editor* editor);
void editor_save_as(Editor* editor, const std::string& path);
// Takes `key` as the answer to the question shown; true while one is shown
// (every key goes to it then).
bool editor_answer(Editor* editor, int32_t key);
void editor_end(Editor* editor);
void say(Editor* editor, const std::string& text);            // a note that stays
void say_until_edit(Editor* editor, const std::string& text); // a note about the board now
void say_problem(Editor* editor, const std::string& text);

// --- editor_input.cpp: one frame's keys, pointer and play ---
// One frame: input, edits or play, drawing (without present).
void editor_frame(Editor* editor);

// --- editor_screen.cpp: drawing ---
void draw_editor(Editor* editor);
// The palette slot under a window position, -1 for none.
int palette_index_at(int32_t x, int32_t y);
// A text cut to fit `width` characters a line and at most `max_lines`
// lines; a word longer than a line is cut into pieces.
std::vector<std::string> wrapped_lines(const std::string& text, size_t width, size_t max_lines);
// The board cell under a window position, and its name, "" off the board.
std::string cell_under_pointer(const Editor* editor, int32_t x, int32_t y);
