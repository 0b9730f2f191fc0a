/*
 * Checks how a program's words turn into a status, a list of operands and text on stdout or
 * stderr. Two tests go through read, which builds an argv, captures both streams around
 * read_command_line and returns the results as an Outcome. The refusal test calls
 * refuse_command_line directly, and the last test builds its own argv because it passes a table of
 * options, which read does not.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const ProgramHelp help = {"prog", "[--help] FILE", "What prog does.\n"};

struct Outcome {
    int status;
    std::vector<std::string> operands;
    std::string out, err;
};

Outcome read(std::vector<std::string> words) {
    // The program name goes in before any pointer is taken, since inserting can move the strings
    // and leave earlier data() pointers dangling.
    words.insert(words.begin(), "prog");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    // As for main, argv ends in a null pointer that the count passed below leaves out.
    argv.push_back(nullptr);
    std::vector<const char*> operands;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = read_command_line(int(words.size()), argv.data(), help, &operands);
    Outcome o{
        status, {}, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
    // The operands are copied into strings because words, which backs argv, is destroyed when this
    // function returns.
    for (const char* w : operands) o.operands.push_back(w);
    return o;
}

} // namespace

TEST(CommandLine, OptionsEndTheProgramOrAreRefused) {
    struct Case {
        std::vector<std::string> words;
        int status;
        const char* out_starts; // "" for nothing on stdout
        bool usage_on_stderr;
    } cases[] = {
        {{"--help"}, 0, "Usage: prog [--help] FILE\nWhat prog does.\n", false},
        {{"-h"}, 0, "Usage: prog [--help] FILE\n", false},
        {{"--version"}, 0, "prog ", false},
        {{"a.txt", "--help"}, 0, "Usage: prog", false}, // options anywhere
        {{"--bogus"}, 2, "", true},
        {{"-x", "--help"}, 2, "", true}, // the first word decides
        {{"--help=no"}, 2, "", true},
        {{"--version", "--bogus"}, 0, "prog ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.front());
        Outcome o = read(c.words);
        EXPECT_EQ(o.status, c.status);
        // rfind with position 0 can only match at the start, so this is a prefix test. An empty
        // prefix matches any output, hence the separate check below that stdout is really empty.
        EXPECT_EQ(o.out.rfind(c.out_starts, 0), 0u) << o.out;
        if (!*c.out_starts) { EXPECT_EQ(o.out, ""); }
        EXPECT_EQ(o.err.find("Usage: prog [--help] FILE\n") != std::string::npos, c.usage_on_stderr)
            << o.err;
    }
}

TEST(CommandLine, NamesAreOperandsInOrderAndDoubleDashEndsTheOptions) {
    // Only the first "--" disappears: "-" before it is an operand, and "--help" and "-x" after it
    // are kept as plain words.
    Outcome o = read({"a.txt", "-", "--", "--help", "-x"});
    EXPECT_EQ(o.status, KEEP_RUNNING);
    EXPECT_EQ(o.operands, (std::vector<std::string>{"a.txt", "-", "--help", "-x"}));
    EXPECT_EQ(o.out + o.err, "");

    // With no words argv holds just the program name, so the count is 1.
    o = read({});
    EXPECT_EQ(o.status, KEEP_RUNNING);
    EXPECT_TRUE(o.operands.empty());
}

TEST(CommandLine, ARefusalSaysWhyThenTheUsage) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(refuse_command_line(help, "takes one file"), 2);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("prog: takes one file\nUsage: prog [--help] FILE\n", 0), 0u) << err;
}

TEST(CommandLine, AProgramsOwnOptionsTakeTheirWordOrStandAlone) {
    const struct {
        std::vector<std::string> words;
        int status;
        std::string name;  // what --name took
        bool quiet;        // whether --quiet was given
        const char* error; // on stderr; "" for nothing
    } cases[] = {
        {{"new", "--name", "Snow Rooms", "p"}, KEEP_RUNNING, "Snow Rooms", false, ""},
        {{"--quiet", "p", "--name", "--"}, KEEP_RUNNING, "--", true, ""}, // a word, not an option
        {{"p", "--name"}, 2, "", false, "prog: option '--name' needs a word after it\n"},
        {{"p", "--loud"}, 2, "", false, "prog: unknown option '--loud'\n"},
        {{"p", "--quiet=yes"}, 2, "", false, "prog: unknown option '--quiet=yes'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.back());
        std::string name;
        bool named = false, quiet = false;
        std::vector<std::string> words = c.words;
        words.insert(words.begin(), "prog");
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        std::vector<const char*> operands;
        testing::internal::CaptureStderr();
        // An entry with a string pointer takes the next word as its value, even "--"; one with
        // only a flag stands alone.
        int status = read_command_line(int(words.size()), argv.data(), help,
                                       {{"--name", &named, &name}, {"--quiet", &quiet}}, &operands);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(name, c.name);
        // This works because no case gives --name an empty value: a missing word must leave both
        // the flag and the string untouched.
        EXPECT_EQ(named, !c.name.empty());
        EXPECT_EQ(quiet, c.quiet);
        EXPECT_EQ(err.rfind(c.error, 0), 0u) << err;
        if (!*c.error) { EXPECT_EQ(err, ""); }
    }
}
