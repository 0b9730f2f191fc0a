// Saves that the system refuses: the game plays on and the player reads the
// reason once, in a line that says it once.
#include "child_run.h"
#include "core/game_state.h"
#include "platform/platform_tools.h"
#include "screens/screens.h"
#include "trust_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

constexpr int SAVED = 0;
constexpr int NO_LIMIT = 77; // the limit could not be set up
constexpr int NO_DATA = 79;

void save_pair(int32_t hi, int32_t stage) {
    game.hi_score = hi;
    game.continue_stage = stage;
    write_save_file();
}

} // namespace

// A shell's `ulimit -f 0` once killed the game with SIGXFSZ at its first save.
TEST(SaveLimits, AFileSizeLimitFailsTheSaveLikeAFullDiskInsteadOfKillingTheGame) {
    WorkingFolder folder;
    plant_required_data();
    write_file("date/save.dat", "1234,5");
    ChildRun run = run_in_child(30, [] {
        rlimit none = {0, 0};
        if (setrlimit(RLIMIT_FSIZE, &none) != 0) return NO_LIMIT;
        if (platform_find_data() != 1) return NO_DATA;
        game_state_init();
        for (int i = 0; i < 3; i++) save_pair(1700 + i, 3);
        return SAVED;
    });
    ASSERT_EQ(run.status, SAVED) << "153: killed by SIGXFSZ; " << run.said;
    EXPECT_EQ(occurrences(run.said, "\n"), 1) << run.said;
    EXPECT_EQ(occurrences(run.said, "File too large"), 1) << run.said;
    EXPECT_EQ(read_file("date/save.dat"), "1234,5");
}

// With a read-only data folder and neither XDG_DATA_HOME nor HOME there is
// nowhere to save.
TEST(SaveLimits, NoFolderForSavesIsSaidOnceAndPlainly) {
    WorkingFolder folder;
    plant_required_data();
    ChildRun run = run_in_child(30, [] {
        if (!obey_file_permissions()) return NO_LIMIT;
        chmod("date", 0555);
        unsetenv("XDG_DATA_HOME");
        unsetenv("HOME");
        if (platform_find_data() != 1) return NO_DATA;
        game_state_init();
        for (int i = 0; i < 3; i++) save_pair(1700 + i, 3);
        return SAVED;
    });
    chmod("date", 0755);
    ASSERT_EQ(run.status, SAVED) << run.said;
    EXPECT_EQ(run.said,
              "brickwalk: cannot save: no folder for saves (HOME is not set); progress is not "
              "kept\n");
}
