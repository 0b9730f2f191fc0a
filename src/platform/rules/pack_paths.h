// Where a pack's files may be read and its saves kept: plain functions over
// names and paths, so the rules can be tested without a disk.
#pragma once

#include <string>

// Whether `name` names something inside a folder: relative, its parts
// separated by '/', none of them empty, "." or "..", and no '\' or NUL.
bool is_name_inside_folder(const std::string& name);
// Whether the absolute path `path` lies below the folder `folder` (both with
// links resolved and no "." or ".." parts); the folder itself is not below.
bool is_path_below(const std::string& folder, const std::string& path);

// A plain folder name of our own making: 1 to 64 lower-case letters, digits,
// '.', '-' or '_', not starting with '.'.
bool is_plain_folder_name(const std::string& name);

// The folder of a pack's saves: "packs/`key`" in the player's own folder
// (player_data_folder, file_path.h); "" when there is none, or `key` is not
// a plain folder name.
std::string pack_save_folder(const char* xdg_data_home, const char* home, const std::string& key);

// What the player reads when the data folder lacks a file the game needs:
// a short first line, then the file and the folder (as shown, e.g.
// "/home/p/date") each on a line of its own.
std::string missing_data_message(const std::string& data_folder, const std::string& file);
