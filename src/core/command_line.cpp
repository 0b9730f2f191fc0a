/*
 * Sorts the words of a command line into operands and options, and answers the help and version
 * options itself. The result is KEEP_RUNNING when the program should go on, and otherwise the
 * status to exit with: 0 after an answer, EXIT_USAGE after a refusal.
 */
#include "core/command_line.h"

#include <cstdio>
#include <cstring>

#ifndef BRICKWALK_VERSION
// Stands in when the build defines no version; it is printed with %s, so a definition must be a
// string.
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

// LacksWord is a known option that came last although it needs a word after it.
enum class OwnOption { None, Taken, LacksWord };

// Takes argv[*i] as one of `own`, with its word.
static OwnOption take_own_option(int argc, char** argv, int* i,
                                 const std::vector<ProgramOption>& own) {
    for (const ProgramOption& option : own) {
        if (std::strcmp(argv[*i], option.name) != 0) continue;
        if (option.value) {
            // The next word is taken whatever it looks like, even "--help". Moving *i past it
            // keeps the caller's loop from reading it again.
            if (*i + 1 >= argc) return OwnOption::LacksWord;
            *option.value = argv[++*i];
        }
        *option.given = true;
        return OwnOption::Taken;
    }
    return OwnOption::None;
}

int read_command_line(int argc, char** argv, const ProgramHelp& help,
                      const std::vector<ProgramOption>& own, std::vector<const char*>* operands) {
    bool options_ended = false;
    for (int i = 1; i < argc; i++) {
        const char* word = argv[i];
        // word[1] is read only after a '-', so an empty word is an operand and is not read past
        // its end.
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
        } else if (OwnOption taken = take_own_option(argc, argv, &i, own);
                   taken != OwnOption::Taken) {
            // The cut at 100 characters keeps either message within the buffer, however long the
            // option is.
            char why[160];
            std::snprintf(why, sizeof why,
                          taken == OwnOption::None ? "unknown option '%.100s'"
                                                   : "option '%.100s' needs a word after it",
                          word);
            return refuse_command_line(help, why);
        }
    }
    return KEEP_RUNNING;
}

int read_command_line(int argc, char** argv, const ProgramHelp& help,
                      std::vector<const char*>* operands) {
    // With no options of its own, the program refuses all but the built-in ones.
    return read_command_line(argc, argv, help, {}, operands);
}
