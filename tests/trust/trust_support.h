// Helpers for the whole-program tests: a private working folder, files in and
// out, and a way for a root process to obey file permissions.
#pragma once

#include <filesystem>
#include <string>

// A fresh folder under /tmp that becomes the working directory for the life
// of the object; the old working directory comes back and the folder goes.
struct WorkingFolder {
    std::filesystem::path path;
    std::filesystem::path previous;
    WorkingFolder();
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
};

void write_file(const std::filesystem::path& path, const std::string& bytes);
std::string read_file(const std::filesystem::path& path); // "" when absent

// The repository's data folder (tests start in the repository root).
std::filesystem::path source_data_folder();
// The least that makes the working directory's date/ the game's data folder
// (its first stage and title picture, as stand-ins), so files resolve here
// and not in the repository.
void plant_required_data();

// Drops the capabilities that let root write where permissions forbid it,
// for the rest of this process. Call only in a forked child. False when the
// drop failed.
bool obey_file_permissions();

// Strict reading of the save text "%d,%d" as the game writes it: nothing
// before, between or after. False for anything else.
bool parse_exact_pair(const std::string& text, long* first, long* second);
