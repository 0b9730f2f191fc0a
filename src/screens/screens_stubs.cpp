// Placeholders until the screens land.
#include "screens/screens.h"
void title_screen() {}
void reset_new_game() {}
void read_save_file() {}
void write_save_file() {}
void ready_screen(int) {}
void game_over_screen() {}
