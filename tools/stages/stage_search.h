// The fewest actions that clear a stage cleanly, found by a bounded search
// on the game's own rules: iterative deepening over the number of actions,
// each round a breadth-first sweep of the play frames in steps of `grid`.
// At every step a state may wait, or start one action: a left click on a
// cell, a left click on the walker (stop or go), or the right button held
// until the flip comes. Two kinds of pruning keep it small:
//   - states: the gameplay part of the record is hashed without the clock,
//     and a state already met at an earlier or the same frame with at least
//     as many actions still in hand is not played again;
//   - reach: a cell is clicked only when the walker or an enemy comes near it
//     within `reach` frames of doing nothing. A click on a cell nobody comes
//     near changes nothing until someone does, so the same click later is as
//     good (the search assumes the timing of the other edits and the block
//     stock leave room for it, which is why `reach` is several edits long).
//     A placed block far from everyone is also taken back when the stock is
//     empty: that only refills the stock, and then is when it may count.
// What it proves is therefore: no clean clear with fewer actions exists among
// the actions starting on the grid and clicks within reach.
#pragma once

#include "stage_play.h"
#include "content/stage_source.h"

#include "core/game_state.h"

#include <string>
#include <vector>

struct SearchSettings {
    int most_actions = 4;         // the last round searched
    int grid = 5;                 // frames between the moments an action may start
    int reach = 40;               // a cell is clicked only when touched within this many frames
    long most_states = 300000;    // states one step of a round may hold; beyond it the round stops
    long most_frames = 100000000; // play frames the whole search may run; beyond it the round stops
    long last_round_frames =
        100000000; // frames the last round may run: it only looks for other ways
    int least_time_left =
        MIN_TIME_LEFT;        // a clear must leave this much of the clock, as a solution's must
    int most_solutions = 24;  // clears kept from the round that finds them, one of each way
    bool tell_rounds = false; // each round's size on stderr as it ends
};

struct SearchResult {
    int fewest = -1;        // actions of the clears found, -1 when none was found
    int complete = -1;      // every round up to this one ran in full
    bool cut_short = false; // a round stopped at most_states or most_frames
    std::vector<std::vector<StageInput>> solutions; // clean clears with `fewest` actions, one a way
    int ways = 0;    // clears found that differ in more than their frames
    long states = 0; // states played on, over all rounds
    long frames = 0; // play frames run
    double seconds = 0;
    // The least number of actions proven: `fewest` when the round below it
    // ran in full, else one more than the last complete round.
    int proven_least() const {
        return fewest >= 0 && complete == fewest - 1 ? fewest : complete + 1;
    }
    bool exact() const { return fewest >= 0 && complete == fewest - 1; }
};

// Searches from `start`, the record right after entering the stage (before
// play frame 0). Leaves the game record in an unspecified state.
SearchResult search_fewest_actions(const GameState& start, const SearchSettings& settings);

// "click 30 9 10 hold 3; right 290 hold 12": a solution on one line, its
// inputs in the source format between `separator`s.
std::string solution_text(const std::vector<StageInput>& inputs, const char* separator = "; ");

// The result as text and back, for searches run in other processes.
std::string search_result_text(const SearchResult& result);
bool read_search_result(const std::string& text, SearchResult& result);
