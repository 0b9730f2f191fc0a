// The editor's files and child processes on a real disk and real processes:
// a save through a link reaches the file it points to, a read-only file is
// refused, a full disk leaves the old file, and a probe that ignores TERM
// cannot hold the editor's close.
#include "child_run.h"
#include "platform/platform_editor.h"
#include "trust_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr int WRITTEN = 0, NOT_WRITTEN = 1, NO_LIMIT = 2;

bool is_link(const char* path) {
    struct stat info;
    return lstat(path, &info) == 0 && S_ISLNK(info.st_mode);
}

TEST(EditorHostFiles, ASaveThroughALinkReplacesTheFileItPointsToAndKeepsTheLink) {
    WorkingFolder folder;
    fs::create_directories("work");
    write_file("work/stage05.txt", "old");
    chmod("work/stage05.txt", 0640);
    fs::create_directories("pack/src");
    fs::create_symlink("../../work/stage05.txt", "pack/src/stage05.txt");
    std::string why;
    ASSERT_EQ(platform_write_host_file("pack/src/stage05.txt", "new", &why), 0) << why;
    EXPECT_TRUE(is_link("pack/src/stage05.txt"));
    EXPECT_EQ(read_file("work/stage05.txt"), "new");
    struct stat info;
    ASSERT_EQ(stat("work/stage05.txt", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // Nothing is left beside either name.
    EXPECT_EQ(std::distance(fs::directory_iterator("work"), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator("pack/src"), fs::directory_iterator()), 1);
}

TEST(EditorHostFiles, ALinkToNothingIsRefusedWithItsReason) {
    WorkingFolder folder;
    fs::create_symlink("gone/stage05.txt", "stage05.txt");
    std::string why;
    EXPECT_NE(platform_write_host_file("stage05.txt", "new", &why), 0);
    EXPECT_NE(why.find("link"), std::string::npos) << why;
    EXPECT_TRUE(is_link("stage05.txt"));
    EXPECT_FALSE(fs::exists("gone"));
}

// Even root, who may write anywhere, is told: the designer made it read-only.
TEST(EditorHostFiles, AReadOnlyFileIsRefusedAndKeepsItsBytes) {
    WorkingFolder folder;
    write_file("brocks3.txt", "old");
    chmod("brocks3.txt", 0444);
    std::string why;
    EXPECT_NE(platform_write_host_file("brocks3.txt", "new", &why), 0);
    EXPECT_NE(why.find("read-only"), std::string::npos) << why;
    EXPECT_EQ(read_file("brocks3.txt"), "old");
    struct stat info;
    ASSERT_EQ(stat("brocks3.txt", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
}

TEST(EditorHostFiles, AFullDiskLeavesTheOldFileAndSaysWhy) {
    WorkingFolder folder;
    write_file("stage02.txt", "old");
    ChildRun run = run_in_child(30, [] {
        rlimit small = {100, 100}; // past 100 bytes a write fails as on a full disk
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) return NO_LIMIT;
        std::string why;
        int result = platform_write_host_file("stage02.txt", std::string(4096, '#'), &why);
        std::fprintf(stderr, "%s", why.c_str());
        return result == 0 ? WRITTEN : NOT_WRITTEN;
    });
    ASSERT_EQ(run.status, NOT_WRITTEN) << run.said;
    EXPECT_NE(run.said, "");
    EXPECT_EQ(read_file("stage02.txt"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST(EditorHostFiles, AMissingFolderIsAFailedSave) {
    WorkingFolder folder;
    std::string why;
    EXPECT_NE(platform_write_host_file("missing-folder/new.txt", "new", &why), 0);
    EXPECT_NE(why, "");
}

// The depth probe may be stuck where TERM is not heard; the editor's close
// must not wait for it (a few seconds at most, on a loaded machine too).
TEST(EditorHostChildren, StoppingAChildThatIgnoresTermEndsItAnyway) {
    WorkingFolder folder;
    const std::string said = (folder.path / "out.txt").string();
    int child =
        platform_start_child("/bin/sh", {"-c", "trap '' TERM; echo deaf; exec sleep 120"}, said);
    ASSERT_GT(child, 0);
    // Stopped only once it no longer hears TERM.
    for (int tries = 0; tries < 3000 && read_file(said) != "deaf\n"; tries++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(read_file(said), "deaf\n");
    int status = 0;
    EXPECT_EQ(platform_child_done(child, &status), 0);
    auto started = std::chrono::steady_clock::now();
    platform_stop_child(child);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_LT(seconds, 60.0);
    std::printf("a child ignoring TERM stopped in %.2f s\n", seconds);
    // Reaped: its id is no child of ours any more.
    EXPECT_EQ(platform_child_done(child, &status), -1);
}

// An editor killed outright cannot clean up; the next one to make a scratch
// folder removes what a gone editor left, and nothing else.
TEST(EditorHostChildren, AScratchFolderOfAGoneEditorIsRemovedByTheNext) {
    WorkingFolder folder;
    const char* kept_tmpdir = std::getenv("TMPDIR");
    std::string before = kept_tmpdir ? kept_tmpdir : "";
    setenv("TMPDIR", folder.path.c_str(), 1);
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string stale = "brickwalk-edit." + std::to_string(gone) + ".abc123";
    const std::string alive = "brickwalk-edit." + std::to_string(getppid()) + ".def456";
    for (const std::string& name :
         {stale, alive, std::string("brickwalk-edit.x.1"), std::string("brickwalk-edit-other")}) {
        fs::create_directories(name + "/sub");
        write_file(name + "/sub/probe.txt", "verdict: pass\n");
    }
    std::string made = platform_make_scratch_folder();
    if (kept_tmpdir)
        setenv("TMPDIR", before.c_str(), 1);
    else
        unsetenv("TMPDIR");
    ASSERT_NE(made, "");
    EXPECT_NE(made.find("/brickwalk-edit." + std::to_string(getpid()) + "."), std::string::npos);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(alive + "/sub/probe.txt"));
    EXPECT_TRUE(fs::exists("brickwalk-edit.x.1"));
    EXPECT_TRUE(fs::exists("brickwalk-edit-other"));
    platform_remove_scratch_folder(made);
}

TEST(EditorHostChildren, TheScratchFolderGoesWithEverythingInIt) {
    std::string scratch = platform_make_scratch_folder();
    ASSERT_NE(scratch, "");
    fs::create_directories(scratch + "/a/b");
    write_file(scratch + "/a/b/probe.txt", "verdict: pass\n");
    platform_remove_scratch_folder(scratch);
    EXPECT_FALSE(fs::exists(scratch));
}

} // namespace
