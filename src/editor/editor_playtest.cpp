// Play-testing the edited board with the game's own play step, recording the
// input in the form the stage verifier replays, so that a kept recording
// proves the stage exactly as it was played.
#include "editor/editor.h"

#include "content/content.h"
#include "platform/platform.h"
#include "platform/platform_editor.h"
#include "play/play.h"
#include "render/render.h"
#include "screens/screens.h"

#include <cstdio>

namespace {

// Where the verifier rests the pointer when no left button is held: over
// the status panel, never a board edit.
constexpr int32_t REST_X = BOARD_PIXELS + 199;
constexpr int32_t REST_Y = BOARD_PIXELS - 1;

bool over_player(int32_t x, int32_t y) {
    const Actor& p = game.player;
    return game.dead == 0 && x >= static_cast<int32_t>(p.x) &&
           x < static_cast<int32_t>(p.x) + p.width && y >= static_cast<int32_t>(p.y) &&
           y < static_cast<int32_t>(p.y) + p.height;
}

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
    std::string text = board_file_text(cells);
    load_stage_from_text(text.data(), text.size());
    game.clear_bonus_pending = 1;
    test->inputs.clear();
}

PlayInput play_input_from_pointer(int32_t x, int32_t y, int32_t buttons) {
    PlayInput input;
    input.right = (buttons & MOUSE_RIGHT) != 0;
    bool on_board = x >= 0 && x < BOARD_PIXELS && y >= 0 && y < BOARD_PIXELS;
    if ((buttons & MOUSE_LEFT) && on_board) {
        input.left = true;
        input.on_player = over_player(x, y);
        if (!input.on_player) {
            input.col = x / CELL_PIXELS;
            input.row = y / CELL_PIXELS;
        }
    }
    return input;
}

void play_input_pointer(const PlayInput& input, int32_t* x, int32_t* y, int32_t* buttons) {
    *x = REST_X;
    *y = REST_Y;
    *buttons = input.right ? MOUSE_RIGHT : 0;
    if (!input.left) return;
    *buttons |= MOUSE_LEFT;
    if (input.on_player) { // where the walker stands before this frame's step
        *x = static_cast<int32_t>(game.player.x) + CELL_PIXELS / 2;
        *y = static_cast<int32_t>(game.player.y) + CELL_PIXELS / 2;
    } else {
        *x = input.col * CELL_PIXELS + CELL_PIXELS / 2;
        *y = input.row * CELL_PIXELS + CELL_PIXELS / 2;
    }
}

PlayResult play_test_frame(PlayTest* test, const PlayInput& input) {
    int32_t x, y, buttons;
    play_input_pointer(input, &x, &y, &buttons);
    platform_steer_mouse(1, x, y, buttons);
    test->inputs.push_back(input);
    game.pad = 0; // keys belong to the editor; the verifier presses none
    play_step();
    draw_play_screen();
    if (game.phase == Clear && !game.dead) return PlayResult::Cleared;
    if (game.dead || game.phase != Play) return PlayResult::Missed;
    // The game lets the walker go on after the clock; a test is over then.
    if (game.time_left <= 0) return PlayResult::Missed;
    return PlayResult::Playing;
}

std::string play_test_solution_text(const std::vector<PlayInput>& inputs) {
    std::string text;
    char line[64];
    // Left and right runs are separate lines: the right button may be held
    // across several clicks.
    for (int side = 0; side < 2; side++) {
        size_t frame = 0;
        while (frame < inputs.size()) {
            const PlayInput& first = inputs[frame];
            bool held = side == 0 ? first.left : first.right;
            size_t end = frame + 1;
            auto same = [&](const PlayInput& other) {
                if (side == 1) return other.right == first.right;
                return other.left == first.left && other.on_player == first.on_player &&
                       (first.on_player || (other.col == first.col && other.row == first.row));
            };
            while (end < inputs.size() && same(inputs[end])) end++;
            int hold = static_cast<int>(end - frame);
            if (held && side == 1)
                std::snprintf(line, sizeof line, "right %zu hold %d\n", frame, hold);
            else if (held && first.on_player)
                std::snprintf(line, sizeof line, "player %zu hold %d\n", frame, hold);
            else if (held)
                std::snprintf(line, sizeof line, "click %zu %d %d hold %d\n", frame, first.col,
                              first.row, hold);
            if (held) text += line;
            frame = end;
        }
    }
    return text;
}
