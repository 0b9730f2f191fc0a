#include "core/command_line.h"

#include <cstdio>
#include <cstring>

#ifndef BRICKWALK_VERSION
#define BRICKWALK_VERSION "unknown"
#endif

constexpr int EXIT_USAGE = 2; // the status of a command line a program refuses

static void print_usage(std::FILE* to, const ProgramHelp& help) {
    std::fprintf(to, "Usage: %s %s\n", help.name, help.usage);
}

int refuse_command_line(const ProgramHelp& help, const char* why) {
    std::fprintf(stderr, "%s: %s\n", help.name, why);
    print_usage(stderr, help);
    std::fprintf(stderr, "Try '%s --help' for more.\n", help.name);
    return EXIT_USAGE;
}

int read_command_line(int argc, char** argv, const ProgramHelp& help,
                      std::vector<const char*>* operands) {
    bool options_ended = false;
    for (int i = 1; i < argc; i++) {
        const char* word = argv[i];
        if (options_ended || word[0] != '-' || word[1] == '\0') {
            operands->push_back(word); // "-" alone is a name, as in most tools
        } else if (std::strcmp(word, "--") == 0) {
            options_ended = true;
        } else if (std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0) {
            print_usage(stdout, help);
            std::printf("%s", help.about);
            return 0;
        } else if (std::strcmp(word, "--version") == 0) {
            std::printf("%s %s\n", help.name, BRICKWALK_VERSION);
            return 0;
        } else {
            char why[160];
            std::snprintf(why, sizeof why, "unknown option '%.100s'", word);
            return refuse_command_line(help, why);
        }
    }
    return KEEP_RUNNING;
}
