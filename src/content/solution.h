// A stage's solution and the one way it is played: the input lines of a
// source's "solution:" section, the frame-by-frame input the editor records,
// the pointer the game sees for either, and how a play frame ended. The
// editor's play-test, the verifier and the depth probe all play through
// this, so that a recording kept in the editor replays in the tools to the
// same clear on the same frame.
#pragma once

#include "core/game_state.h"

#include <cstdint>
#include <string>
#include <vector>

// --- solution.cpp ---

// One input line of a solution. Frames count from the first play frame (0).
struct StageInput {
    enum Kind { Click, OnPlayer, Right } kind = Click;
    int frame = 0; // first frame the button is held
    int hold = 1;  // frames the button stays held
    int col = 0;   // Click only: the cell under the pointer
    int row = 0;
};

// One frame of input, as the editor records it and the verifier replays it.
struct PlayInput {
    bool left = false, right = false;
    bool on_player = false; // left: on the walker, else on cell (col, row)
    int col = 0, row = 0;
    bool operator==(const PlayInput&) const = default;
};

// "click 40 5 17 hold 3", "player 200 hold 2", "right 300 hold 5"; false,
// with the reason, for anything else.
bool parse_solution_line(const std::string& line, StageInput& in, std::string& why);
// Whether a line without its surrounding blanks starts like an input line
// (an input word and a space).
bool starts_with_input_verb(const std::string& line);
// Two left-button inputs held in the same frame could not come from one mouse.
bool left_inputs_overlap(const std::vector<StageInput>& inputs);
// A recording in the solution format: runs of the same input as one line,
// only frames with input.
std::string play_test_solution_text(const std::vector<PlayInput>& inputs);

// What the solution holds in play frame `frame` with every input moved by
// `shift` frames (never before 0). Of two left inputs held at once (only a
// shift can make them), the later in the list places the pointer.
PlayInput solution_input_at(const std::vector<StageInput>& inputs, int frame, int shift = 0);

// The pointer and buttons as the game will see them for `input`: a left
// button on the walker's centre, where it stands before this frame's step,
// or on the cell's centre; with no left button the pointer rests over the
// status panel, never a board edit.
void play_input_pointer(const PlayInput& input, int32_t* x, int32_t* y, int32_t* buttons);
// The input a real pointer makes: a left button over the walker goes to the
// walker, over the board to the cell under it; anywhere else it is no input.
PlayInput play_input_from_pointer(int32_t x, int32_t y, int32_t buttons);

enum class PlayResult { Playing, Cleared, Missed };
// How the play frame just run left the record: the goal reached without a
// death is a clear, a life lost or the play screen left is a miss.
PlayResult play_frame_result();

// The verifier's rules for a solution. The stage tools and the editor's K
// judge by these, so that what K keeps the verifier proves.
constexpr int MIN_TIME_LEFT = 20;        // clock units a clear must leave, for a real time bonus
constexpr int SOLUTION_SLACK_FRAMES = 3; // every input may come this much earlier or later

// How one play of a stage ended.
struct PlayEnd {
    bool clean_clear = false; // the goal reached with no life lost
    int frame = 0;            // the play frame of the clear, or of the end
    int time_left = 0;        // clock units left then
};
// A clean clear with at least MIN_TIME_LEFT on the clock.
bool solution_play_passes(const PlayEnd& end);
// Why the verifier refuses a solution, in a plain sentence, or "" when it
// passes. `written` is the solution played as written, `idle` the stage
// with no input at all, `earlier` and `later` the solution with every input
// moved by SOLUTION_SLACK_FRAMES.
std::string solution_refusal(const PlayEnd& written, const PlayEnd& idle, const PlayEnd& earlier,
                             const PlayEnd& later);
