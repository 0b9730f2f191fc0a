#include "worst_case.h"

#include "platform/platform.h"
#include "play/bursts.h"
#include "play/play.h"

#include <cstring>

// Rows the enemies walk on (their top edge at row * 20) and the placed-block
// floors right under them.
static const int walk_rows[] = {4, 8, 12, 16};

static int32_t kind_at(int col, int row) {
    if (row == 0) return Wall;     // the reversed player's ceiling
    if (row == 1) return RedGhost; // in line with state 0: passable, unchanged
    for (int w : walk_rows) {
        if (row == w) return YellowGhost;     // in line with state 0: passable
        if (row == w + 1) return PlacedBlock; // floor, glowing
    }
    // Every other cell is out of line with both states, so the switch pass
    // changes one cell per column per step and never runs out of work here.
    static const int32_t converging[] = {BlueGhost, RedBlock, GreenGhost, YellowBlock};
    return converging[(col + row) % 4];
}

static Actor make_actor(float x, float y, float vx, int32_t kind, uint8_t ceiling, int32_t image) {
    Actor a{};
    a.x = x;
    a.y = y;
    a.vx = vx;
    a.saved_vx = vx;
    a.alive = kind == PLAYER_KIND ? 0 : 1;
    a.kind = kind;
    a.ceiling = ceiling;
    a.image = image;
    a.height = a.width = a.hit_height = a.hit_width = CELL_PIXELS;
    a.grounded = 1;
    return a;
}

void build_worst_case(WorstCase* out) {
    game.phase = Play;
    game.stage = 12; // second background
    game.lives = 6;  // six icons per row: all inside the window
    game.keys = 6;
    game.pickaxes = 6;
    game.block_stock = 6;
    game.score = 123450;
    game.time_left = 50;
    game.dead = 0;
    game.blue_red_state = 0;
    game.green_yellow_state = 0;
    game.trigger_timer = 0;
    game.click_timer = 0;
    game.glow_angle = 80.0f; // the frame draws the glow at 90 degrees: full strength

    for (int c = 0; c < BOARD_SIZE; c++)
        for (int r = 0; r < BOARD_SIZE; r++) {
            Cell* cell = board_cell(c, r);
            cell->kind = kind_at(c, r);
            cell->solid = 0;
        }
    refresh_solid_flags(); // solid exactly as the play step sets it
    // A placed block in the first walkway, with an enemy of kind 3 about to
    // walk into it from the right: it breaks it and bursts into a full pool.
    board_cell(10, 4)->kind = PlacedBlock;
    board_cell(10, 4)->solid = 1;

    game.player =
        make_actor(100.0f, 20.0f, 1.0f, PLAYER_KIND, 1, platform_load_image("date\\char.png"));
    game.player.flip_charge = 20;

    const int32_t enemy_images[3] = {platform_load_image("date\\enemy1.png"),
                                     platform_load_image("date\\enemy2.png"),
                                     platform_load_image("date\\enemy3.png")};
    for (int i = 0; i < ENEMY_COUNT; i++) {
        int lane = i % 4;
        int kind = 1 + (i / 4) % 3;
        float x = float((i / 4) * 7 % 361) + 10.0f;            // 10..370, away from the edges
        if (lane == 0 && x > 190.0f && x < 240.0f) x += 60.0f; // clear of the breaker
        float vx = (i / 4) % 2 ? 1.0f : -1.0f;
        game.enemies[i] = make_actor(x, float(walk_rows[lane] * CELL_PIXELS), vx, kind, 0,
                                     enemy_images[kind - 1]);
    }
    game.enemies[0] = make_actor(220.0f, 80.0f, -1.0f, 3, 0, enemy_images[2]);

    // Fill the pool through the game's own spawn: bursts of every type over
    // the board, the trail type with its 60-pixel spread.
    for (int i = 0; i < PARTICLE_COUNT; i++) game.particles[i].life = 0;
    for (int b = 0; b < PARTICLE_COUNT / 20; b++) {
        int type = 1 + b % 5;
        int x = 30 + (b * 67) % 340;
        int y = 50 + (b * 41) % 300;
        spawn_burst(20, type == 4 ? 60 : 0, x, y, type);
    }

    out->particles_alive = 0;
    for (const Particle& p : game.particles)
        if (p.life > 0) out->particles_alive++;
    out->enemies_walking = 0;
    for (const Actor& e : game.enemies)
        if (e.alive > 0) out->enemies_walking++;
    std::memcpy(&out->snapshot, &game, sizeof game);
}
