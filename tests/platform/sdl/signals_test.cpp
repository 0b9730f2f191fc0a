// Signals a player's system sends the game: each one that asks it to end
// closes the window as the close button does, after the save under way.
#include "child_run.h"
#include "core/game_state.h"
#include "platform/platform.h"
#include "platform/platform_tools.h"
#include "screens/screens.h"
#include "trust_support.h"

#include <gtest/gtest.h>

namespace {

// Exit statuses of the child below, besides a signal's 128 + n.
constexpr int CLOSED = 0;
constexpr int NO_START = 3;
constexpr int STILL_OPEN = 4;

} // namespace

TEST(Signals, HangUpTermAndInterruptCloseTheWindowAndTheSaveUnderWayIsKept) {
    const struct {
        const char* name;
        int signal;
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkingFolder folder;
        plant_required_data();
        ChildRun run = run_in_child(30, [&] {
            if (platform_start() != 0) return NO_START;
            game_state_init();
            game.hi_score = 4200;
            game.continue_stage = 7;
            // The signal comes as the save begins: the save ends first.
            kill(getpid(), c.signal);
            write_save_file();
            int answer = platform_process_messages();
            platform_end();
            return answer == -1 ? CLOSED : STILL_OPEN;
        });
        EXPECT_EQ(run.status, CLOSED) << "128 + n: killed by signal n; " << run.said;
        EXPECT_EQ(read_file("date/save.dat"), "4200,7");
    }
}

TEST(Signals, AHangUpTheGameWasToldToIgnoreIsIgnored) {
    WorkingFolder folder;
    plant_required_data();
    ChildRun run = run_in_child(30, [] {
        std::signal(SIGHUP, SIG_IGN); // as nohup starts it
        if (platform_start() != 0) return NO_START;
        kill(getpid(), SIGHUP);
        int answer = platform_process_messages();
        platform_end();
        return answer == 0 ? STILL_OPEN : CLOSED;
    });
    EXPECT_EQ(run.status, STILL_OPEN) << run.said;
}
