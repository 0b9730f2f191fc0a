// The rules for where files live: the data folder's candidates, where saves
// go, game names as host paths and the names of a save's temporaries.
#include "platform/rules/file_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The order is one of preference, with the working directory written as the empty root. A root met
// twice is listed once: for /usr/games, share/brickwalk under the parent /usr is already the
// configured /usr/share/brickwalk, so four roots come back instead of five.
TEST(FilePathRules, DataIsLookedForInTheWorkingDirectoryThenBesideTheProgramThenInstalled) {
    const struct {
        const char* executable_folder;
        const char* installed;
        std::vector<std::string> roots;
    } cases[] = {
        {"/home/p/brickwalk/build",
         "/usr/share/brickwalk",
         {"", "/home/p/brickwalk/build", "/home/p/brickwalk", "/home/p/brickwalk/share/brickwalk",
          "/usr/share/brickwalk"}},
        // Installed where it was configured to be: the copy beside it is that one.
        {"/usr/games", "/usr/share/brickwalk", {"", "/usr/games", "/usr", "/usr/share/brickwalk"}},
        // Installed under another prefix: found beside the program all the same.
        {"/tmp/p/bin",
         "/usr/local/share/brickwalk",
         {"", "/tmp/p/bin", "/tmp/p", "/tmp/p/share/brickwalk", "/usr/local/share/brickwalk"}},
        {"/", "/opt/bw", {"", "/", "/opt/bw"}}, // nothing above the root
        {"", "", {""}},                         // no executable path, no install
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.executable_folder);
        EXPECT_EQ(data_root_candidates(c.executable_folder, c.installed), c.roots);
    }
    // A root counts as installed when it equals share/brickwalk under the program's parent or the
    // configured folder. In the last check the root and the configured folder are both empty and
    // so match as strings, yet the working directory must not count as installed.
    EXPECT_TRUE(is_installed_root("/tmp/p/share/brickwalk", "/tmp/p/bin", "/usr/share/brickwalk"));
    EXPECT_TRUE(is_installed_root("/usr/share/brickwalk", "/tmp/p/bin", "/usr/share/brickwalk"));
    EXPECT_FALSE(is_installed_root("/tmp/p", "/tmp/p/bin", "/usr/share/brickwalk"));
    EXPECT_FALSE(is_installed_root("", "/tmp/p/bin", ""));

    std::vector<std::string> roots = {"", "/a", "/b", "/c"};
    // The returned lambda outlives this call, so it keeps its own copy of the list.
    auto holds = [](std::vector<std::string> with) {
        return [with](const std::string& root) {
            return std::find(with.begin(), with.end(), root) != with.end();
        };
    };
    // The order of roots decides, not the order given to holds: /b wins over /c. The null check
    // has to come before the next line dereferences the result.
    ASSERT_NE(first_data_root(roots, holds({"/c", "/b"})), nullptr);
    EXPECT_EQ(*first_data_root(roots, holds({"/c", "/b"})), "/b");
    // An empty root is a real find, distinct from the null pointer that means no root holds the
    // data.
    EXPECT_EQ(*first_data_root(roots, holds({"/c", ""})), "");
    EXPECT_EQ(first_data_root(roots, holds({})), nullptr);
}

// XDG_DATA_HOME counts only as an absolute path: unset, empty and relative values all fall through
// to .local/share under HOME, which must be absolute too. When neither serves, the result is an
// empty string.
TEST(FilePathRules, SavesGoBesideTheDataWhenItIsWritableElseToThePlayersDataFolder) {
    const struct {
        bool writable, installed;
        const char* xdg;
        const char* home;
        const char* folder;
    } cases[] = {
        {true, false, "/x", "/h", "/d/date"},
        {false, false, "/x", "/h", "/x/brickwalk"},
        {true, true, "/x", "/h", "/x/brickwalk"}, // never under an installed copy
        {false, false, nullptr, "/h", "/h/.local/share/brickwalk"},
        {false, false, "", "/h", "/h/.local/share/brickwalk"},
        {false, false, "relative", "/h", "/h/.local/share/brickwalk"},
        {false, false, nullptr, nullptr, ""},
        {false, false, nullptr, "relative", ""},
    };
    for (const auto& c : cases) {
        // Null stands for an unset variable and is replaced here, since a std::string must not be
        // built from a null pointer.
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)") +
                     (c.writable ? " writable" : "") + (c.installed ? " installed" : ""));
        EXPECT_EQ(save_folder_for("/d/date", c.writable, c.installed, c.xdg, c.home), c.folder);
    }
    // The game's own folder part is dropped before joining; keeping it would turn the second
    // result into date/date/save.dat.
    EXPECT_EQ(saved_file_path("/x/brickwalk", "date\\save.dat"), "/x/brickwalk/save.dat");
    EXPECT_EQ(saved_file_path("date", "date\\save.dat"), "date/save.dat");
}

// Backslashes become slashes, an empty root leaves the path relative, and a root that already ends
// in a slash gets no second one.
TEST(FilePathRules, GameNamesResolveUnderTheFoundFolder) {
    EXPECT_EQ(path_under("", "date\\stages\\brocks1.txt"), "date/stages/brocks1.txt");
    EXPECT_EQ(path_under("/r", "date\\title.png"), "/r/date/title.png");
    EXPECT_EQ(path_under("/r/", "date\\title.png"), "/r/date/title.png");
    EXPECT_EQ(path_under("/r", "/tmp/x.png"), "/tmp/x.png"); // a host path stays
}

TEST(FilePathRules, TemporariesOfASaveAreKnownByTheirName) {
    EXPECT_EQ(save_temporary_name("save.dat", 42, 3), "save.dat.tmp.42.3");
    // Apart from the fixed name, a match needs two numbers made of digits only and nothing after
    // them.
    const struct {
        const char* entry;
        bool ours;
    } cases[] = {
        {"save.dat.tmp.42.3", true},  {"save.dat.tmp", true}, // the fixed name of earlier versions
        {"save.dat.tmp.42", false},   {"save.dat.tmp.4x.3", false},     {"save.dat.tmp..3", false},
        {"save.dat", false},          {"save.dat.tmp.42.3.bak", false}, {"other.tmp.1.2", false},
        {"save.dat.tmp.1.2/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_save_temporary_name(c.entry, "save.dat"), c.ours) << c.entry;
}

} // namespace

// The no-data message box once showed one line ~1,900 pixels wide, cut off at
// both ends, naming the program's folder twice when started from it.
TEST(FilePathRules, TheNoDataMessageListsEachFolderTriedOnceOnALineOfItsOwn) {
    // Repeats are dropped even when they are not neighbours, and the first appearance fixes the
    // order.
    const struct {
        std::vector<std::string> tried;
        std::vector<std::string> folder_lines;
    } cases[] = {
        {{"/home/p/date", "/opt/bw/bin/date", "/opt/bw/date", "/usr/share/brickwalk/date"},
         {"/home/p/date", "/opt/bw/bin/date", "/opt/bw/date", "/usr/share/brickwalk/date"}},
        // Started from the program's own folder.
        {{"/opt/bw/bin/date", "/opt/bw/bin/date", "/opt/bw/date"},
         {"/opt/bw/bin/date", "/opt/bw/date"}},
        {{"/a/date", "/b/date", "/a/date"}, {"/a/date", "/b/date"}},
    };
    for (const auto& c : cases) {
        std::string text = no_data_message(c.tried);
        std::vector<std::string> lines;
        size_t from = 0;
        for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
            lines.push_back(text.substr(from, end - from));
        // The piece after the last newline is added here, so a message ending in a newline would
        // give an extra empty line and fail the count below.
        lines.push_back(text.substr(from));
        ASSERT_EQ(lines.size(), 2 + c.folder_lines.size()) << text;
        EXPECT_EQ(lines[0], "No data folder found.");
        EXPECT_EQ(lines[1], "It needs stages/brocks1.txt and title.png; folders tried:");
        for (size_t i = 0; i < c.folder_lines.size(); i++)
            EXPECT_EQ(lines[2 + i], "  " + c.folder_lines[i]) << text;
        for (const std::string& line : lines)
            EXPECT_LE(line.size(), size_t(60)) << "a line too wide for a message box: " << line;
    }
}
