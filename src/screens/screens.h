// Screens outside play and the save file.
#pragma once

// --- title.cpp ---
void title_screen();
void reset_new_game();

// --- save_file.cpp ---
void read_save_file();
void write_save_file();

// --- between.cpp ---
void ready_screen(int cleared); // ready (0) and stage-clear (1) screens
void game_over_screen();
