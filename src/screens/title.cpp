#include "screens/screens.h"

#include "content/content.h"
#include "core/game_state.h"
#include "platform/platform.h"

#include <cstdint>

static const char* const TITLE_MUSIC = "date\\snow4.mid";

static void start_game() {
    reset_new_game();
    platform_play_music(TITLE_MUSIC);
    game.title_started = 0;
}

void title_screen() {
    const uint32_t red = platform_make_colour(255, 0, 0);
    const uint32_t white = platform_make_colour(255, 255, 255);

    // The save file is read afresh every frame.
    read_save_file();

    // First frame after program start or a game: offer the saved stage.
    if (game.title_started == 0) {
        if (game.continue_stage > 1) game.title_cursor = 1;
        game.title_started = 1;
    }
    if (game.continue_stage > last_stage()) game.continue_stage = last_stage();

    platform_draw_image(0, 0, game.img_title, DRAW_OPAQUE);

    // Down moves the arrow and lets the continue line's branch run in the
    // same frame, so both arrows are drawn; the colours are those of the
    // last branch that ran.
    if (game.title_cursor == 0) {
        platform_draw_image(210, 200, game.img_cursor, DRAW_TRANSPARENT);
        game.new_game_colour = red;
        game.continue_colour = white;
        if (game.pad & PAD_DOWN) game.title_cursor = 1;
    }
    if (game.title_cursor == 1) {
        platform_draw_image(210, 230, game.img_cursor, DRAW_TRANSPARENT);
        game.continue_colour = red;
        game.new_game_colour = white;
        if (game.pad & PAD_UP) game.title_cursor = 0;
    }

    // Only the confirm waits for the delay. The count keeps going below 0;
    // it stops at the lowest int instead of overflowing.
    if (game.title_delay > INT32_MIN) game.title_delay--;
    if (game.title_delay < 0) {
        if (game.title_cursor == 0 && (game.pad & PAD_CONFIRM)) {
            start_game();
            game.phase = Ready;
        }
        if (game.title_cursor == 1 && (game.pad & PAD_CONFIRM)) {
            start_game();
            game.stage = game.continue_stage;
            game.phase = Ready;
        }
    }

    platform_draw_text(240, 200, game.new_game_colour, "New Game");
    platform_draw_text(240, 230, game.continue_colour, "Countinue %d面から", game.continue_stage);
    platform_draw_text(240, 300, red, "HiScore %d点", game.hi_score);
}

void reset_new_game() {
    for (Actor& enemy : game.enemies) {
        enemy.alive = 0;
        enemy.kind = 0;
    }
    game.lives = STARTING_LIVES;
    game.score = 0;
    game.stage = 1;
    game.block_stock = STARTING_BLOCK_STOCK;
    game.dead = 0;

    // saved_vx, flip_charge and grounded carry over from the last game.
    Actor& player = game.player;
    player.ceiling = 0;
    player.image = platform_load_image("date\\char.png");
    player.x = 0.0f;
    player.y = 0.0f;
    player.vy = 0.0f;
    player.vx = 1.0f;
    player.height = CELL_PIXELS;
    player.width = CELL_PIXELS;
    player.hit_height = CELL_PIXELS;
    player.hit_width = CELL_PIXELS;
    player.kind = PLAYER_KIND;

    load_stage();

    for (Particle& particle : game.particles) particle.life = 0;
}
