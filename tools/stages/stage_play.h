// Playing stages through the real frame loop with the headless platform:
// entering a stage the way a player does (the title's
// continue line and the ready screen's confirm), feeding mouse input frame by
// frame and telling how the attempt ended. The verifier and the depth probe
// both play through this, so that what one reports the other sees.
#pragma once

#include "stage_source_file.h"

#include "content/content.h"
#include "content/solution.h"
#include "core/game_state.h"
#include "play/play.h"

#include <functional>
#include <string>
#include <vector>

constexpr int CLOCK_FRAMES = STAGE_CLOCK * CLOCK_UNIT_FRAMES; // the whole stage clock
constexpr int MAX_FRAMES = 6000; // a run that has not ended by now never will

struct Outcome {
    enum What { Cleared, Fell, Hit, Spiked, Timeout, NoStart } what = NoStart;
    int frame = 0;     // frame of the clear or of the death
    int time_left = 0; // clock when the run ended
    int lives = 0;     // lives when the run ended
    int score = 0;     // score after the clear screen's bonus
};

const char* describe(Outcome::What what);

// Sets the mouse for play frame `frame`, before that frame runs; it may read
// the game record to see where things are.
using InputDriver = std::function<void(int frame)>;

// Program start and the title's confirm with the save file offering `stage`,
// through the ready screen into the stage's first play frame.
bool enter_stage(int stage);

// Plays the stage already entered until it is cleared, a life is lost or
// `max_frames` have run. `each_frame` (if set) runs after every frame.
Outcome play_from_here(const InputDriver& inputs, int max_frames,
                       const std::function<void(int frame)>& each_frame = {});

// The mouse over the status panel with no button held: never a board edit.
void release_mouse();

// A solution's inputs with every frame moved by `shift` (never before 0).
InputDriver solution_driver(const std::vector<StageInput>& inputs, int shift = 0);

// Enters `stage` and plays the inputs from its first play frame.
Outcome play_stage(int stage, const std::vector<StageInput>& inputs, int shift = 0);

// Cleared with no life lost and enough of the clock left.
bool solution_passes(const Outcome& o);
// Cleared with no life lost within the clock, however little is left.
bool clean_clear(const Outcome& o);

// The player (and every living enemy) at the end of play frame `frame`.
void print_trace_line(int frame);

// Where the player's centre is, for the report of a death.
int player_centre_kind();

// An empty string when the board the game set up from the stage file is the
// source's board (every enemy spawn turned into an enemy on its cell), else
// the first difference.
std::string loaded_board_difference(const StageSource& s);

// The game reads and writes its files under the working directory: this makes
// a scratch folder whose date/stages holds a copy of the stage
// files under test and enters it, so that no run's save file lands in the
// repository. Returns the folder, or "" on failure. Removed by leave_scratch_folder.
std::string enter_scratch_folder(const std::string& stage_files);
void leave_scratch_folder(const std::string& folder);

// Plays the stages one after another as a single game, confirming each clear
// screen in the frame after the goal as a player would. Prints a line a stage
// (only the failure unless `verbose`); 0 when all clear.
int play_chain(const std::vector<StageSource>& stages, bool verbose = true);

// How the solution fares with every input moved by each of `shifts`; the
// number that still pass goes to `tolerated`, the text to show is returned.
std::string shift_report(const StageSource& s, const std::vector<int>& shifts, int& tolerated);

// "Brick, Start, Goal": names of the kinds on the board, Empty left out.
std::string kinds_text(const StageSource& s);

// Play frames run so far, for speed lines.
long play_frames_run();
