// Where a pack's files may be read and its saves kept, as rules over names.
#include "platform/rules/file_path.h"
#include "platform/rules/pack_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pins the pure string rules that decide where a pack's files may be read and its saves kept.
// Names and paths go in as text and the answers are compared directly, so the folders mentioned
// need not exist. Tables run the cases where many inputs share one rule, and a failure prints the
// input that broke it.
TEST(PackPathRules, ANameInsideAFolderNeverClimbsOrStartsAtTheRoot) {
    const struct {
        const char* name;
        bool inside;
    } cases[] = {
        {"pack.txt", true},
        {"stages/brocks1.txt", true},
        {"src/stage01.txt", true},
        {"..pack.txt", true},
        {"", false},
        {"/etc/passwd", false},
        {"../x", false},
        {"stages/../../x", false},
        {"stages/..", false},
        {"./pack.txt", false},
        {"stages//x", false},
        {"stages/", false},
        {"stages\\..\\x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_name_inside_folder(c.name), c.inside) << c.name;
    // The explicit length 3 keeps the zero byte in the string; built from the bare literal it
    // would end at "a" and test an ordinary name.
    EXPECT_FALSE(is_name_inside_folder(std::string("a\0b", 3)));
}

TEST(PackPathRules, APathIsBelowAFolderOnlyPastItsOwnSlash) {
    EXPECT_TRUE(is_path_below("/p/pack", "/p/pack/pack.txt"));
    // A folder already ending in a slash must not need a second one.
    EXPECT_TRUE(is_path_below("/p/pack/", "/p/pack/stages/brocks1.txt"));
    EXPECT_TRUE(is_path_below("/", "/etc"));
    EXPECT_FALSE(is_path_below("/p/pack", "/p/pack"));
    // A bare prefix comparison would pass here, since "/p/pack2" begins with "/p/pack"; the
    // character after the prefix has to be a slash.
    EXPECT_FALSE(is_path_below("/p/pack", "/p/pack2/pack.txt"));
    EXPECT_FALSE(is_path_below("/p/pack", "/p/other"));
    EXPECT_FALSE(is_path_below("p/pack", "p/pack/pack.txt")); // not resolved: never below
}

TEST(PackPathRules, APacksSavesLieInThePlayersOwnFolderUnderItsKey) {
    // An absolute xdg wins, while a null or relative one falls back to home. An unusable key, such
    // as one of 65 characters, gives an empty folder.
    const struct {
        const char* xdg;
        const char* home;
        std::string key, folder;
    } cases[] = {
        {"/x", "/h", "rooms-0a1b2c3d", "/x/brickwalk/packs/rooms-0a1b2c3d"},
        {nullptr, "/h", "rooms-0a1b2c3d", "/h/.local/share/brickwalk/packs/rooms-0a1b2c3d"},
        {"relative", "/h", "k", "/h/.local/share/brickwalk/packs/k"},
        {nullptr, nullptr, "k", ""},
        {"/x", "/h", "../k", ""},
        {"/x", "/h", ".k", ""},
        {"/x", "/h", "a/b", ""},
        {"/x", "/h", "", ""},
        {"/x", "/h", std::string(65, 'k'), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pack_save_folder(c.xdg, c.home, c.key), c.folder) << c.key;
    // The game's own saves, in the player's folder, stay where they were.
    EXPECT_EQ(player_data_folder("/x", "/h"), "/x/brickwalk");
    EXPECT_EQ(save_folder_for("/d/date", false, false, nullptr, "/h"), "/h/.local/share/brickwalk");
}

TEST(PackPathRules, APathsFolderIsWhatComesBeforeItsLastSlash) {
    EXPECT_EQ(path_folder("/p/pack/pack.txt"), "/p/pack");
    EXPECT_EQ(path_folder("pack.txt"), ".");
    // Cutting at the slash would leave an empty string, so the root is answered as "/".
    EXPECT_EQ(path_folder("/pack.txt"), "/");
}

TEST(PackPathRules, TheMessageForALackingDataFolderNamesTheFileAndTheFolder) {
    std::string text = missing_data_message("/home/p/date", "stages/brocks2.txt");
    EXPECT_EQ(text, "The data folder is not whole.\nIt lacks stages/brocks2.txt, found in\n"
                    "  /home/p/date");
}

} // namespace
