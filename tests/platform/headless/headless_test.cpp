// The headless backend as a tool uses it: its own record (no recording
// double linked here), scripted input, handles, random numbers, files in the
// record or in the working directory, and an observer that hears each call.
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// headless_reset keeps the observer, the files and the files_on_disk flag, so SetUp clears these
// three by hand; otherwise one test's disk or listener would reach the next.
struct Headless : ::testing::Test {
    void SetUp() override {
        headless.observe = nullptr;
        headless.files.clear();
        headless.files_on_disk = false;
        headless_reset();
    }
};

// The observer is a plain function that can capture nothing, so what it hears goes into this
// global, which a test has to clear before counting.
std::vector<HeadlessCall> heard;
void listen(const HeadlessCall& call) {
    heard.push_back(call);
}

// A negative count becomes "(none)", which keeps a missing file apart from an empty one. The
// result is cut to the bytes read, since the buffer is always capacity long.
std::string read_file(const char* name, int32_t capacity) {
    std::string bytes(size_t(capacity), '\0');
    int32_t n = platform_read_file(name, bytes.data(), capacity);
    return n < 0 ? "(none)" : bytes.substr(0, size_t(n));
}

// Sets one value of each sort, then resets once: files and observer must survive while input,
// handles, frame count and random source go back to their defaults. The flag is tested by a second
// reset of its own.
TEST_F(Headless, ANewRunKeepsTheDiskWhereItLivesAndTheObserverAndNothingElse) {
    headless.files["date/save.dat"] = "1,2";
    headless.observe = listen;
    headless.pad = PAD_CONFIRM;
    headless.mouse_x = 7;
    headless.window_closed = true;
    headless.randoms = {3};
    headless.on_messages = [](int) {};
    platform_load_image("date\\title.png");
    platform_present();
    platform_random(9);
    headless_reset();
    EXPECT_EQ(headless.files.at("date/save.dat"), "1,2");
    EXPECT_EQ(headless.observe, &listen);
    EXPECT_EQ(headless.pad, 0);
    EXPECT_EQ(headless.mouse_x, 0);
    EXPECT_FALSE(headless.window_closed);
    EXPECT_TRUE(headless.randoms.empty());
    EXPECT_FALSE(headless.on_messages);
    EXPECT_TRUE(headless.image_handles.empty());
    EXPECT_EQ(headless.frames_presented, 0);
    EXPECT_EQ(headless.lcg, HeadlessPlatform{}.lcg);
    headless.files_on_disk = true;
    headless_reset();
    EXPECT_TRUE(headless.files_on_disk);
}

TEST_F(Headless, TheGameReadsWhatTheToolScriptsAndTheWindowClosesWhenItSays) {
    headless.pad = PAD_LEFT | PAD_CONFIRM;
    // Outside the window on purpose: a negative position must arrive unclamped.
    headless.mouse_x = -5;
    headless.mouse_y = 450;
    headless.mouse_buttons = MOUSE_RIGHT;
    EXPECT_EQ(platform_read_pad(), PAD_LEFT | PAD_CONFIRM);
    int32_t x = 0, y = 0;
    platform_read_mouse(&x, &y);
    EXPECT_EQ(x, -5);
    EXPECT_EQ(y, 450);
    EXPECT_EQ(platform_read_mouse_buttons(), MOUSE_RIGHT);

    std::vector<int> seen;
    // The callback gets the number of frames presented so far. It closes the window during the
    // call that passes 2, and that same call must already answer non-zero, so the loop body runs
    // for 0 and 1 only and answers ends at 2.
    headless.on_messages = [&seen](int frames_run) {
        seen.push_back(frames_run);
        if (frames_run == 2) headless.window_closed = true;
    };
    int answers = 0;
    while (platform_process_messages() == 0) {
        answers++;
        platform_present();
    }
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

TEST_F(Headless, LoadsGiveHandlesInOrderOncePerNameAndMissingFilesNone) {
    headless.missing_files = {"date\\gone.png", "date\\gone.wav"};
    EXPECT_EQ(platform_load_image("date\\a.png"), 1);
    EXPECT_EQ(platform_load_image("date\\b.png"), 2);
    EXPECT_EQ(platform_load_image("date\\a.png"), 1);
    // A failed load uses up no handle: a and b hold 1 and 2, so c below gets 3, and gone.png is
    // missing from the three stored handles.
    EXPECT_EQ(platform_load_image("date\\gone.png"), -1);
    EXPECT_EQ(platform_load_image("date\\c.png"), 3);
    EXPECT_EQ(platform_load_sound("date\\a.wav", 3), 1); // sounds count apart
    EXPECT_EQ(platform_load_sound("date\\gone.wav", 3), -1);
    EXPECT_EQ(headless.image_handles.size(), 3u);
}

// Scripted values are handed out as they stand, without a range check; after them the seeded
// source gives 0 to the limit, both ends included.
TEST_F(Headless, ScriptedRandomNumbersComeFirstThenTheSeededSourceWithinRange) {
    headless.randoms = {5, 0, 12};
    EXPECT_EQ(platform_random(20), 5);
    EXPECT_EQ(platform_random(20), 0);
    EXPECT_EQ(platform_random(3), 12); // as scripted, even out of range
    std::vector<int32_t> first;
    for (int i = 0; i < 50; i++) {
        int32_t v = platform_random(6);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 6);
        first.push_back(v);
    }
    // A limit of zero or less gives 0 rather than an error.
    EXPECT_EQ(platform_random(0), 0);
    EXPECT_EQ(platform_random(-4), 0);
    // The same seed plays the same numbers again.
    headless_reset();
    // The first list was drawn after three scripted numbers, this one straight after a reset. They
    // match only if scripted numbers leave the seeded source where it was.
    for (int i = 0; i < 50; i++) EXPECT_EQ(platform_random(6), first[size_t(i)]) << i;
}

// The game asks with backslashes while the record's keys have forward slashes, so each call here
// also checks that names are converted.
TEST_F(Headless, FilesInTheRecordAreReadUpToTheCapacityAndReplacedWhole) {
    headless.files["date/stages/brocks1.txt"] = "4 5 6";
    EXPECT_EQ(read_file("date\\stages\\brocks1.txt", 64), "4 5 6");
    // A short buffer is no failure: the first 3 of the 5 bytes come back.
    EXPECT_EQ(read_file("date\\stages\\brocks1.txt", 3), "4 5");
    EXPECT_EQ(read_file("date\\stages\\brocks2.txt", 64), "(none)");
    ASSERT_EQ(platform_write_saved_file("date\\save.dat", "10,3", 4), 0);
    EXPECT_EQ(headless.files.at("date/save.dat"), "10,3");
    std::string back(8, '\0');
    EXPECT_EQ(platform_read_saved_file("date\\save.dat", back.data(), 8), 4);
    // A failing save must leave the earlier bytes whole, as the player's last good save depends on
    // it.
    headless.saves_fail = true;
    EXPECT_EQ(platform_write_saved_file("date\\save.dat", "99,9", 4), -1);
    EXPECT_EQ(headless.files.at("date/save.dat"), "10,3");
    headless.saves_fail = false;
    // saves_fail is off again, so the -1 here comes from the negative length alone.
    EXPECT_EQ(platform_write_saved_file("date\\save.dat", "x", -1), -1);
}

TEST_F(Headless, ToolsThatPlayTheRealDataUseTheWorkingDirectory) {
    fs::path home = fs::current_path();
    // The process id keeps test programs running at the same time out of each other's folder.
    fs::path scratch =
        fs::temp_directory_path() / ("brickwalk-headless-" + std::to_string(getpid()));
    fs::create_directories(scratch / "date");
    // The working directory belongs to the whole process, so it has to be put back before the test
    // ends.
    fs::current_path(scratch);
    headless.files_on_disk = true;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read below.
    std::ofstream("date/stage.txt") << "1 2 3";
    EXPECT_EQ(read_file("date\\stage.txt", 64), "1 2 3");
    EXPECT_EQ(read_file("date\\none.txt", 64), "(none)");
    EXPECT_EQ(platform_write_saved_file("date\\save.dat", "7,8", 3), 0);
    std::ifstream saved("date/save.dat");
    std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "7,8");
    EXPECT_TRUE(headless.files.empty()); // nothing went to the record
    // The checks above are EXPECTs, which carry on after a failure, so these two lines still run.
    // The folder is left before it is removed.
    fs::current_path(home);
    fs::remove_all(scratch);
}

TEST_F(Headless, AnObserverHearsEachCallWithWhatItWasGiven) {
    heard.clear();
    headless.observe = listen;
    platform_set_blend_mode(BLEND_ADDITIVE, 40);
    platform_draw_image_rotated(10, 20, 1.5, 0.25, 3, DRAW_TRANSPARENT, DRAW_MIRRORED);
    platform_draw_text(4, 5, 0xABCDEF, "stage %d", 12);
    platform_play_music("date\\tune.mid");
    platform_random(9);
    // An ASSERT, because the lines below index heard up to 4 and must not run on a shorter list.
    ASSERT_EQ(heard.size(), 5u);
    EXPECT_EQ(heard[0].op, HeadlessOp::Blend);
    // Calls share one set of fields: handle carries the blend mode here and the image in heard[1],
    // and x carries the limit of a random call in heard[4].
    EXPECT_EQ(heard[0].handle, BLEND_ADDITIVE);
    EXPECT_EQ(heard[0].strength, 40);
    EXPECT_EQ(heard[1].op, HeadlessOp::DrawRotated);
    EXPECT_EQ(heard[1].x, 10);
    EXPECT_EQ(heard[1].y, 20);
    EXPECT_EQ(heard[1].scale, 1.5);
    EXPECT_EQ(heard[1].angle, 0.25);
    EXPECT_EQ(heard[1].handle, 3);
    EXPECT_EQ(heard[1].mirror, DRAW_MIRRORED);
    EXPECT_EQ(heard[2].op, HeadlessOp::Text);
    // Both the finished text and its format are kept, so a test can check either one.
    EXPECT_EQ(heard[2].text, "stage 12");
    EXPECT_EQ(heard[2].format, "stage %d");
    EXPECT_EQ(heard[2].colour, 0xABCDEFu);
    EXPECT_EQ(heard[3].op, HeadlessOp::PlayMusic);
    EXPECT_EQ(heard[3].text, "date\\tune.mid");
    EXPECT_EQ(heard[4].op, HeadlessOp::Random);
    EXPECT_EQ(heard[4].x, 9);
}

} // namespace
