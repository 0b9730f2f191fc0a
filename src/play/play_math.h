// The player's centre point, shared by the play rules.
#pragma once

#include "core/game_state.h"

// The point inside the player that the cell rules look at: the sums are
// formed in floating point, the half sizes are integer halves.
inline int player_centre_x() {
    return trunc_to_int(static_cast<double>(game.player.x) + game.player.width / 2);
}
inline int player_centre_y() {
    return trunc_to_int(static_cast<double>(game.player.y) + game.player.height / 2);
}

// Cell under the player's centre, nullptr when the centre lies off the board.
inline Cell* player_centre_cell() {
    return board_cell_at(player_centre_x(), player_centre_y());
}
