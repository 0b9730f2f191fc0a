// Placeholders until the play rules land.
#include "play/play.h"
void play_step() {}
// Reports no overlap for any pair, so a caller testing the result takes its no-contact branch.
int actors_overlap(Actor, Actor) { return 0; }
void refresh_solid_flags() {}
void handle_board_click(int, int) {}
void move_actor(Actor*) {}
void rotate_board() {}
void update_switch_cells() {}
void check_switch_triggers() {}
void flip_switch_cells(int, int) {}
