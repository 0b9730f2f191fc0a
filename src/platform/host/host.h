// The platform's services of the host system (POSIX): the game's files, the
// log on stderr, child processes and the clock. The SDL layer and the
// editor's extras build on them; nothing here includes SDL. Only
// src/platform/ sees this header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// --- host_files.cpp: the game's files ---
// Finds the data folder afresh. False when no folder holds the data: the
// player has then been told on stderr, in the lines also left in `why`.
bool files_open(std::string* why);
// The host path of a game file name: under the data folder found, or under
// the working directory before one is (a host path stays as it is).
std::string data_file_path(const char* file_name);
// An open descriptor of the regular file at `path` (a host path), its size
// in `size` when given; -1 with errno set when it is missing or not a
// regular file. Never waits for a writer: a pipe or a device is refused.
int open_regular_file(const std::string& path, int64_t* size);
// Reads the regular file at `path` whole into `bytes`; false, with `bytes`
// empty, when it is missing, not a regular file or longer than `limit` bytes.
bool read_whole_file(const std::string& path, size_t limit, std::vector<uint8_t>* bytes);
// Replaces the file at `path` with `bytes` through a fresh temporary beside
// it, synced and renamed over it, so that no crash, full disk, link or second
// writer leaves a broken file; 0 or an errno value.
int replace_file(const std::string& path, const char* bytes, size_t size);
// The folder of the running program; "" when it cannot be told.
std::string executable_folder();
// The absolute path of `path` with every link resolved; "" (errno set) when
// it cannot be told.
std::string resolved(const std::string& path);
// Whether a data folder was found, looking for one first if need be; and
// that folder as the player is shown it ("/home/p/date").
bool data_folder_found();
std::string shown_data_folder();

// --- host_packs.cpp: the game's files while a pack is played ---
// The bytes a data file reads as while a pack serves it; nullptr for a file
// the data folder gives.
const std::string* served_data_file(const char* file_name);
// True while a pack is played, with the folder its saves go to ("" when
// there is nowhere) in `folder`.
bool pack_saves_in_use(std::string* folder);

// --- host_log.cpp: every message of the platform, on stderr ---
enum class LogRepeat {
    Always, // the platform's own message: shown each time, whole
    Once,   // a library's message (or one a damaged file could repeat): shown
            // the first time in a run, cut to a few hundred characters, and
            // nothing past a few dozen distinct ones
};
// Writes the printf-style message and a newline to stderr. Safe from any
// thread (the audio thread logs too).
void log_message(LogRepeat repeat, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A new run of the platform: messages shown once may show again.
void log_forget_shown();

// --- host_child.cpp: child processes ---
struct ChildSpawn {
    std::string program;
    std::vector<std::string> args; // after the program's name
    std::string added_variable;    // "NAME=value" for the child's environment, or ""
    // Where its standard output goes: into a pipe whose read end the child's
    // record keeps, or else (with standard error) into the file at
    // `output_path`, made afresh; with neither, where ours goes.
    bool output_piped = false;
    std::string output_path;
};
struct Child {
    int pid = -1;    // -1: none started
    int output = -1; // read end of its standard output, when piped
};
// Starts the child without waiting for it.
Child start_child(const ChildSpawn& spawn);
// What the child has written to its piped output until it closed it or
// `patience_ms` passed without a byte.
std::string read_child_output(const Child& child, int patience_ms);
// 1 (exit status, or 128 + the signal, in `status`) once the child has ended,
// 0 while it runs, -1 for an unknown id. Never waits.
int child_status(int pid, int* status);
// Sends `signal` and waits for the child to end; closes its piped output.
void end_child(const Child& child, int signal);

// --- host_signals.cpp: signals that would cost the last save ---
// From here on a write past the file size limit fails with EFBIG, as on a
// full disk, instead of killing the program (unless SIGXFSZ was already set).
void file_size_limit_fails_writes();
// From here on SIGHUP is only noted, for the window to close as on TERM or
// INT (unless the player chose what it does, as nohup does); clears the note.
void hang_up_closes();
bool hang_up_received(); // since hang_up_closes

// --- host_clock.cpp: the steady clock ---
int64_t monotonic_now();                  // nanoseconds
void sleep_until_monotonic(int64_t time); // an absolute time of that clock
