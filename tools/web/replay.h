// Replays an input script from program start through the game's own frame
// step over the recording double (no SDL): the digest of the game record
// after every frame, then a summary line. The native program and the
// WebAssembly test build both call this.
#pragma once

#include "input_script.h"

#include <string>

// Loads every stage file of `data_folder`/stages into the double's disk
// under the names the game asks for; the number of files loaded.
int load_stage_files(const std::string& data_folder);

// "name N", "frames N", one 16-digit hex digest a frame, then
// "summary phase=.. stage=.. score=.. hi=.. lives=.. cleared=a,b,.."
// (the stages whose clear screen was reached).
std::string replay_script(const InputScript& script);
