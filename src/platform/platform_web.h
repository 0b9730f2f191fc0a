// What only the browser build of the platform has (host/host_web_saves.cpp
// and the guarded parts of the host and SDL layers), for the page's own entry
// in src/web/. No SDL type crosses this header.
#pragma once

// Handles the window's messages once, never waiting: 0 when a frame may run,
// 1 while the game is held (paused, the page hidden or the canvas without
// focus; the held picture is then shown), -1 once closed.
int platform_poll_messages();

// The page tells the game that the canvas lost (1) or regained (0) the
// keyboard focus, or that the tab was hidden: the game is held meanwhile,
// as a desktop window in the background is.
void platform_web_set_in_background(int on);

// Mounts the page's lasting storage (IndexedDB) where the saves go, reads
// what it holds, then calls `ready`. Before platform_start.
void platform_web_open_saves(void (*ready)());
// After every save: copies the saves into the page's lasting storage.
void platform_web_save_written();
// 1 while a copy into lasting storage is under way or waiting.
int platform_web_saves_syncing();
