// The heaviest play frame the game can meet, built straight into the game
// record, and the snapshot the benchmarks restore before every measured frame
// so that each one carries the same load.
#pragma once

#include "core/game_state.h"

struct WorstCase {
    GameState snapshot;  // the record as the worst-case frame starts
    int particles_alive; // 1000 when spawn_burst fills the pool
    int enemies_walking; // 200
};

// Needs the platform started and load_assets run (real layer or double).
// Fills the board with drawn cells (every cell has an image, 80 placed
// blocks glowing at full strength), 200 walking enemies, a reversed living
// player, colour cells that the switch pass keeps converting, one enemy that
// breaks a placed block (a burst against the full pool) and 1000 particles.
void build_worst_case(WorstCase* out);
