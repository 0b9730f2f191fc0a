// A save interrupted at any moment by SIGKILL must leave a save file that
// reads back as a complete pair: the one before the save or the one after.
// The real file layer, on the real disk.
#include "platform/platform_tools.h"
#include "screens/screens.h"
#include "core/game_state.h"
#include "trust_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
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

// Saves without end, telling `done_fd` one byte after every finished save.
[[noreturn]] void save_forever(long first, int done_fd) {
    for (long n = first;; n++) {
        set_pair(n);
        write_save_file();
        char byte = 1;
        ssize_t told = write(done_fd, &byte, 1); // a full pipe: nobody is listening yet
        (void)told;
    }
}

void sleep_microseconds(long us) {
    timespec t{us / 1000000, (us % 1000000) * 1000};
    nanosleep(&t, nullptr);
}

long microseconds_since(const timespec& t0) {
    timespec t1;
    clock_gettime(CLOCK_MONOTONIC, &t1);
    return (t1.tv_sec - t0.tv_sec) * 1000000L + (t1.tv_nsec - t0.tv_nsec) / 1000;
}

} // namespace

TEST(CrashSafeSave, ASaveKilledAtAnyMomentLeavesTheOldPairOrTheNewOne) {
    WorkingFolder folder;
    plant_required_data();
    ASSERT_EQ(platform_find_data(), 1);
    game_state_init();
    set_pair(1);
    write_save_file();
    long first = 0, second = 0;
    ASSERT_TRUE(parse_exact_pair(read_file("date/save.dat"), &first, &second))
        << "a plain save does not write the pair as \"%d,%d\"";
    ASSERT_EQ(second, 1);

    // How long one save takes here (it waits for the disk), so the kills
    // spread over about two saves after the child's first.
    timespec t0;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    const int timed_saves = 20;
    for (int i = 0; i < timed_saves; i++) write_save_file();
    long save_us = microseconds_since(t0) / timed_saves + 1;

    std::mt19937 rng(20251215);
    const int kills = 300;
    long last_seen = 1;
    for (int k = 0; k < kills; k++) {
        int done[2];
        ASSERT_EQ(pipe2(done, O_CLOEXEC), 0);
        fcntl(done[1], F_SETFL, O_NONBLOCK);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) save_forever(last_seen + 1, done[1]);
        close(done[1]);
        // The kill waits for the child's first finished save, however slow
        // a loaded machine makes it, so every kill strikes a child that is
        // in its saving loop: inside a save or between two.
        char byte;
        ASSERT_EQ(read(done[0], &byte, 1), 1) << "the child never finished a save";
        sleep_microseconds(long(rng() % uint32_t(2 * save_us)));
        kill(child, SIGKILL);
        close(done[0]);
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
        ASSERT_GT(stage, last_seen)
            << "after kill " << k + 1 << " the child's finished save is not on disk";

        // The game's own reader sees the same pair.
        game.hi_score = -1;
        game.continue_stage = -1;
        read_save_file();
        ASSERT_EQ(game.hi_score, hi);
        ASSERT_EQ(game.continue_stage, stage);
        last_seen = stage;
    }

    // What interrupted saves left beside the save file: at most one
    // temporary per killed child, each of the save's own naming.
    std::vector<fs::path> leftovers;
    for (auto& entry : fs::directory_iterator("date"))
        if (entry.is_regular_file() && entry.path().filename() != "save.dat" &&
            entry.path().filename().string().rfind("save.dat.tmp.", 0) == 0)
            leftovers.push_back(entry.path());
    int others = 0;
    for (auto& entry : fs::directory_iterator("date"))
        if (entry.path().filename() != "save.dat" && entry.path().filename() != "stages" &&
            entry.path().filename() != "title.png" &&
            entry.path().filename().string().rfind("save.dat.tmp.", 0) != 0)
            others++;
    EXPECT_LE(int(leftovers.size()), kills);
    EXPECT_EQ(others, 0);

    // Once they are over a minute old, the next run removes them.
    timeval two_minutes_ago[2];
    gettimeofday(&two_minutes_ago[0], nullptr);
    two_minutes_ago[0].tv_sec -= 120;
    two_minutes_ago[1] = two_minutes_ago[0];
    for (const fs::path& path : leftovers) utimes(path.c_str(), two_minutes_ago);
    ASSERT_EQ(platform_find_data(), 1);
    read_save_file();
    int remaining = 0;
    for (const fs::path& path : leftovers) remaining += fs::exists(path) ? 1 : 0;
    EXPECT_EQ(remaining, 0);
    EXPECT_EQ(read_file("date/save.dat"),
              std::to_string(last_seen * PAIR_FACTOR) + "," + std::to_string(last_seen));

    printf("save kills: %d (a save takes %ld us here), every one after the child's first "
           "finished save; %ld saves completed in all; %zu temporaries left by killed saves, "
           "%d after the next start\n",
           kills, save_us, last_seen, leftovers.size(), remaining);
}
