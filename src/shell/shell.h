// Program entry and the frame loop.
#pragma once

// --- main.cpp / frame_loop.cpp ---
int game_main();   // the whole program: set-up, frame loop, end; returns the exit status
void frame_loop(); // runs frames until the window is closed
void run_frame();  // one frame's input read and phase handlers, without present
