// What the stage files and their readable sources share: the legend of one
// character per cell kind, the names of both kinds of file, and the text of
// the game's stage file. The game, the editor and the stage tools all take
// these from here, so that they agree on every byte.
#pragma once

#include "core/game_state.h"

#include <cstdint>
#include <string>
#include <vector>

// --- stage_format.cpp ---

struct LegendEntry {
    char symbol;      // character in the source board
    int32_t code;     // CellKind code written to the stage file
    const char* name; // CellKind name, for the docs and error messages
};

// Every cell kind a stage may hold, one character each.
const std::vector<LegendEntry>& stage_legend();
const LegendEntry* legend_by_symbol(char symbol); // nullptr for a character outside it
const LegendEntry* legend_by_code(int32_t code);
const LegendEntry* legend_by_name(const std::string& name);

// "brocks7.txt": the game's file of stage 7, in its data folder's stages/.
std::string stage_file_name(int number);
// "stage07.txt": the readable source of stage 7.
std::string stage_source_name(int number);
// Whether a file's name starts the way a source's does ("stage").
bool has_source_name_start(const std::string& name);
// The stage number a file's name gives (brocks7.txt, stage07.txt, leading
// zeros or none), else 0.
int stage_number_of_name(const std::string& name);

// The stage file's text: 20 lines, line c holding column c from the top row
// down, so that the game reads the 400 integers column by column.
std::string stage_file_text(const int32_t cells[BOARD_SIZE][BOARD_SIZE]);
