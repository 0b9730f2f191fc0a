// The file layer: the real reads and saves on disk, in surroundings a
// player's machine may offer: links, pipes, devices, huge files, read-only
// folders, a full disk, a second copy of the game saving at the same moment.
// (The rules for where files live: rules/file_path_test.cpp.)
#include "content/content.h"
#include "platform/rules/file_path.h"
#include "platform/platform.h"
#include "platform/platform_tools.h"
#include "screens/screens.h"
#include "sdl_fixtures.h"
#include "core/game_state.h"
#include "shell/shell.h"
#include "core/text_reader.h"
#include "trust_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs `body` in a forked child that is killed if it takes longer than
// `seconds` (a read that waits for a writer would hang there for ever), and
// answers its exit status or 128 + the signal that ended it.
template <class Body> int in_child(unsigned seconds, Body body) {
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        alarm(seconds);
        int code = body();
        fflush(nullptr);
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
constexpr int KILLED_BY_ALARM = 128 + SIGALRM;

void make_fifo(const char* path) {
    ASSERT_EQ(mkfifo(path, 0644), 0) << path;
}

void age_by_two_minutes(const fs::path& path) {
    timeval times[2];
    gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= 120;
    times[1] = times[0];
    lutimes(path.c_str(), times);
}

std::string read_data(const char* name, int32_t capacity = TEXT_FILE_LIMIT) {
    std::string bytes(size_t(capacity), '\0');
    int32_t n = platform_read_file(name, bytes.data(), capacity);
    return n < 0 ? "(none)" : bytes.substr(0, size_t(n));
}

void save_pair(int32_t hi, int32_t stage) {
    game.hi_score = hi;
    game.continue_stage = stage;
    write_save_file();
}

// A working folder whose date/ is the data folder, with the player's data
// folder (XDG_DATA_HOME) inside it too.
class FileLayerTest : public ::testing::Test {
  protected:
    WorkingFolder folder;
    std::string xdg;
    const char* old_xdg = std::getenv("XDG_DATA_HOME");
    std::string kept_xdg = old_xdg ? old_xdg : "";
    void SetUp() override {
        plant_required_data();
        xdg = (folder.path / "xdg").string();
        setenv("XDG_DATA_HOME", xdg.c_str(), 1);
        ASSERT_EQ(platform_find_data(), 1);
        game_state_init();
    }
    void TearDown() override {
        if (old_xdg)
            setenv("XDG_DATA_HOME", kept_xdg.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
};

TEST_F(FileLayerTest, OnlyRegularFilesAreReadAndNothingWaitsForAWriter) {
    write_file("date/plain.txt", "abc");
    fs::create_directory("date/folder");
    make_fifo("date/pipe");
    fs::create_symlink("/dev/zero", "date/device");
    fs::create_symlink("plain.txt", "date/link");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"date\\plain.txt", "abc"}, {"date\\link", "abc"},    {"date\\missing", "(none)"},
        {"date\\folder", "(none)"}, {"date\\pipe", "(none)"}, {"date\\device", "(none)"},
    };
    int code = in_child(10, [&] {
        for (size_t i = 0; i < std::size(cases); i++)
            if (read_data(cases[i].name) != cases[i].bytes) return int(i) + 1;
        return 0;
    });
    ASSERT_NE(code, KILLED_BY_ALARM) << "a read waited for a writer";
    EXPECT_EQ(code, 0) << "case " << code << " read wrong: " << cases[code ? code - 1 : 0].name;
    EXPECT_EQ(read_data("date\\plain.txt", 2), "ab"); // never more than asked for
}

TEST_F(FileLayerTest, AHugeStageFileReadsAsItsFirstMebibyteAtOnce) {
    // 300 megabytes of spaces, then a board that starts the player at (0, 0).
    {
        std::string block(1 << 20, ' ');
        FILE* file = fopen("date/stages/brocks1.txt", "wb");
        ASSERT_NE(file, nullptr);
        for (int i = 0; i < 300; i++)
            ASSERT_EQ(fwrite(block.data(), 1, block.size(), file), block.size());
        fputs("4", file);
        ASSERT_EQ(fclose(file), 0);
    }
    game.stage = 1;
    game.board[0][0].kind = Wall;
    auto start = std::chrono::steady_clock::now();
    load_stage();
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    printf("a 300 MB stage file set up in %.1f ms\n", ms);
    // The board after the first mebibyte is never reached.
    EXPECT_EQ(game.board[0][0].kind, Empty);
    EXPECT_EQ(read_data("date\\stages\\brocks1.txt").size(), size_t(TEXT_FILE_LIMIT));
    EXPECT_LT(ms, 5000.0); // reading everything took 13 s; the cap takes about a millisecond
    fs::remove("date/stages/brocks1.txt");
}

TEST_F(FileLayerTest, PipesAsSaveAndStageFileLetTheFrameLoopGoOn) {
    // Stage 1 puts the player right above the goal; stage 2 is a pipe.
    write_file("date/stages/brocks1.txt", "4 5");
    make_fifo("date/stages/brocks2.txt");
    make_fifo("date/save.dat");
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const int frames = 200;
    int code = in_child(60, [&] {
        if (platform_start() != 0) return 1;
        platform_set_paced(0);
        platform_map_key(PAD_CONFIRM, KeyZ);
        load_assets();
        int ran = 0;
        for (; ran < frames; ran++) {
            // Z: title to ready, ready to stage 1, and once it is cleared,
            // on to stage 2.
            bool z = (ran >= 5 && ran < 10) || (ran >= 40 && ran < 45) || (ran >= 150 && ran < 155);
            set_key(SDL_SCANCODE_Z, z);
            run_frame();
            platform_present();
            platform_clear();
        }
        bool reached = game.stage == 2 && game.board[0][0].kind == Empty;
        platform_end();
        return ran == frames && reached ? 0 : 2;
    });
    ASSERT_NE(code, KILLED_BY_ALARM) << "the frame loop stopped at a pipe";
    EXPECT_EQ(code, 0) << "1: no start, 2: stage 2 never set up";
    // The clear screen's save replaced the pipe with a file.
    struct stat info;
    ASSERT_EQ(lstat("date/save.dat", &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    long hi = 0, stage = 0;
    EXPECT_TRUE(parse_exact_pair(read_file("date/save.dat"), &hi, &stage));
    EXPECT_EQ(stage, 2);
}

TEST_F(FileLayerTest, ASaveWritesNothingThroughALinkAtAnyNameItMayUse) {
    for (bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard links" : "symbolic links");
        fs::remove_all("date/save.dat");
        for (auto& entry : fs::directory_iterator("date"))
            if (entry.path().filename().string().rfind("save.dat", 0) == 0)
                fs::remove(entry.path());
        write_file("victim", "victim");
        chmod("victim", 0640);
        std::vector<std::string> names = {"date/save.dat", "date/save.dat.tmp"};
        for (unsigned attempt = 0; attempt < 10; attempt++)
            names.push_back("date/" + save_temporary_name("save.dat", getpid(), attempt));
        for (const std::string& name : names) {
            if (hard)
                fs::create_hard_link("victim", name);
            else
                fs::create_symlink(folder.path / "victim", name);
        }
        ASSERT_EQ(platform_find_data(), 1); // a new run: its start sweeps what it may
        save_pair(1234, 1);
        EXPECT_EQ(read_file("victim"), "victim");
        struct stat info;
        ASSERT_EQ(lstat("date/save.dat", &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(read_file("date/save.dat"), "1234,1");
        ASSERT_EQ(stat("victim", &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0640u);
    }
}

TEST_F(FileLayerTest, ANewSaveHasTheUsualModeUnderTheUmaskAndAnOldSaveKeepsItsOwn) {
    const struct {
        const char* name;
        mode_t umask_value;
        const char* before; // "" none, "0600" a save of that mode, "zero" a link to /dev/zero
        mode_t mode;
    } cases[] = {
        {"new save, umask 022", 022, "", 0644},
        {"new save, umask 077", 077, "", 0600},
        {"old save of mode 0600", 022, "0600", 0600},
        {"save.dat a link to /dev/zero", 022, "zero", 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove("date/save.dat");
        if (std::string(c.before) == "0600") {
            write_file("date/save.dat", "1,1");
            chmod("date/save.dat", 0600);
        } else if (std::string(c.before) == "zero") {
            fs::create_symlink("/dev/zero", "date/save.dat");
        }
        mode_t old_umask = umask(c.umask_value);
        save_pair(5, 2);
        umask(old_umask);
        struct stat info;
        ASSERT_EQ(lstat("date/save.dat", &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 07777, c.mode);
        EXPECT_EQ(read_file("date/save.dat"), "5,2");
    }
}

TEST_F(FileLayerTest, LeftoverFoldersAtTemporaryNamesDoNotBlockSaving) {
    fs::create_directory("date/save.dat.tmp");
    fs::create_directory("date/" + save_temporary_name("save.dat", getpid(), 0));
    fs::create_directory("date/" + save_temporary_name("save.dat", getpid(), 1));
    save_pair(77, 4);
    EXPECT_EQ(read_file("date/save.dat"), "77,4");
    save_pair(78, 5);
    EXPECT_EQ(read_file("date/save.dat"), "78,5");
}

TEST_F(FileLayerTest, AtStartStaleTemporariesOfCrashedSavesGoAndNothingElse) {
    const struct {
        const char* name;
        char kind; // 'f' regular file, 'l' symbolic link, 'd' folder
        bool old;
        bool stays;
    } cases[] = {
        {"save.dat.tmp", 'f', true, false},       {"save.dat.tmp.123.0", 'f', true, false},
        {"save.dat.tmp.124.0", 'f', false, true}, // may be a second copy saving now
        {"save.dat.tmp.125.0", 'l', true, true},  {"save.dat.tmp.126.0", 'd', true, true},
        {"save.dat.tmp.127.x", 'f', true, true},  {"notes.txt", 'f', true, true},
        {"save.dat.bak", 'f', true, true},
    };
    write_file("outside", "x");
    for (const auto& c : cases) {
        fs::path path = fs::path("date") / c.name;
        if (c.kind == 'f') write_file(path, "999999,99");
        if (c.kind == 'l') fs::create_symlink(folder.path / "outside", path);
        if (c.kind == 'd') fs::create_directory(path);
        if (c.old) age_by_two_minutes(path);
    }
    ASSERT_EQ(platform_find_data(), 1);
    read_save_file(); // the title's first frame
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(fs::symlink_status(fs::path("date") / c.name)), c.stays) << c.name;
    EXPECT_EQ(read_file("outside"), "x");
}

TEST_F(FileLayerTest, SavesGoToThePlayersDataFolderWhenTheDataFolderIsReadOnly) {
    write_file("date/save.dat", "1234,5");
    chmod("date", 0555);
    ASSERT_EQ(platform_find_data(), 1);
    game.hi_score = game.continue_stage = 0;
    read_save_file(); // the save beside read-only data is not the one in use
    EXPECT_EQ(game.hi_score, 0);
    save_pair(40, 3);
    EXPECT_EQ(read_file(xdg + "/brickwalk/save.dat"), "40,3");
    struct stat info;
    ASSERT_EQ(stat((xdg + "/brickwalk").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u); // made on the first save, the player's own
    game.hi_score = game.continue_stage = 0;
    read_save_file();
    EXPECT_EQ(game.hi_score, 40);
    EXPECT_EQ(game.continue_stage, 3);
    chmod("date", 0755);
    EXPECT_EQ(read_file("date/save.dat"), "1234,5");

    // Without XDG_DATA_HOME the folder is under HOME.
    const char* old_home = std::getenv("HOME");
    std::string kept_home = old_home ? old_home : "";
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", (folder.path / "home").c_str(), 1);
    chmod("date", 0555);
    ASSERT_EQ(platform_find_data(), 1);
    save_pair(41, 4);
    chmod("date", 0755);
    if (old_home)
        setenv("HOME", kept_home.c_str(), 1);
    else
        unsetenv("HOME");
    EXPECT_EQ(read_file("home/.local/share/brickwalk/save.dat"), "41,4");
}

// Every way a save can fail: the game plays on, the old save stays, and the
// player is told once, with the file and the reason.
TEST_F(FileLayerTest, AFailedSaveIsToldOncePerRunAndKeepsTheOldSave) {
    const struct {
        const char* name;
        const char* reason; // in the message
    } cases[] = {
        {"read-only folders", "Permission denied"},
        {"full disk", "File too large"},
        {"save.dat a folder", "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("date/save.dat");
        fs::remove_all(xdg);
        std::string kind = c.name;
        std::string expected_file = "date/save.dat";
        if (kind == "save.dat a folder") {
            fs::create_directories("date/save.dat/inside");
        } else {
            write_file("date/save.dat", "1234,5");
        }
        if (kind == "read-only folders") {
            // Both places a save may go are read-only.
            fs::create_directories(xdg + "/brickwalk");
            write_file(xdg + "/brickwalk/save.dat", "1234,5");
            chmod((xdg + "/brickwalk").c_str(), 0555);
            chmod("date", 0555);
            expected_file = xdg + "/brickwalk/save.dat";
        }
        int told[2];
        ASSERT_EQ(pipe(told), 0);
        int code = in_child(30, [&] {
            dup2(told[1], STDERR_FILENO); // a full disk could not take it in a file
            // Root writes anywhere unless it gives up the rights to.
            if (kind == "read-only folders" && !obey_file_permissions()) return 77;
            if (kind == "full disk") {
                signal(SIGXFSZ, SIG_IGN);
                rlimit none = {0, 0};
                if (setrlimit(RLIMIT_FSIZE, &none) != 0) return 77;
            }
            if (platform_find_data() != 1) return 79;
            for (int i = 0; i < 3; i++) save_pair(1700 + i, 3);
            return 0;
        });
        chmod("date", 0755);
        if (fs::exists(xdg + "/brickwalk")) chmod((xdg + "/brickwalk").c_str(), 0755);
        ASSERT_EQ(code, 0) << "77: could not set the failure up, 79: no data, else a signal";
        close(told[1]);
        std::string message(4096, '\0');
        ssize_t got = read(told[0], message.data(), message.size());
        message.resize(got > 0 ? size_t(got) : 0);
        close(told[0]);
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_NE(message.find(fs::path(expected_file).filename().string()), std::string::npos)
            << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        if (kind != "save.dat a folder") { EXPECT_EQ(read_file(expected_file), "1234,5"); }
        for (auto& entry : fs::directory_iterator("date"))
            EXPECT_FALSE(is_save_temporary_name(entry.path().filename().string(), "save.dat"))
                << entry.path();
    }
}

// Two copies of the game saving at the same moment: a reader after every
// rename sees one of the two complete saves, never a mix, never an empty file.
TEST_F(FileLayerTest, TwoCopiesSavingAtOnceNeverLeaveAMixOrAnEmptyFile) {
    constexpr long PAIR_FACTOR = 7919;
    constexpr long SECOND_COPY = 100000; // stage numbers of the second copy start here
    constexpr int SAVES = 3000;
    int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, "date", IN_MOVED_TO), 0);
    save_pair(0, 0);

    auto start = std::chrono::steady_clock::now();
    pid_t copies[2];
    for (int copy = 0; copy < 2; copy++) {
        copies[copy] = fork();
        ASSERT_GE(copies[copy], 0);
        if (copies[copy] == 0) {
            for (long n = 1; n <= SAVES; n++) {
                long stage = n + copy * SECOND_COPY;
                save_pair(int32_t(stage * PAIR_FACTOR + copy), int32_t(stage));
            }
            _exit(0);
        }
    }
    int renames_seen = 0, reads = 0, empty = 0, broken = 0;
    std::string first_broken;
    int running = 2;
    alignas(inotify_event) char buffer[64 * 1024];
    while (running > 0) {
        pollfd wait_for{watch, POLLIN, 0};
        poll(&wait_for, 1, 100);
        ssize_t n;
        while ((n = read(watch, buffer, sizeof buffer)) > 0) {
            for (char* p = buffer; p < buffer + n;) {
                auto* event = reinterpret_cast<inotify_event*>(p);
                p += sizeof(inotify_event) + event->len;
                if (!event->len || std::string(event->name) != "save.dat") continue;
                renames_seen++;
                std::string text = read_file("date/save.dat");
                reads++;
                long hi = 0, stage = 0;
                if (text.empty()) {
                    empty++;
                } else if (!parse_exact_pair(text, &hi, &stage) ||
                           hi != stage * PAIR_FACTOR + (stage >= SECOND_COPY ? 1 : 0)) {
                    if (broken++ == 0) first_broken = text.substr(0, 40);
                }
            }
        }
        for (pid_t& copy : copies)
            if (copy > 0 && waitpid(copy, nullptr, WNOHANG) == copy) {
                copy = 0;
                running--;
            }
    }
    close(watch);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    printf("two copies saved %d times each in %.1f s; %d renames seen, %d reads: %d empty, %d "
           "mixed\n",
           SAVES, seconds, renames_seen, reads, empty, broken);
    EXPECT_EQ(empty, 0);
    EXPECT_EQ(broken, 0) << "first: \"" << first_broken << "\"";
    EXPECT_GT(reads, 0);
    long hi = 0, stage = 0;
    ASSERT_TRUE(parse_exact_pair(read_file("date/save.dat"), &hi, &stage));
    EXPECT_TRUE(stage == SAVES || stage == SAVES + SECOND_COPY) << stage; // one copy's last
    for (auto& entry : fs::directory_iterator("date"))
        EXPECT_FALSE(is_save_temporary_name(entry.path().filename().string(), "save.dat"))
            << entry.path();
}

} // namespace
