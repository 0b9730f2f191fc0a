// The stage editor's own state and procedures: the document being edited
// (board, where it came from, its edit history) and the window around it.
// The game's record is only borrowed for drawing and play-testing.
#pragma once

#include "content/solution.h"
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
void document_end_stroke(StageDocument* doc); // closes the stroke as one undo step
bool document_undo(StageDocument* doc);       // false when there is nothing to undo
bool document_redo(StageDocument* doc);
bool document_board_changed(const StageDocument* doc); // since opened or saved
bool document_unsaved(const StageDocument* doc);

// What would make the stage unplayable or unfair, one short sentence each.
std::vector<std::string> document_warnings(const StageDocument* doc);

// Every kind a stage file can hold, in palette order, and its name.
const std::vector<int32_t>& palette_kinds();
const char* kind_name(int32_t kind);

// --- editor_files.cpp: both formats, through the platform ---

// Opens `path`: a stage source when its text has a "board:" line (or, for a
// missing file, when its name starts with "stage"), else a stage file. A
// missing file gives an empty board; a file that does not read cleanly gives
// what the reading rule makes of it and sets read_problem. False only when
// the file exists but cannot be read at all.
bool document_open(StageDocument* doc, const std::string& path);
// The bytes a save would write now.
std::string document_bytes(const StageDocument* doc);
// Writes the file safely; 0 on success.
int document_save(StageDocument* doc);
// The stage number the file's name gives (brocks7.txt, stage07.txt), else 0.
int document_stage_number(const StageDocument* doc);
// The stage the board is played as: its own number when the game has such a
// stage, else the first.
int document_play_stage(const StageDocument* doc);
// A complete stage source for the board, for tools that read sources.
std::string board_source_text(const StageDocument* doc);
// The path without the ending of its file's name ("a/stage07.txt" gives
// "a/stage07"), for files written beside it.
std::string path_without_ending(const std::string& path);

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
// play_input_pointer places it). A life lost or the clock run out is a miss.
PlayResult play_test_frame(PlayTest* test, const PlayInput& input);

// --- editor_screen.cpp: the window ---

enum class EditorMode { Editing, PlayTesting, Cleared };

struct Editor {
    StageDocument doc;
    int kind_index = 1; // into palette_kinds(); Brick
    EditorMode mode = EditorMode::Editing;
    int held_button = 0; // the button painting the current stroke, 0 none
    int last_col = -1, last_row = -1;
    int board_revision = 0, drawn_revision = -1;
    std::string message; // what the last action did
    PlayTest test;
    // The depth meter's probe, running as a child process.
    int probe_child = -1;
    std::string probe_folder;
    std::string probe_result;
    bool quit = false;
};

// --- editor_depth.cpp: the depth meter ---

// Starts the stages probe on the board as it is, unless one is running.
void start_depth_probe(Editor* editor);
// Takes the probe's answer into probe_result once it has ended.
void poll_depth_probe(Editor* editor);
// The depth meter's line from the stages probe's output: the random
// clicker's clean-clear rate and which single-minded players clear.
std::string depth_summary(const std::string& probe_output, int exit_status);

// Opens the file and readies the window's state (after platform_start).
bool editor_start(Editor* editor, const std::string& path);
// One frame: input, edits or play, drawing (without present).
void editor_frame(Editor* editor);
void editor_end(Editor* editor);
