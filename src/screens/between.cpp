#include "screens/screens.h"

#include "content/content.h"
#include "core/game_state.h"
#include "platform/platform.h"

constexpr int32_t POINTS_PER_SECOND_LEFT = 10;

// What every attempt starts from. The next attempt keeps the walking
// direction, the stopped state and the charge the player ended with.
void reset_attempt() {
    for (Actor& enemy : game.enemies) {
        enemy.alive = 0;
        enemy.kind = 0;
    }
    game.blue_red_state = 0;
    game.green_yellow_state = 0;
    game.player.vy = 0.0f;
    game.player.ceiling = 0;
    game.dead = 0;
    game.keys = 0;
    game.pickaxes = 0;
    game.block_stock = STARTING_BLOCK_STOCK;
}

void ready_screen(int cleared) {
    const uint32_t teal = platform_make_colour(0, 150, 150);

    reset_attempt();

    // The bonus is added on the first clear frame only; every confirm arms it
    // again for the next clear.
    if (cleared == 1 && game.clear_bonus_pending == 1) {
        game.stage = game.stage + 1;
        game.score = game.score + game.time_left * POINTS_PER_SECOND_LEFT;
        game.clear_bonus_pending = 0;
    }

    platform_draw_text(200, 90, teal, "・Stage%d", game.stage);
    for (int i = 0; i < game.lives; i++)
        platform_draw_image(200 + 30 * i, 120, game.img_life, DRAW_TRANSPARENT);
    if (cleared == 1) {
        int32_t bonus = game.time_left * POINTS_PER_SECOND_LEFT;
        platform_draw_text(200, 160, teal, "%d点+タイムボーナス%d点", game.score - bonus, bonus);
        platform_draw_text(200, 190, teal, "ステージクリア！！");
    } else {
        platform_draw_text(200, 160, teal, "%d点", game.score);
    }
    platform_draw_text(200, 220, teal, "push zkey");

    if (game.pad & PAD_CONFIRM) {
        game.continue_stage = game.stage;
        write_save_file();
        game.phase = Play;
        load_stage(); // stage 21 turns the phase to GameOver
        game.clear_bonus_pending = 1;
    }
}

void game_over_screen() {
    const uint32_t red = platform_make_colour(255, 0, 0);

    platform_draw_image(0, 0, game.img_game_over, DRAW_OPAQUE);
    if (game.hi_score < game.score) game.hi_score = game.score;
    game.continue_stage = game.stage;
    platform_draw_text(180, 230, red, "Score %d点(Hi %d点)", game.score, game.hi_score);

    if (game.pad & PAD_CONFIRM) {
        write_save_file();
        game.title_delay = 50;
        game.phase = Title;
    }
}
