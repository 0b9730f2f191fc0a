// The play rules.
#pragma once

#include "core/game_state.h"

constexpr int32_t FLIP_CHARGE_FULL = 20; // a flip, and a stop or go click, need this much
constexpr int32_t TRIGGER_WAIT = 100;    // trigger_timer must be above this for a rotator or switch
constexpr int32_t CLICK_WAIT = 10;       // click_timer must be above this for a board edit
constexpr int32_t SECOND_STEPS = 100;    // second_timer above this takes a unit off the clock
constexpr int32_t CLOCK_UNIT_FRAMES = SECOND_STEPS + 1; // play steps a unit of the clock lasts

// --- play_step.cpp ---
void play_step();
int actors_overlap(Actor a, Actor b);
void refresh_solid_flags();
// Kinds the refresh always makes solid; Empty it makes passable, and every
// other kind keeps the flag it has.
bool always_solid(int32_t kind);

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
