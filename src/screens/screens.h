// Screens outside play and the save file.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t STARTING_BLOCK_STOCK = 3; // blocks at the start of every attempt
constexpr int32_t STARTING_LIVES = 3;       // 0 is the last life

// --- title.cpp ---
void title_screen();   // per-frame handler of the title: menu, best score, game start
void reset_new_game(); // counters, player, enemy and particle slots; sets up stage 1

// --- save_file.cpp ---
void read_save_file();  // date\save.dat into hi_score and continue_stage; missing: nothing read
void write_save_file(); // hi_score and continue_stage as "%d,%d", replacing the old save whole
// The save file's reading rule over `size` bytes of `text` (need not end in a
// NUL; nullptr reads nothing).
void read_save_text(const char* text, size_t size);

// --- between.cpp ---
void reset_attempt();           // enemy slots, switch states and the attempt's counters
void ready_screen(int cleared); // ready (0) and stage-clear (1) screens
void game_over_screen();
