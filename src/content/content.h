// Start-up assets and stage files. The stage formats the editor and the
// tools share have their own headers: stage_format.h (legend, file names,
// the stage file's text), stage_source.h (readable sources) and solution.h
// (solutions and how they are played).
#pragma once

#include "core/game_state.h"

#include <cstddef>
#include <cstdint>
#include <string>

// --- assets.cpp ---
void load_assets(); // every start-up image and sound, in the fixed order

// --- stage.cpp ---
constexpr int32_t STAGE_CLOCK = 50; // the clock's units at stage setup

void load_stage(); // sets up the board for game.stage from its stage file
// The same set-up with `text` (`size` bytes, need not end in a NUL) standing
// for the contents of the stage file; nullptr stands for a file that could
// not be opened. As with the file, the text is only read for stages 1 to
// last_stage().
void load_stage_from_text(const char* text, size_t size);
// The stage file's reading rule alone: the 400 codes `text` gives, column by
// column, as the board would hold them before enemies leave their spawn
// cells. True when every integer was there and named a cell kind.
bool read_stage_codes(const char* text, size_t size, int32_t codes[BOARD_SIZE][BOARD_SIZE]);
// The image of the enemy a spawn code puts on the board (0 for any other
// code); `ceiling` tells whether it walks upside down.
int32_t spawn_code_image(int32_t code, int32_t* ceiling);
// The last stage of the game: LAST_STAGE, or the number of stages of the pack
// being played. Clearing it leads to the ending, as clearing stage 20 does.
int32_t last_stage();
void set_last_stage(int32_t stage); // 1 to LAST_STAGE; any other number is ignored
// The game's name of the stage file of `stage`: "date\stages\brocks7.txt".
std::string stage_data_name(int32_t stage);
