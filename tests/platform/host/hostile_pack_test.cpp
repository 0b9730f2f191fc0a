// A pack comes from anyone: every way a pack's folder can try to reach
// outside itself, stall the game on a pipe, swamp it with a huge file or
// hand it junk is refused before play, with a message that names the file,
// and never waits. Read through the real file layer on a real disk.
#include "child_run.h"
#include "content/stage_format.h"
#include "content/stage_pack.h"
#include "core/game_state.h"
#include "platform/platform_packs.h"
#include "trust_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The child's verdict comes back as its exit status, so these values must stay distinct. 128 plus
// the alarm signal's number cannot equal 0 or 1, which keeps a child that hung apart from one that
// answered.
constexpr int OPENED = 0;
constexpr int REFUSED = 1;
constexpr int KILLED_BY_ALARM = 128 + SIGALRM;

// The start and the goal share second index 9, and the line at index 10 is filled with `code`
// across the whole board; other cells stay zero. Two codes therefore give two different texts,
// both of them stages that can be opened. The fixed indices need BOARD_SIZE to be at least 18.
std::string stage_text(int32_t code) {
    int32_t cells[BOARD_SIZE][BOARD_SIZE] = {};
    cells[1][9] = Start;
    cells[17][9] = Goal;
    for (int col = 0; col < BOARD_SIZE; col++) cells[col][10] = code;
    return stage_file_text(cells);
}

// A pack of two good stages in pack/, and beside it outside/, which holds
// what a hostile pack would reach for: a pack.txt and stage files of its own.
void plant_good_pack() {
    // Safe to call again over an earlier planting: existing folders are accepted and the files are
    // written anew. What lies in outside/ is well formed on purpose, so a link to it can be
    // refused only for where it leads, not for what it holds. The name Elsewhere would show that
    // the wrong pack.txt had been read.
    fs::create_directories("pack/stages");
    fs::create_directories("outside/stages");
    write_file("pack/pack.txt", "name: Hostile\nstages: 2\n");
    write_file("pack/stages/brocks1.txt", stage_text(Wall));
    write_file("pack/stages/brocks2.txt", stage_text(Brick));
    write_file("outside/pack.txt", "name: Elsewhere\nstages: 2\n");
    write_file("outside/stages/brocks1.txt", stage_text(Wall));
    write_file("outside/stages/brocks2.txt", stage_text(Wall));
    write_file("outside/secret.txt", stage_text(Wall));
}

// The old entry has to go first, since a symlink cannot be made over an existing name; remove_all
// also takes a full folder such as pack/stages. A relative target counts from the link's own
// folder: ../outside/pack.txt is right for pack/pack.txt, while a link inside pack/stages needs
// ../../outside. The target need not exist.
void replace_with_link(const char* path, const char* target) {
    fs::remove_all(path);
    fs::create_symlink(target, path);
}

// Opening a pipe for reading normally blocks until a writer opens it, and no writer ever comes
// here. A failed ASSERT leaves only this helper, so the calling test runs on, already marked as
// failed.
void replace_with_fifo(const char* path) {
    fs::remove_all(path);
    ASSERT_EQ(mkfifo(path, 0644), 0) << path;
}

// A file of `size` bytes that takes no room on the disk.
void make_sparse(const char* path, off_t size) {
    // truncate needs an existing file, so an empty one is made first. Growing it leaves a hole
    // that reads as zero bytes.
    write_file(path, "");
    ASSERT_EQ(truncate(path, size), 0) << path;
}

// `plant` runs on a freshly planted good pack, so a case describes only its one change and does
// not depend on its place in the table. `said` is matched as a part of the message, not as the
// whole of it.
struct HostileCase {
    const char* what;
    std::function<void()> plant; // changes the good pack
    const char* said;            // in the message; nullptr: the pack opens
};

// The first three cases must open: they show that the planted pack is good and that a link staying
// inside it is allowed. Without them, a loader that refused everything would pass. The huge files
// are well past their limits: 10 << 20 is 10485760 bytes against 4096, and 3 << 20 is 3145728
// against 1048576.
const HostileCase hostile_cases[] = {
    {"the good pack itself", [] {}, nullptr},
    {"a stage file linked inside the pack",
     [] { replace_with_link("pack/stages/brocks2.txt", "brocks1.txt"); }, nullptr},
    {"the pack's folder named through a link", [] { fs::create_symlink("pack", "pack-link"); },
     nullptr},
    {"pack.txt a link out of the folder",
     [] { replace_with_link("pack/pack.txt", "../outside/pack.txt"); },
     "pack.txt: a link that leads out of the pack's folder"},
    {"stages/ a link to a folder outside",
     [] { replace_with_link("pack/stages", "../outside/stages"); },
     "stages/brocks1.txt: a link that leads out of the pack's folder"},
    {"a stage file a link climbing out",
     [] { replace_with_link("pack/stages/brocks1.txt", "../../outside/secret.txt"); },
     "stages/brocks1.txt: a link that leads out of the pack's folder"},
    {"a stage file an absolute link",
     [] { replace_with_link("pack/stages/brocks2.txt", "/etc/passwd"); },
     "stages/brocks2.txt: a link that leads out of the pack's folder"},
    {"a stage file a link to a device",
     [] { replace_with_link("pack/stages/brocks2.txt", "/dev/zero"); },
     "stages/brocks2.txt: a link that leads out of the pack's folder"},
    {"a stage file a link to nothing",
     [] { replace_with_link("pack/stages/brocks2.txt", "gone.txt"); },
     "stages/brocks2.txt: a link that leads nowhere"},
    {"pack.txt a pipe", [] { replace_with_fifo("pack/pack.txt"); }, "pack.txt: not a regular file"},
    {"a stage file a pipe", [] { replace_with_fifo("pack/stages/brocks2.txt"); },
     "stages/brocks2.txt: not a regular file"},
    {"a folder in place of a stage file",
     [] {
         // create_directory fails on a name held by a regular file, so the stage file is removed
         // first.
         fs::remove("pack/stages/brocks2.txt");
         fs::create_directory("pack/stages/brocks2.txt");
     },
     "stages/brocks2.txt: not a regular file"},
    {"a huge pack.txt", [] { make_sparse("pack/pack.txt", 10 << 20); },
     "pack.txt: larger than 4096 bytes"},
    {"a huge stage file", [] { make_sparse("pack/stages/brocks1.txt", 3 << 20); },
     "stages/brocks1.txt: larger than 1048576 bytes"},
    {"21 stages", [] { write_file("pack/pack.txt", "name: H\nstages: 21\n"); },
     "pack.txt: line 2: stages must be a whole number from 0 to 20"},
    {"a line that is no key and value", [] { write_file("pack/pack.txt", "name: H\nstages 2\n"); },
     "pack.txt: line 2: not a 'key: value' line"},
    {"a preview that climbs out",
     [] { write_file("pack/pack.txt", "name: H\nstages: 2\npreview: ../outside/x.png\n"); },
     "pack.txt: line 3: preview must name a file in the pack's folder"},
    {"an unknown key naming a path",
     [] { write_file("pack/pack.txt", "name: H\nstages: 2\ntune: /etc/passwd\n"); },
     "pack.txt: line 3: 'tune' names a path outside the pack's folder"},
    {"a stage file missing", [] { fs::remove("pack/stages/brocks2.txt"); },
     "stages/brocks2.txt is missing"},
    {"no pack.txt", [] { fs::remove("pack/pack.txt"); }, "there is no pack.txt in it"},
    {"an empty pack.txt", [] { write_file("pack/pack.txt", ""); },
     "pack.txt: pack.txt has no name line"},
    {"a binary pack.txt",
     [] {
         // The literal is split because a hex escape takes every hex digit after it, and the E
         // would be read as part of \x7f. The length of 10 is given because the zero bytes would
         // otherwise end the string early.
         write_file("pack/pack.txt", std::string("\x7f"
                                                 "ELF\x02\x01\x01\0\0\0",
                                                 10));
     },
     "pack.txt: pack.txt is not text"},
    {"an empty stage file", [] { write_file("pack/stages/brocks1.txt", ""); },
     "stages/brocks1.txt is not a stage of this game"},
    {"a binary stage file",
     [] { write_file("pack/stages/brocks2.txt", std::string("\x89PNG\r\n\x1a\n\0\0", 10)); },
     "stages/brocks2.txt is not a stage of this game"},
};

class HostilePackTest : public ::testing::Test {
  protected:
    WorkingFolder folder;
    void SetUp() override { plant_good_pack(); }
};

TEST_F(HostilePackTest, EveryHostilePackIsRefusedWithItsFileNamedAndNothingWaits) {
    for (const HostileCase& c : hostile_cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("pack");
        // This removes the link itself, not the folder it names. Left behind, it would be picked
        // as the path of every later case.
        fs::remove_all("pack-link");
        plant_good_pack();
        c.plant();
        // symlink_status looks at the link rather than its target, so the link's name is used just
        // when the case has planted it.
        const char* path = fs::exists(fs::symlink_status("pack-link")) ? "pack-link" : "pack";
        // `opened` and `why` are filled in the child, so what the test needs is printed to stderr
        // and read back as run.said: the pack's name if it opened, the reason if not.
        ChildRun run = run_in_child(10, [&] {
            OpenedPack opened;
            std::string why;
            bool ok = open_pack_for_play(path, &opened, &why);
            std::fprintf(stderr, "%s", ok ? opened.pack.name.c_str() : why.c_str());
            return ok ? OPENED : REFUSED;
        });
        ASSERT_NE(run.status, KILLED_BY_ALARM) << "opening the pack waited";
        if (!c.said) {
            EXPECT_EQ(run.status, OPENED) << run.said;
            EXPECT_EQ(run.said, "Hostile");
            continue;
        }
        EXPECT_EQ(run.status, REFUSED);
        // rfind with position 0 can match only at the very start, so this checks the message's
        // first line.
        EXPECT_EQ(run.said.rfind("Cannot play pack:\n", 0), 0u) << run.said;
        EXPECT_NE(run.said.find(c.said), std::string::npos) << run.said;
    }
}

TEST_F(HostilePackTest, NamesThatLeaveThePackAreNeverRead) {
    for (const char* name :
         {"../outside/secret.txt", "/etc/passwd", "stages/../../outside/pack.txt",
          "stages//brocks1.txt", "./pack.txt", "stages/..", "", "stages\\x"}) {
        SCOPED_TRACE(name);
        // The starting text shows that a refusal empties the buffer: had the call left it alone,
        // the check below would find "untouched". Names such as ./pack.txt and stages//brocks1.txt
        // would lead to files inside the pack, so it is the spelling of the name that is refused.
        std::string bytes = "untouched", why;
        EXPECT_EQ(platform_read_pack_file("pack", name, 1 << 20, &bytes, &why), PackReadRefused);
        EXPECT_EQ(why, "a name that leaves the pack's folder");
        EXPECT_EQ(bytes, "");
    }
    std::string bytes, why;
    EXPECT_EQ(platform_read_pack_file("pack", "stages/brocks1.txt", 1 << 20, &bytes, &why),
              PackReadDone);
    EXPECT_EQ(bytes, stage_text(Wall));
    // A well-formed name with no file behind it gets its own answer, so a caller can tell absent
    // from refused.
    EXPECT_EQ(platform_read_pack_file("pack", "src/stage01.txt", 1 << 20, &bytes, &why),
              PackReadMissing);
}

TEST_F(HostilePackTest, ThePackToolWritesNothingOutsideThePack) {
    // A folder of the pack that is a link to elsewhere carries no write.
    replace_with_link("pack/stages", "../outside/stages");
    // The name itself is well formed here and the folder on the way is the link, which gives
    // EXDEV; a name that climbs out by its spelling gives EINVAL below. The outside files are read
    // back each time, as an error code alone would not prove that nothing was written.
    EXPECT_EQ(platform_write_pack_file("pack", "stages/brocks1.txt", "overwritten"), EXDEV);
    EXPECT_EQ(read_file("outside/stages/brocks1.txt"), stage_text(Wall));
    EXPECT_EQ(platform_write_pack_file("pack", "../outside/secret.txt", "overwritten"), EINVAL);
    EXPECT_EQ(read_file("outside/secret.txt"), stage_text(Wall));
    // A link at the file's own name is replaced by the file, never written through.
    replace_with_link("pack/pack.txt", "../outside/pack.txt");
    EXPECT_EQ(platform_write_pack_file("pack", "pack.txt", "name: Mine\nstages: 0\n"), 0);
    EXPECT_FALSE(fs::is_symlink("pack/pack.txt"));
    EXPECT_EQ(read_file("pack/pack.txt"), "name: Mine\nstages: 0\n");
    EXPECT_EQ(read_file("outside/pack.txt"), "name: Elsewhere\nstages: 2\n");
}

} // namespace
