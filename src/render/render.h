// Particles and the play screen.
#pragma once

// --- particles.cpp ---
void spawn_burst(int count, int spread, int x, int y, int type);
void update_and_draw_particles();

// --- play_screen.cpp ---
void draw_play_screen();
