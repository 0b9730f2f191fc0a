// Program entry and the frame loop.
#pragma once

// --- main.cpp / frame_loop.cpp ---
int game_main();   // the whole program: set-up, frame loop, end; returns the exit status
void frame_loop(); // runs frames until the window is closed
void run_frame();  // one frame's input read and phase handlers, without present
// The parts of game_main for a host that owns the loop itself (the browser):
int game_start();  // set-up up to the first frame; -1 when the platform fails to start
void frame_step(); // one frame: run_frame, present, clear
void game_end();   // closes the platform

// --- pack_start.cpp ---
// Makes ready what the player asked to play, before the game starts: the
// game's own stages (`path` nullptr), or the pack or lone stage file at
// `path`, whose stages, last stage and save then stand in for the game's.
// False after telling the player why it cannot be played.
bool prepare_play(const char* path);
