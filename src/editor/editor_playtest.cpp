// Play-testing the edited board with the game's own play step, recording the
// input in the form the stage verifier replays (content/solution.h), so that
// a kept recording proves the stage exactly as it was played; and the
// verifier's own plays of a recording, before K keeps it.
#include "editor/editor.h"

#include "content/content.h"
#include "content/stage_format.h"
#include "platform/platform_editor.h"
#include "play/play.h"
#include "render/render.h"
#include "screens/screens.h"

#include <sstream>

namespace {

// The clock has run out well within this many frames of a replay.
constexpr int REPLAY_FRAME_LIMIT = (STAGE_CLOCK + 1) * CLOCK_UNIT_FRAMES;

} // namespace

void play_test_keep_fresh_state(PlayTest* test) {
    test->fresh = game;
}

void play_test_set_up(PlayTest* test, const int32_t cells[BOARD_SIZE][BOARD_SIZE]) {
    game = test->fresh;
    reset_new_game(); // as the title's start does
    game.stage = test->stage_number;
    reset_attempt(); // as the ready screen does before its confirm
    game.phase = Play;
    std::string text = stage_file_text(cells);
    load_stage_from_text(text.data(), text.size());
    game.clear_bonus_pending = 1;
    test->inputs.clear();
}

PlayResult play_test_step(PlayTest* test, const PlayInput& input) {
    int32_t x, y, buttons;
    play_input_pointer(input, &x, &y, &buttons);
    platform_steer_mouse(1, x, y, buttons);
    test->inputs.push_back(input);
    game.pad = 0; // keys belong to the editor; the verifier presses none
    play_step();
    PlayResult result = play_frame_result();
    // The game lets the walker go on after the clock; a test is over then.
    if (result == PlayResult::Playing && game.time_left <= 0) return PlayResult::Missed;
    return result;
}

PlayResult play_test_frame(PlayTest* test, const PlayInput& input) {
    PlayResult result = play_test_step(test, input);
    draw_play_screen();
    return result;
}

// Drawing only moves particles and the glow, which no rule reads, so an
// unseen replay ends as a seen play does.
PlayEnd play_test_replay(PlayTest* test, const int32_t cells[BOARD_SIZE][BOARD_SIZE],
                         const std::vector<StageInput>& inputs, int shift) {
    play_test_set_up(test, cells);
    PlayEnd end;
    for (int frame = 0; frame < REPLAY_FRAME_LIMIT; frame++) {
        PlayResult result = play_test_step(test, solution_input_at(inputs, frame, shift));
        end.frame = frame;
        end.time_left = game.time_left;
        if (result == PlayResult::Playing) continue;
        end.clean_clear = result == PlayResult::Cleared;
        break;
    }
    platform_steer_mouse(0, 0, 0, 0);
    return end;
}

std::string play_test_refusal(PlayTest* test, const int32_t cells[BOARD_SIZE][BOARD_SIZE],
                              const std::string& text) {
    std::vector<StageInput> inputs;
    std::istringstream lines(text);
    for (std::string line, why; std::getline(lines, line);) {
        StageInput input;
        if (!parse_solution_line(line, input, why)) return "the recording does not read: " + why;
        inputs.push_back(input);
    }
    PlayEnd written = play_test_replay(test, cells, inputs, 0);
    PlayEnd idle = play_test_replay(test, cells, {}, 0);
    PlayEnd earlier = play_test_replay(test, cells, inputs, -SOLUTION_SLACK_FRAMES);
    PlayEnd later = play_test_replay(test, cells, inputs, SOLUTION_SLACK_FRAMES);
    return solution_refusal(written, idle, earlier, later);
}
