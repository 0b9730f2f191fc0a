// The game names its files Windows-style ("date\\stages\\brocks1.txt"),
// relative to the working directory. This turns such a name into a path for
// the host's file functions.
#pragma once

#include <string>

std::string native_path(const char* game_name);
