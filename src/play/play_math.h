// Small helpers shared by the play rules: truncation toward zero and the
// player's centre point.
#pragma once

#include "shell/game_state.h"

#include <climits>

// Truncates toward zero like a plain float-to-int conversion, but saturates
// instead of overflowing for values beyond the int range (a dead player may
// keep falling for a long time) and gives 0 for NaN.
inline int trunc_to_int(double v) {
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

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
