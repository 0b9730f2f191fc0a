// Particles and the play screen.
#pragma once

#include <cstdint>

// --- particles.cpp ---
// Burst types, by what they show.
enum BurstType : int32_t {
    BurstBrick = 1,     // chips of a broken brick
    BurstHit = 2,       // a life lost, a placed block broken, the board turned
    BurstSparkle = 3,   // a pick-up, a door, a warp, a switch
    BurstTrail = 4,     // trail of a player walking on the ceiling
    BurstHardBrick = 5, // chips of a broken hard brick
};
void spawn_burst(int count, int spread, int x, int y, int type);
// The burst of every play rule: 20 particles from the one point (x, y).
void burst_at(int x, int y, BurstType type);
void update_and_draw_particles();

// --- play_screen.cpp ---
void draw_play_screen();
