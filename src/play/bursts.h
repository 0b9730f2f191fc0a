// Bursts of particles: the play rules start them, the play screen moves and
// draws them (render/particles.cpp). Their random draws are part of the
// game's replayable state, so they start here, beside the rules.
#pragma once

#include <cstdint>

// --- bursts.cpp ---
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
