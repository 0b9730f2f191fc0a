// Play-testing in the editor: every stage's documented solution, played
// through the editor's pointer as a person would (clicks anywhere in the
// cell), clears; the recording it keeps replays in the stage verifier to the
// same clear on the same frame.
#include "editor/editor.h"

#include "content/content.h"
#include "fake_editor_platform.h"
#include "fake_platform.h"
#include "platform/platform.h"
#include "stage_play.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr int LEFT = MOUSE_LEFT, RIGHT = MOUSE_RIGHT;

// The pointer a person would use for the solution's inputs at `frame`:
// somewhere inside the clicked cell or on the walker, not at their centres.
void point_like_a_person(const std::vector<StageInput>& inputs, int frame) {
    // The resting place is to the right of the board with no button down, and it holds on any
    // frame without an active input.
    fake.mouse_x = BOARD_PIXELS + 50;
    fake.mouse_y = 10;
    fake.mouse_buttons = 0;
    for (const StageInput& in : inputs) {
        // An input covers its first frame and the hold - 1 after it: frame 30 with hold 3 is
        // active on 30, 31 and 32.
        if (frame < in.frame || frame >= in.frame + in.hold) continue;
        if (in.kind == StageInput::Right) {
            fake.mouse_buttons |= RIGHT;
            // The right button has no place of its own, so the pointer stays where another input
            // put it. Both buttons can be down on one frame.
            continue;
        }
        fake.mouse_buttons |= LEFT;
        if (in.kind == StageInput::Click) {
            // The remainder runs from 0 to 15, so x lies 2 to 17 pixels into the 20 pixel cell
            // while y goes from 17 back to 2. The pointer moves during a hold but never leaves the
            // cell.
            fake.mouse_x = in.col * CELL_PIXELS + 2 + frame % 16;
            fake.mouse_y = in.row * CELL_PIXELS + 17 - frame % 16;
        } else {
            // The walker moves, so its place is read from the running game on each frame, always 1
            // to 18 pixels in from its left edge.
            fake.mouse_x = static_cast<int>(game.player.x) + 1 + frame % 18;
            fake.mouse_y = static_cast<int>(game.player.y) + 18;
        }
    }
}

// The starting folder is remembered when the fixture is built. TearDown goes back to it even when
// an ASSERT ends a test inside the scratch folder, where relative paths would no longer be found.
struct PlayTestRecording : ::testing::Test {
    std::filesystem::path home = std::filesystem::current_path();
    void TearDown() override { std::filesystem::current_path(home); }
};

TEST_F(PlayTestRecording, EveryStageClearsAndItsRecordingVerifies) {
    for (int stage = 1; stage <= 20; stage++) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        StageSource source;
        std::string error;
        ASSERT_TRUE(read_stage_source(stage_source_path(home.string() + "/tools/stages/src", stage),
                                      source, error))
            << error;

        game_state_init();
        fake_reset();
        fake_editor_reset();
        fake.recording = false;
        load_assets();
        PlayTest test;
        play_test_keep_fresh_state(&test);
        test.stage_number = stage;
        play_test_set_up(&test, source.cells);

        PlayResult result = PlayResult::Playing;
        int frame = 0;
        for (; frame < MAX_FRAMES && result == PlayResult::Playing; frame++) {
            // This reads the player's position, so it has to run before the frame is played, not
            // after.
            point_like_a_person(source.solution, frame);
            int32_t x = fake.mouse_x, y = fake.mouse_y, buttons = fake.mouse_buttons;
            result = play_test_frame(&test, play_input_from_pointer(x, y, buttons));
        }
        ASSERT_EQ(result, PlayResult::Cleared);
        // The loop still adds one after the frame that cleared: a clear on frame 120 leaves frame
        // at 121.
        const int clear_frame = frame - 1;
        std::string recording = play_test_solution_text(test.inputs);
        // The pointer moved within the cell during the hold, yet one line comes out, because the
        // recording holds cells and not pixels.
        if (stage == 1) { EXPECT_EQ(recording, "click 30 9 10 hold 3\n"); }

        // The recording as a source's solution, read back by the tools' parser.
        std::string text = "name: recorded\nboard:\n";
        // The text runs row by row while cells are indexed by column first, so the row is the
        // outer loop here.
        for (int row = 0; row < BOARD_SIZE; row++) {
            for (int col = 0; col < BOARD_SIZE; col++)
                text += legend_by_code(source.cells[col][row])->symbol;
            text += '\n';
        }
        StageSource recorded;
        ASSERT_TRUE(
            parse_stage_source(text + "solution:\n" + recording, "stage.txt", recorded, error))
            << error;

        std::string scratch = enter_scratch_folder(home.string() + "/date/stages");
        ASSERT_NE(scratch, "");
        Outcome replay = play_stage(stage, recorded.solution);
        leave_scratch_folder(scratch);
        std::filesystem::current_path(home);
        EXPECT_EQ(replay.what, Outcome::Cleared) << describe(replay.what);
        // The replay has to clear on the very same frame, so a recording that starts even one
        // frame late and clears later would show up.
        EXPECT_EQ(replay.frame, clear_frame);
        EXPECT_TRUE(solution_passes(replay));
    }
}

// Stage 1 with no input: the walker never falls; the clock ends the test.
TEST_F(PlayTestRecording, AClockRunOutIsAMiss) {
    StageSource source;
    std::string error;
    ASSERT_TRUE(read_stage_source(stage_source_path("tools/stages/src", 1), source, error));
    game_state_init();
    fake_reset();
    fake.recording = false;
    load_assets();
    PlayTest test;
    play_test_keep_fresh_state(&test);
    play_test_set_up(&test, source.cells);
    PlayResult result = PlayResult::Playing;
    int frames = 0;
    // The frame limit keeps a clock that never runs out from hanging the test; the result would
    // then still be Playing and fail below.
    while (result == PlayResult::Playing && frames < MAX_FRAMES) {
        result = play_test_frame(&test, PlayInput{});
        frames++;
    }
    EXPECT_EQ(result, PlayResult::Missed);
    // This tells a miss by the clock from a miss by death, which would give the same result.
    EXPECT_EQ(game.dead, 0);
    EXPECT_LE(frames, CLOCK_FRAMES + CLOCK_UNIT_FRAMES);
    // The end may fall up to one clock unit before or after the full time, as the pair of bounds
    // allows.
    EXPECT_GE(frames, CLOCK_FRAMES - CLOCK_UNIT_FRAMES);
}

TEST_F(PlayTestRecording, RunsOfTheSameInputBecomeOneLine) {
    PlayInput none, right, cell_a, cell_b, player;
    right.right = true;
    cell_a.left = true;
    cell_a.col = 3;
    cell_a.row = 4;
    cell_b = cell_a;
    cell_b.col = 5;
    player.left = true;
    player.on_player = true;
    PlayInput cell_a_and_right = cell_a;
    cell_a_and_right.right = true;
    // Counted from 0, cell_a is held on frames 1 and 2, and the right button joining on frame 2
    // does not break its run. On frame 3 the button is still down but the cell differs, so a new
    // line begins. Right button runs are listed after those of the left, which is why "right 2"
    // follows "player 5".
    std::vector<PlayInput> frames = {
        none, cell_a, cell_a_and_right, cell_b, none, player, player, right, right, none};
    EXPECT_EQ(play_test_solution_text(frames), "click 1 3 4 hold 2\n"
                                               "click 3 5 4 hold 1\n"
                                               "player 5 hold 2\n"
                                               "right 2 hold 1\n"
                                               "right 7 hold 2\n");
    EXPECT_EQ(play_test_solution_text({none, none}), "");
}

// Where the game sees the pointer during a play-test.
TEST_F(PlayTestRecording, ThePointerIsSnappedAsTheVerifierPlacesIt) {
    game_state_init();
    // With a size of 20 the walker covers x 100 to 119 and y 60 to 79, the edges that the cases
    // below probe.
    game.player.x = 100.0f;
    game.player.y = 60.0f;
    game.player.width = 20;
    game.player.height = 20;
    const struct {
        int32_t x, y, buttons;
        bool left, right, on_player;
        int col, row;
        // A left click is moved to the centre of its target: (55, 77) is cell 2, 3 and is seen at
        // (50, 70), and any point on the walker at (110, 70). Without a left click on the board
        // the pointer is parked at (599, 399).
        int32_t seen_x, seen_y;
    } cases[] = {
        {55, 77, LEFT, true, false, false, 2, 3, 50, 70},         // a cell
        {105, 65, LEFT, true, false, true, 0, 0, 110, 70},        // the walker
        {119, 79, LEFT | RIGHT, true, true, true, 0, 0, 110, 70}, // its last pixel
        {120, 79, LEFT, true, false, false, 6, 3, 130, 70},       // just past it
        {450, 30, LEFT, false, false, false, 0, 0, 599, 399},     // the panel
        {55, 77, RIGHT, false, true, false, 0, 0, 599, 399},      // right only
        {55, 77, 0, false, false, false, 0, 0, 599, 399},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        PlayInput in = play_input_from_pointer(c.x, c.y, c.buttons);
        EXPECT_EQ(in.left, c.left);
        EXPECT_EQ(in.right, c.right);
        EXPECT_EQ(in.on_player, c.on_player);
        EXPECT_EQ(in.col, c.col);
        EXPECT_EQ(in.row, c.row);
        int32_t x, y, buttons;
        play_input_pointer(in, &x, &y, &buttons);
        EXPECT_EQ(x, c.seen_x);
        EXPECT_EQ(y, c.seen_y);
        // The buttons are rebuilt from the snapped input, so a left click on the panel reaches the
        // game as no button at all.
        EXPECT_EQ(buttons, (c.left ? LEFT : 0) | (c.right ? RIGHT : 0));
    }
}

} // namespace
