#include "core/game_state.h"

#include <cmath>
#include <cstring>

GameState game;

void game_state_init() {
    std::memset(&game, 0, sizeof game);
    game.clear_bonus_pending = 1;
}

bool is_cell_kind(int32_t code) {
    return (code >= Empty && code <= Rotator) || (code >= PlacedBlock && code <= YellowBlock);
}

Cell* board_cell(int col, int row) {
    if (col < 0 || col >= BOARD_SIZE || row < 0 || row >= BOARD_SIZE) return nullptr;
    return &game.board[col][row];
}

void place_player_on(int32_t kind) {
    for (int col = 0; col < BOARD_SIZE; col++) {
        for (int row = 0; row < BOARD_SIZE; row++) {
            if (game.board[col][row].kind != kind) continue;
            game.player.x = static_cast<float>(col * CELL_PIXELS);
            game.player.y = static_cast<float>(row * CELL_PIXELS);
            break; // only the topmost of a column; a later column overrides
        }
    }
}

Cell* board_cell_at(double px, double py) {
    // Anything at or beyond -20 or 400 is off the board whatever the
    // truncation gives; checking first also keeps NaN and huge values away
    // from the float-to-int conversion.
    if (!(px > -CELL_PIXELS && px < BOARD_PIXELS && py > -CELL_PIXELS && py < BOARD_PIXELS))
        return nullptr;
    int col = static_cast<int>(px) / CELL_PIXELS; // trunc toward zero, then divide
    int row = static_cast<int>(py) / CELL_PIXELS;
    return board_cell(col, row);
}
