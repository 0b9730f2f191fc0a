// The platform's part in stage packs (content/stage_pack.h): a pack's files
// read as untrusted input, kept inside the pack's folder; a pack's stages
// and save standing in for the game's own; the message that stops a start;
// and for the pack tool, its writes and the stage tools it runs. With no
// pack asked for, nothing here changes anything the game reads or writes.
// No SDL type crosses this header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// --- reading a pack (host_packs.cpp; the headless backend over its record) ---
// What a path the player gave names.
enum PathKind : int32_t { PathRefused = -1, PathFolder = 0, PathFile = 1 };
// A folder or a regular file at `path`, with its absolute path, links
// resolved, in `real_path`; PathRefused with `why` for anything else
// (missing, a pipe, a device).
int32_t platform_look_at_path(const char* path, std::string* real_path, std::string* why);

enum PackRead : int32_t { PackReadRefused = -1, PackReadDone = 0, PackReadMissing = 1 };
// Reads the file `name` ("pack.txt", "stages/brocks2.txt": '/' between
// folders) of the pack's folder `folder` whole into `bytes`. Never waits for
// a writer, never leaves the folder: PackReadRefused with `why` for a name
// that climbs out or is absolute, a link that leads out of the folder, a
// pipe, a device, a folder, or a file larger than `limit` bytes;
// PackReadMissing when there is nothing at the name.
int32_t platform_read_pack_file(const std::string& folder, const std::string& name, int64_t limit,
                                std::string* bytes, std::string* why);

// --- a game played from a pack ---
// From now on the game's data file `game_name` ("date\\stages\\brocks2.txt")
// reads as `bytes`, whatever the data folder holds: a pack's stages are read
// and checked once, before the first frame, so play never meets a stage file
// gone missing.
void platform_serve_data_file(const char* game_name, const std::string& bytes);
// From now on the game's saved files ("date\\save.dat") live in the pack's
// own folder for saves, $XDG_DATA_HOME/brickwalk/packs/`key`/ (or
// ~/.local/share/brickwalk/packs/`key`/), never beside the game's own save.
// False, changing nothing, for a key that is not a plain folder name.
bool platform_use_pack_saves(const std::string& key);
// The host path the saved file `game_name` goes to; "" when there is nowhere.
std::string platform_saved_file_path(const char* game_name);

// The first of `game_names` (data files the game needs) that the data folder
// lacks as a regular file: -1 with `why` saying which and where; 0 when none
// is missing; 1 when no data folder is found at all (platform_start says so).
int32_t platform_find_missing_data(const std::vector<std::string>& game_names, std::string* why);
// Tells the player why the game will not start: on stderr and, where a
// window can show, in a message box, as the missing data folder is told.
void platform_tell_start_failure(const char* text);

// --- the pack tool (host_packs.cpp) ---
// Replaces the file `name` of the pack's folder `folder` whole, as saves are
// replaced; the folders it lies in must already be there and inside the
// pack's folder. 0, or an errno value.
int platform_write_pack_file(const std::string& folder, const std::string& name,
                             const std::string& bytes);
// Makes the folder `path` and any missing folders above it. 0, or an errno
// value (EEXIST when something that is not a folder is in the way).
int platform_make_folders(const std::string& path);
// A fresh private folder for scratch files, "" on failure; and its removal
// with everything in it.
std::string platform_make_pack_scratch();
void platform_remove_pack_scratch(const std::string& folder);
// The host path of a helper program the pack tool runs: beside the running
// program, else in the installed helpers' folder; "" when neither has it.
std::string platform_helper_program(const char* name);
// Runs `program` with `args` (after its name) and waits for it; its output
// and errors go where ours go, or into the file `output_path` made afresh.
// Its exit status, 128 + the signal that ended it, or -1 when it could not
// start.
int platform_run_helper(const std::string& program, const std::vector<std::string>& args,
                        const std::string& output_path = "");
