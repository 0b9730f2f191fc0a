// Where the game's files live: the rules that turn its Windows-style names
// into host paths, find the data folder and choose where saves go. Plain
// functions over strings, so the rules can be tested without a disk.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The game names its files Windows-style, relative to the folder that holds
// its data folder ("date\\stages\\brocks1.txt"). This turns such a name into
// a path for the host's file functions, still relative.
std::string native_path(const char* game_name);

// The last part of a host path: the file's name without its folders.
std::string base_name(const std::string& path);
// The rest of it: the folder the file is in ("." for a bare name, "/" for a
// file at the root).
std::string path_folder(const std::string& path);

// `name` (a game name or a host path) under `root`: an absolute host path
// stays as it is, and an empty root means the working directory.
std::string path_under(const std::string& root, const char* name);

// The folder, holding `date/`, where the game looks for its data, in order:
// the working directory (empty string), the executable's folder, the folder
// above it (a build folder inside a checkout), then the installed copy: first
// as laid out beside the executable (<prefix>/bin and <prefix>/share/brickwalk,
// so an install moved to another prefix still finds it), then at the folder
// the build was configured to install it in. Empty or repeated places are
// left out; the working directory never is.
std::vector<std::string> data_root_candidates(const std::string& executable_folder,
                                              const std::string& installed_root);
// Whether `root` is one of the installed copies of those candidates: saves
// never go there.
bool is_installed_root(const std::string& root, const std::string& executable_folder,
                       const std::string& installed_root);

// The first candidate that `holds_data` accepts, or nullptr when none does.
const std::string* first_data_root(const std::vector<std::string>& candidates,
                                   const std::function<bool(const std::string&)>& holds_data);

// Files the game needs before it can show anything playable: a folder
// without them is not a data folder.
extern const char* const REQUIRED_DATA_FILES[2];

// What the player reads, in a message box and on stderr, when no data folder
// is found: a short first line, what a data folder holds, then each folder
// tried (as shown, e.g. "/home/p/date") on a line of its own, once each, in
// the order tried. Lines end in "\n" but the last.
std::string no_data_message(const std::vector<std::string>& folders_tried);

// Where the files the game writes live. Beside the data (`data_folder`, the
// found root's `date/`) when the player may write there and the data is not
// the installed copy; otherwise the player's own data folder,
// $XDG_DATA_HOME/brickwalk, or ~/.local/share/brickwalk when XDG_DATA_HOME is
// unset, empty or relative. Empty when there is nowhere (no usable HOME).
// `xdg_data_home` and `home` are the environment's values (nullptr: unset).
std::string save_folder_for(const std::string& data_folder, bool data_folder_writable,
                            bool data_is_installed, const char* xdg_data_home, const char* home);

// The player's own folder for the game's files: $XDG_DATA_HOME/brickwalk, or
// ~/.local/share/brickwalk when XDG_DATA_HOME is unset, empty or relative;
// "" when there is no usable HOME either. The values are the environment's
// (nullptr: unset).
std::string player_data_folder(const char* xdg_data_home, const char* home);

// The host path of a file the game writes: its base name in `save_folder`.
std::string saved_file_path(const std::string& save_folder, const char* game_name);

// The temporary a save writes before renaming it over `file_name` (a base
// name): unique per process and attempt, so two copies of the game saving at
// once never share one.
std::string save_temporary_name(const std::string& file_name, long process_id, unsigned attempt);
// Whether `entry` (a base name) is a temporary of a save of `file_name`: one
// of today's names, or the single fixed name of earlier versions.
bool is_save_temporary_name(const std::string& entry, const std::string& file_name);
