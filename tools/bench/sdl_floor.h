// The floor for the play-screen drawing: the same list of draws issued
// straight to SDL by a minimal loop, with every texture made beforehand in
// the form that blits fastest (opaque draws in the window's own pixel format,
// transparent ones with alpha) and every text rendered once.
#pragma once

#include "draw_list.h"

#include <SDL.h>

// Makes the textures and texts that `ops` use; false when one cannot be made.
bool floor_open(SDL_Renderer* renderer, SDL_Window* window, const DrawCapture& list);
// Issues the draws of `ops` (no clear, no flush).
void floor_draw(const std::vector<DrawOp>& ops);
void floor_close();
