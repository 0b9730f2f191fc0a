// The play rules.
#pragma once

#include "shell/game_state.h"

// --- play_step.cpp ---
void play_step();
int actors_overlap(Actor a, Actor b);
void refresh_solid_flags();

// --- board_click.cpp ---
void handle_board_click(int mx, int my);

// --- motion.cpp ---
// `flip_held`: the right mouse button is held in this step; only the player's
// gravity flip reads it.
void move_actor(Actor* actor, bool flip_held);

// --- rotation.cpp ---
void rotate_board();

// --- switches.cpp ---
void update_switch_cells();
void check_switch_triggers();
void flip_switch_cells(int from, int to);
