// The hand-drawn sprites of the game as text pixel grids. One character is
// one pixel, keyed into the palette of canvas.cpp; '.' is transparent.
#pragma once

#include <string>
#include <vector>

using Grid = std::vector<std::string>;

extern const Grid player_grid; // facing right
extern const Grid life_grid;   // the player's head, for the life icons
extern const Grid enemy1_grid; // facing left, a full opaque tile
extern const Grid enemy2_grid; // facing left, a full opaque tile
extern const Grid enemy3_grid; // facing left, a full opaque tile
extern const Grid key_grid;
extern const Grid jewel_grid;
extern const Grid pickaxe_grid;
extern const Grid spring_grid;
extern const Grid goal_grid;

// Big letters for the title and the game-over picture, 5 by 7 each.
const Grid& letter_grid(char c);
