// A save interrupted at any moment by SIGKILL must leave a save file that
// reads back as a complete pair: the one before the save or the one after.
#include "screens/screens.h"
#include "shell/game_state.h"
#include "trust_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Save number n writes the pair (n * 7919, n): every save differs from the
// one before in both fields and, as n grows, in length, so a torn or short
// file never passes for a whole one.
constexpr long PAIR_FACTOR = 7919;

void set_pair(long n) {
    game.hi_score = int32_t(n * PAIR_FACTOR);
    game.continue_stage = int32_t(n);
}

[[noreturn]] void save_forever(long first) {
    for (long n = first;; n++) {
        set_pair(n);
        write_save_file();
    }
}

void sleep_microseconds(long us) {
    timespec t{us / 1000000, (us % 1000000) * 1000};
    nanosleep(&t, nullptr);
}

} // namespace

TEST(CrashSafeSave, a_save_killed_at_any_moment_leaves_the_old_pair_or_the_new_one) {
    WorkingFolder folder;
    fs::create_directories("date");
    game_state_init();
    set_pair(1);
    write_save_file();
    long first = 0, second = 0;
    ASSERT_TRUE(parse_exact_pair(read_file("date/save.dat"), &first, &second))
        << "a plain save does not write the pair as \"%d,%d\"";
    ASSERT_EQ(second, 1);

    // How long one save takes here (it may wait for the disk), so the kills
    // can be spread over the first few saves of each child.
    timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    const int timed_saves = 20;
    for (int i = 0; i < timed_saves; i++) write_save_file();
    clock_gettime(CLOCK_MONOTONIC, &t1);
    long save_us =
        ((t1.tv_sec - t0.tv_sec) * 1000000L + (t1.tv_nsec - t0.tv_nsec) / 1000) / timed_saves;
    long window_us = 1000 + 4 * save_us; // the child's start-up, then about four saves

    std::mt19937 rng(20251215);
    const int kills = 300;
    long last_seen = 1;
    int kills_during_saving = 0; // kills after the child had saved at least once
    for (int k = 0; k < kills; k++) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) save_forever(last_seen + 1);
        // From at once to a few milliseconds: before the first save, inside
        // one, between two.
        sleep_microseconds(long(rng() % uint32_t(window_us)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving child ended on its own (status " << status << ")";

        std::string text = read_file("date/save.dat");
        long hi = 0, stage = 0;
        ASSERT_TRUE(parse_exact_pair(text, &hi, &stage))
            << "after kill " << k + 1 << " the save file holds \"" << text.substr(0, 60) << "\"";
        ASSERT_EQ(hi, stage * PAIR_FACTOR)
            << "after kill " << k + 1 << " the pair is mixed: \"" << text << "\"";
        ASSERT_GE(stage, last_seen) << "after kill " << k + 1 << " an older save came back";

        // The game's own reader sees the same pair.
        game.hi_score = -1;
        game.continue_stage = -1;
        read_save_file();
        ASSERT_EQ(game.hi_score, hi);
        ASSERT_EQ(game.continue_stage, stage);

        if (stage > last_seen) kills_during_saving++;
        last_seen = stage;
    }

    // What interrupted saves left beside the save file: at most the one
    // temporary file that the next save reuses.
    int other_files = 0;
    for (auto& entry : fs::directory_iterator("date"))
        if (entry.path().filename() != "save.dat") other_files++;
    EXPECT_LE(other_files, 1);

    printf("save kills: %d (a save takes %ld us here), of which %d after the child had saved; "
           "%ld saves completed in all; %d leftover files beside the save\n",
           kills, save_us, kills_during_saving, last_seen, other_files);
    // Most kills must have struck a child that was saving, or the test
    // proved little.
    EXPECT_GT(kills_during_saving, kills / 2);
}
