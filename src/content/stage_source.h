// The readable source of a stage: its name, the idea it teaches, the kinds
// its solution depends on, the board as seen on screen (one legend character
// per cell) and the solution that proves it can be cleared. The editor, the
// stage generator, the verifier and the depth probe all read and write
// sources through here.
#pragma once

#include "content/solution.h"
#include "content/stage_format.h"
#include "core/game_state.h"

#include <cstdint>
#include <string>
#include <vector>

// --- stage_source.cpp ---

// A kind the solution depends on, and what stands in its place when the
// stage is tried without it (Empty unless the source names another kind).
struct NeededKind {
    int32_t code = 0;
    int32_t neutral = Empty;
};

struct StageSource {
    int number = 0; // stage number, from the file name
    std::string name;
    std::string idea;
    std::vector<NeededKind> needs;              // the "needs:" line, in its order
    int32_t cells[BOARD_SIZE][BOARD_SIZE] = {}; // [column][row] CellKind codes
    std::vector<StageInput> solution;           // sorted by frame
};

// Reads the text of a source; `path` names it in errors and gives the stage
// number. On failure returns false and says why (with the line).
bool parse_stage_source(const std::string& text, const std::string& path, StageSource& out,
                        std::string& error);
// Whether the text has a board section, as every source does.
bool has_source_board(const std::string& text);
// What can be kept of a source the parser refused: the rows after "board:",
// characters outside the legend as Empty. False when there is no board line.
bool read_source_board_leniently(const std::string& text, int32_t cells[BOARD_SIZE][BOARD_SIZE]);

// Codes of the cell kinds used on the board, in code order.
std::vector<int32_t> kinds_used(const StageSource& stage);
// The same stage with every cell of kind `code` turned into `neutral`.
StageSource without_kind(const StageSource& stage, int32_t code, int32_t neutral);

// Writing.

// A complete source with only a name, the board and the solution's lines.
std::string new_source_text(const std::string& name, const int32_t cells[BOARD_SIZE][BOARD_SIZE],
                            const std::string& solution);
// `original` (a source with a board line) with the board rows replaced and,
// when `solution` is not nullptr, the solution's input lines replaced by it;
// every other line keeps its bytes and its line ending.
std::string rewritten_source_text(const std::string& original,
                                  const int32_t cells[BOARD_SIZE][BOARD_SIZE],
                                  const std::string* solution);
