// Play-testing the edited board with the game's own play step, recording the
// input in the form the stage verifier replays (content/solution.h), so that
// a kept recording proves the stage exactly as it was played.
#include "editor/editor.h"

#include "content/content.h"
#include "content/stage_format.h"
#include "platform/platform_editor.h"
#include "play/play.h"
#include "render/render.h"
#include "screens/screens.h"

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

PlayResult play_test_frame(PlayTest* test, const PlayInput& input) {
    int32_t x, y, buttons;
    play_input_pointer(input, &x, &y, &buttons);
    platform_steer_mouse(1, x, y, buttons);
    test->inputs.push_back(input);
    game.pad = 0; // keys belong to the editor; the verifier presses none
    play_step();
    draw_play_screen();
    PlayResult result = play_frame_result();
    // The game lets the walker go on after the clock; a test is over then.
    if (result == PlayResult::Playing && game.time_left <= 0) return PlayResult::Missed;
    return result;
}
