/*
 * Runs the program's main function, its loop and single frames of its dispatch on the platform
 * double. Start-up maps the keys and loads images and sounds; then each pass handles the window
 * messages, runs a frame, presents it and clears the screen. A frame reads the pad once and may go
 * through several phases, as the handlers run in a fixed order and each looks at the current
 * phase. Title leads to Ready, and Play or Clear to GameOver, within one frame, while Ready to
 * Play and GameOver to Title wait for the next.
 */
#include "game_fixture.h"
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Marker handles: which screens drew in a frame.
constexpr int32_t TITLE_IMAGE = 61;
constexpr int32_t GAME_OVER_IMAGE = 62;
constexpr int32_t PANEL_IMAGE = 63; // drawn by every play frame

class FrameLoopTest : public GameTest {
  protected:
    void SetUp() override {
        // The base set-up runs first and the marker handles go on top of the state it leaves.
        GameTest::SetUp();
        game.img_title = TITLE_IMAGE;
        game.img_game_over = GAME_OVER_IMAGE;
        game.img_status_panel = PANEL_IMAGE;
    }
    // One frame through the loop's dispatch, recording only that frame.
    void frame(int32_t pad) {
        fake.calls.clear();
        // Set on the platform double, not in game.pad, because run_frame() reads the pad itself
        // and would overwrite the game's copy.
        fake.pad = pad;
        run_frame();
    }
};

int draws_of(int32_t image) {
    auto draws = fake.of(FakeOp::DrawImage);
    return int(std::count_if(draws.begin(), draws.end(),
                             [&](const FakeCall& c) { return c.handle == image; }));
}

bool shown(const std::string& text) {
    auto texts = fake.texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A text that was not drawn gives the number of texts, one past the last index.
int index_of(const std::string& text) {
    auto texts = fake.texts();
    return int(std::find(texts.begin(), texts.end(), text) - texts.begin());
}

} // namespace

TEST_F(FrameLoopTest, APlatformThatFailsToStartEndsTheProgramAtOnce) {
    fake.start_result = -1;
    EXPECT_EQ(game_main(), -1);
    // Start is the one call made: no key is mapped, nothing is loaded, and End is not called for a
    // platform that never started.
    ASSERT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(fake.calls[0].op, FakeOp::Start);
    EXPECT_EQ(fake.messages_calls, 0);
}

TEST_F(FrameLoopTest, SetUpMapsFiveKeysThenLoadsThenRunsFramesThenEnds) {
    // Closes the window once three frames have run; the loop learns of it at its next message
    // check.
    fake.on_messages = [](int frames_run) {
        if (frames_run == 3) fake.window_closed = true;
    };
    EXPECT_EQ(game_main(), 0);
    const auto& calls = fake.calls;
    ASSERT_GE(calls.size(), 7u);
    EXPECT_EQ(calls[0].op, FakeOp::Start);
    struct Mapping {
        int32_t bit;
        PadKey key;
    } mappings[] = {{0x10, KeyZ}, {0x20, KeyX}, {0x40, KeyR}, {0x02, KeyLeft}, {0x04, KeyRight}};
    // Call 0 is Start, so mapping i is call 1 + i, with the pad bit recorded in x and the key in
    // y.
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(calls[1 + i].op, FakeOp::MapKey);
        EXPECT_EQ(calls[1 + i].x, mappings[i].bit);
        EXPECT_EQ(calls[1 + i].y, mappings[i].key);
    }
    // Every start-up load comes before the first frame's drawing.
    size_t first_present = 0;
    while (first_present < calls.size() && calls[first_present].op != FakeOp::Present)
        first_present++;
    size_t loads = 0;
    // Calls 0 to 5 are Start and the five mappings, already checked above.
    for (size_t i = 6; i < calls.size(); i++) {
        if (calls[i].op == FakeOp::LoadImage || calls[i].op == FakeOp::LoadSound) {
            EXPECT_LT(i, first_present);
            loads++;
        }
    }
    // Counts images and sounds together, so adding or dropping a start-up load changes this
    // number.
    EXPECT_EQ(loads, 52u);
    // Three title frames, each presented and then cleared, then the end.
    EXPECT_EQ(fake.frames_presented, 3);
    // One check before each of the three frames, and a fourth that finds the window closed.
    EXPECT_EQ(fake.messages_calls, 4);
    std::vector<FakeOp> tail;
    // Here Clear is the platform's screen clear, not the game phase of that name.
    for (const auto& c : calls)
        if (c.op == FakeOp::Present || c.op == FakeOp::Clear || c.op == FakeOp::End)
            tail.push_back(c.op);
    std::vector<FakeOp> expected = {FakeOp::Present, FakeOp::Clear, FakeOp::Present, FakeOp::Clear,
                                    FakeOp::Present, FakeOp::Clear, FakeOp::End};
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(calls.back().op, FakeOp::End);
    auto texts = fake.texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "New Game"), 3);
}

// The messages are checked before a frame is run, so a window already closed gives one check and
// no drawing, yet the platform is still ended.
TEST_F(FrameLoopTest, AWindowClosedBeforeTheFirstFrameRunsNoFrame) {
    fake.window_closed = true;
    EXPECT_EQ(game_main(), 0);
    EXPECT_EQ(fake.messages_calls, 1);
    EXPECT_EQ(fake.frames_presented, 0);
    EXPECT_TRUE(fake.of(FakeOp::Text).empty());
    EXPECT_TRUE(fake.of(FakeOp::DrawImage).empty());
    EXPECT_EQ(fake.calls.back().op, FakeOp::End);
    EXPECT_EQ(fake.of(FakeOp::End).size(), 1u);
}

TEST_F(FrameLoopTest, ClosingTheWindowMidGameFinishesTheFrameAndSavesNothing) {
    game.phase = Ready;
    game.stage = 4;
    // The window closes in the check before the second frame, so the first is complete and
    // presented. Stage 4 is not saved on the way out.
    fake.on_messages = [](int frames_run) {
        if (frames_run == 1) fake.window_closed = true;
    };
    frame_loop();
    EXPECT_EQ(fake.frames_presented, 1);
    EXPECT_TRUE(shown("push zkey"));
    EXPECT_FALSE(folder.exists("date/save.dat"));
}

TEST_F(FrameLoopTest, NewGameReachesPlayInOneFrame) {
    folder.write("date/stages/brocks1.txt", "0 0 4");
    // One held Z serves twice: the title takes it and moves to Ready, whose handler runs later in
    // the same frame and takes it again.
    frame(PAD_CONFIRM);
    EXPECT_EQ(game.phase, Play);
    EXPECT_EQ(game.stage, 1);
    EXPECT_EQ(game.player.y, 40.0f); // the stage is set up
    // The ready screen's text is drawn over the title in that frame.
    EXPECT_EQ(draws_of(TITLE_IMAGE), 1);
    EXPECT_LT(index_of("New Game"), index_of("・Stage1"));
    // The title does not write, so this save comes from the ready screen: high score 0, stage 1.
    EXPECT_EQ(folder.read("date/save.dat"), "0,1");
    // Play itself starts on the next frame.
    EXPECT_EQ(draws_of(PANEL_IMAGE), 0);
    frame(0);
    EXPECT_EQ(draws_of(PANEL_IMAGE), 1);
    EXPECT_FALSE(shown("New Game"));
    EXPECT_FALSE(shown("push zkey"));
}

TEST_F(FrameLoopTest, ContinueReachesPlayOnTheSavedStageInOneFrame) {
    folder.write("date/save.dat", "1500,7");
    folder.write("date/stages/brocks1.txt", "4");
    // Codes run down the columns, 20 to a column. The 4 has index 24, which is column 1, row 4, so
    // the player starts at x 20, y 80.
    folder.write("date/stages/brocks7.txt", "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 4");
    frame(PAD_CONFIRM);
    EXPECT_EQ(game.phase, Play);
    EXPECT_EQ(game.stage, 7);
    EXPECT_EQ(game.lives, 3);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.player.x, 20.0f); // stage 7's start, not stage 1's
    EXPECT_EQ(game.player.y, 80.0f);
    EXPECT_EQ(folder.read("date/save.dat"), "1500,7");
}

TEST_F(FrameLoopTest, LivesBelowZeroAfterPlayGoStraightToGameOver) {
    game.phase = Play;
    game.stage = 5;
    game.lives = -1;
    game.score = 40;
    frame(0);
    EXPECT_EQ(game.phase, GameOver);
    EXPECT_EQ(draws_of(PANEL_IMAGE), 1); // the play frame was drawn first
    EXPECT_EQ(draws_of(GAME_OVER_IMAGE), 1);
    // The game-over screen raises the high score before it draws, so the 40 points show in both
    // places.
    EXPECT_TRUE(shown("Score 40点(Hi 40点)"));
    EXPECT_FALSE(shown("push zkey"));
}

TEST_F(FrameLoopTest, LivesExactlyZeroPlayGoesOn) {
    game.phase = Play;
    game.stage = 5;
    // Zero is still a playable life; the game ends only below it.
    game.lives = 0;
    game.player.y = 100.0f;
    game.player.width = game.player.height = 20;
    frame(0);
    EXPECT_EQ(game.phase, Play);
    EXPECT_EQ(draws_of(GAME_OVER_IMAGE), 0);
}

// The ready handler comes after the play handler in a frame, so a change to Play is first seen by
// the next frame.
TEST_F(FrameLoopTest, ConfirmOnTheReadyScreenStartsPlayOnTheNextFrame) {
    game.phase = Ready;
    game.stage = 2;
    frame(PAD_CONFIRM);
    EXPECT_EQ(game.phase, Play);
    EXPECT_EQ(draws_of(PANEL_IMAGE), 0);
    frame(0);
    EXPECT_EQ(draws_of(PANEL_IMAGE), 1);
}

// One held Z passes two screens. The clear screen turns 500 points and 10 units of time left into
// 600, goes to stage 21 and saves. As 21 is past the last stage, the game-over screen follows in
// the same frame, saves again and sets the title's delay of 50.
TEST_F(FrameLoopTest, ClearOfTheLastStageWithZSavesTwiceAndEndsOnTheTitle) {
    game.phase = Clear;
    game.stage = 20;
    game.score = 500;
    game.time_left = 10;
    game.hi_score = 100;
    // Created before the frame so that it sees both saves.
    SaveWatch watch;
    frame(PAD_CONFIRM);
    EXPECT_EQ(watch.saves(), 2);
    EXPECT_EQ(game.stage, 21);
    EXPECT_EQ(game.hi_score, 600);
    EXPECT_EQ(folder.read("date/save.dat"), "600,21");
    EXPECT_EQ(draws_of(GAME_OVER_IMAGE), 1);
    EXPECT_EQ(game.phase, Title);
    EXPECT_EQ(game.title_delay, 50);
    EXPECT_EQ(draws_of(TITLE_IMAGE), 0); // the title waits for the next frame

    frame(PAD_CONFIRM);
    EXPECT_EQ(draws_of(TITLE_IMAGE), 1);
    EXPECT_EQ(game.phase, Title); // Z is not taken during the delay
    EXPECT_EQ(game.title_delay, 49);
    // The save holds stage 21, and the title limits it to 20.
    EXPECT_TRUE(shown("Countinue 20面から"));
    EXPECT_TRUE(shown("HiScore 600点"));
}

TEST_F(FrameLoopTest, ConfirmOnGameOverShowsTheTitleOnlyNextFrame) {
    game.phase = GameOver;
    game.stage = 9;
    frame(PAD_CONFIRM);
    EXPECT_EQ(game.phase, Title);
    EXPECT_EQ(draws_of(TITLE_IMAGE), 0);
    EXPECT_FALSE(shown("New Game"));
    // The stage the game ended on is saved as the one to continue from.
    EXPECT_EQ(folder.read("date/save.dat"), "0,9");
}

TEST_F(FrameLoopTest, ThePadIsReadOnceBeforeTheHandlers) {
    game.phase = Ready;
    fake.pad = PAD_CONFIRM | PAD_LEFT;
    run_frame();
    // Both bits arrive in game.pad, and the move to Play below shows that they were there before
    // the ready handler ran.
    EXPECT_EQ(game.pad, PAD_CONFIRM | PAD_LEFT);
    EXPECT_EQ(game.phase, Play);
}
