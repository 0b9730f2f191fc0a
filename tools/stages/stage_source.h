// The readable source of a stage: its name, the idea it teaches, the board as
// seen on screen (one character per cell) and the solution that proves it can
// be cleared. The stage generator, the verifier and the preview tool all read
// stages through this one parser so that they agree on the legend.
#pragma once

#include <string>
#include <vector>

struct LegendEntry {
    char symbol;      // character in the source board
    int code;         // CellKind code written to the stage file
    const char* name; // CellKind name, for the docs and error messages
};

// Every cell kind a stage may hold, one character each.
const std::vector<LegendEntry>& stage_legend();
const LegendEntry* legend_by_symbol(char symbol);
const LegendEntry* legend_by_code(int code);

// One input of a solution. Frames count from the first play frame (0).
struct StageInput {
    enum Kind { Click, OnPlayer, Right } kind = Click;
    int frame = 0; // first frame the button is held
    int hold = 1;  // frames the button stays held
    int col = 0;   // Click only: the cell under the pointer
    int row = 0;
};

// A kind the solution depends on, and what stands in its place when the
// stage is tried without it (Empty unless the source names another kind).
struct NeededKind {
    int code = 0;
    int neutral = 0; // Empty
};

struct StageSource {
    int number = 0; // stage number, from the file name
    std::string name;
    std::string idea;
    std::vector<NeededKind> needs; // the "needs:" line, in its order
    int cells[20][20] = {};        // [column][row] CellKind codes
    std::vector<StageInput> solution;
};

const LegendEntry* legend_by_name(const std::string& name);

// Reads a source file. On failure returns false and says why (with the line).
bool read_stage_source(const std::string& path, StageSource& out, std::string& error);
// The same over the text of a source already read; `path` names it in errors
// and gives the stage number.
bool parse_stage_source(const std::string& text, const std::string& path, StageSource& out,
                        std::string& error);

// "tools/stages/src/stage07.txt" for 7 under the given folder.
std::string stage_source_path(const std::string& folder, int number);
// "date/stages/brocks7.txt" under the given folder.
std::string stage_file_path(const std::string& folder, int number);

// The stage file text: 20 lines, line c holding column c from the top row
// down, so that the game reads the 400 integers column by column.
std::string stage_file_text(const StageSource& stage);

// Codes of the cell kinds used on the board, in code order.
std::vector<int> kinds_used(const StageSource& stage);

// The same stage with every cell of kind `code` turned into `neutral`.
StageSource without_kind(const StageSource& stage, int code, int neutral);
