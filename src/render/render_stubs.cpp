// Placeholders until particles and the play screen land.
#include "render/render.h"
void spawn_burst(int, int, int, int, int) {}
void update_and_draw_particles() {}
void draw_play_screen() {}
