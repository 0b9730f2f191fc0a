// The play screen and the particles it moves.
#pragma once

#include <cstdint>

// --- particles.cpp ---
void update_and_draw_particles();

// --- play_screen.cpp ---
void draw_play_screen();
// The additive glow image over the cell at (x, y) at `strength` (0..255;
// nothing shows at 0 or below).
void draw_glow(int32_t x, int32_t y, int32_t strength);
