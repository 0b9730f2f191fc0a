// A quarter turn of the whole board, clockwise on the screen, carrying the
// player, the living enemies and the selected movable block with it. Gravity
// and walking keep their axes.
#include "play/play.h"
#include "play/play_math.h"

namespace {

// Whole-pixel position after the turn, both coordinates from the old values.
void turn_actor(Actor* a) {
    const int new_x = BOARD_PIXELS - trunc_to_int(a->y) - a->width;
    const int new_y = trunc_to_int(a->x);
    a->x = static_cast<float>(new_x);
    a->y = static_cast<float>(new_y);
}

} // namespace

void rotate_board() {
    int32_t old_kind[BOARD_SIZE][BOARD_SIZE];
    int32_t old_solid[BOARD_SIZE][BOARD_SIZE];
    for (int c = 0; c < BOARD_SIZE; c++)
        for (int r = 0; r < BOARD_SIZE; r++) {
            old_kind[c][r] = game.board[c][r].kind;
            old_solid[c][r] = game.board[c][r].solid;
        }
    // The cell at column c, row r moves to column 19 - r, row c; the
    // selection goes with its block, so its marks still lead back to it.
    for (int c = 0; c < BOARD_SIZE; c++)
        for (int r = 0; r < BOARD_SIZE; r++) {
            game.board[c][r].kind = old_kind[r][BOARD_SIZE - 1 - c];
            game.board[c][r].solid = old_solid[r][BOARD_SIZE - 1 - c];
        }

    const int selected_col = game.selected_col;
    game.selected_col = BOARD_SIZE - 1 - game.selected_row;
    game.selected_row = selected_col;

    turn_actor(&game.player);
    for (Actor& e : game.enemies)
        if (enemy_in_use(e)) turn_actor(&e);
}
