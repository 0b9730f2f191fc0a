#include "shell/shell.h"

#include "content/content.h"
#include "core/game_state.h"
#include "platform/platform.h"
#include "play/play.h"
#include "render/render.h"
#include "screens/screens.h"

// Keys that replace the platform's defaults on five pad bits.
static const struct {
    int32_t bit;
    PadKey key;
} key_mapping[] = {
    {PAD_CONFIRM, KeyZ}, {PAD_X, KeyX},         {PAD_RETRY, KeyR},
    {PAD_LEFT, KeyLeft}, {PAD_RIGHT, KeyRight},
};

// The phase tests are separate, not a choice of one: a handler that changes
// the phase lets the handlers tested after it run in the same frame.
void run_frame() {
    game.pad = platform_read_pad();
    if (game.phase == Title) title_screen();
    if (game.phase == Play) {
        play_step();
        draw_play_screen();
        if (game.lives < 0) {
            game.phase = GameOver;
            game_over_screen();
            return;
        }
    }
    if (game.phase == Ready) ready_screen(0);
    if (game.phase == Clear) ready_screen(1);
    if (game.phase == GameOver) game_over_screen();
}

// The desktop loop and the browser's animation-frame callback both run
// frames through this, so the two cannot drift apart.
void frame_step() {
    run_frame();
    platform_present();
    platform_clear();
}

void frame_loop() {
    while (platform_process_messages() == 0) frame_step();
}

int game_start() {
    game_state_init();
    if (platform_start() == -1) return -1;
    for (const auto& m : key_mapping) platform_map_key(m.bit, m.key);
    load_assets();
    return 0;
}

void game_end() {
    platform_end();
}

int game_main() {
    if (game_start() != 0) return -1;
    frame_loop();
    game_end();
    return 0;
}
