// The options every program of the game answers alike: --help and --version
// print and end the program with status 0; any other option is refused with
// the usage on stderr and status 2; "--" ends the options.
#pragma once

#include <string>
#include <vector>

struct ProgramHelp {
    const char* name;  // the program's name, as installed
    const char* usage; // what follows the name on the "Usage:" line
    const char* about; // the lines after it: what the program does and takes
};

constexpr int KEEP_RUNNING = -1; // read_command_line: no option ended the program

// Reads argv; what is not an option goes to `operands` in order. Returns
// KEEP_RUNNING, or the exit status when an option ends the program.
int read_command_line(int argc, char** argv, const ProgramHelp& help,
                      std::vector<const char*>* operands);

// An option of a program's own, besides --help and --version: a flag, or,
// with `value` set, an option that takes the next word ("--name NAME").
struct ProgramOption {
    const char* name;             // "--name"
    bool* given;                  // set to true when the option is given
    std::string* value = nullptr; // its word, for an option that takes one
};
// The same with the program's own options; one that lacks its word is
// refused like an unknown option.
int read_command_line(int argc, char** argv, const ProgramHelp& help,
                      const std::vector<ProgramOption>& own, std::vector<const char*>* operands);

// The usage on stderr after `why`, for operands a program cannot take.
// Returns the status for it, 2.
int refuse_command_line(const ProgramHelp& help, const char* why);
