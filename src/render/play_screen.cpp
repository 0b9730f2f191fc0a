// One frame of the play screen, back to front: background, particles, board
// with its glow, enemies, player, status panel.
#include "render/render.h"

#include "core/angles.h"
#include "core/game_state.h"
#include "platform/platform.h"
#include "play/bursts.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int32_t PLACED_BLOCK_GLOW = 40; // peak additive strength
constexpr int32_t GOAL_GLOW = 20;
constexpr int TRAIL_SPREAD = 60; // side of the square a trail particle starts in

// How an actor's image is turned and mirrored for its gravity and direction.
struct Pose {
    double angle;
    int32_t mirror;
};

// Enemy images face left: mirrored while walking right, and upside down with
// the mirror reversed while walking on the ceiling.
Pose enemy_pose(const Actor& a) {
    static const Pose table[2][2] = {
        // [ceiling][vx > 0]
        {{0, DRAW_UNMIRRORED}, {0, DRAW_MIRRORED}},
        {{HALF_TURN, DRAW_MIRRORED}, {HALF_TURN, DRAW_UNMIRRORED}},
    };
    return table[a.ceiling == 1][a.vx > 0];
}

// The player image faces right: mirrored while walking left; standing still
// it faces right on either side of the board.
Pose player_pose(const Actor& a) {
    static const Pose table[2][2] = {
        // [ceiling][vx < 0]
        {{0, DRAW_UNMIRRORED}, {0, DRAW_MIRRORED}},
        {{HALF_TURN, DRAW_MIRRORED}, {HALF_TURN, DRAW_UNMIRRORED}},
    };
    return table[a.ceiling == 1][a.vx < 0];
}

// Centre of an actor's image box, from integer half sizes.
void actor_centre(const Actor& a, int32_t* cx, int32_t* cy) {
    *cx = trunc_to_int(static_cast<double>(a.x) + a.width / 2);
    *cy = trunc_to_int(static_cast<double>(a.y) + a.height / 2);
}

// Every glowing cell of a frame shares this; at angles of 180..360 degrees
// it is 0 or negative and the additive blend shows nothing.
int32_t glow_strength(int32_t amplitude) {
    const int32_t degrees = trunc_to_int(game.glow_angle);
    const float rad = static_cast<float>(degrees * PI_APPROX / 180);
    const float s = static_cast<float>(std::sin(static_cast<double>(rad)));
    return trunc_to_int(static_cast<double>(s) * amplitude);
}

void draw_board() {
    for (int c = 0; c < BOARD_SIZE; c++) {
        for (int r = 0; r < BOARD_SIZE; r++) {
            const int32_t kind = board_cell(c, r)->kind;
            const int32_t x = c * CELL_PIXELS;
            const int32_t y = r * CELL_PIXELS;
            // The stage reader keeps unknown codes off the board; this keeps
            // the table lookup safe should one ever get through.
            if (kind >= 0 && kind < TILE_IMAGE_COUNT)
                platform_draw_image(x, y, game.tile_images[kind], DRAW_TRANSPARENT);
            if (kind == PlacedBlock) draw_glow(x, y, glow_strength(PLACED_BLOCK_GLOW));
            if (kind == Goal) draw_glow(x, y, glow_strength(GOAL_GLOW));
        }
    }
}

void draw_enemies() {
    for (const Actor& e : game.enemies) {
        if (!living_enemy(e)) continue;
        int32_t cx, cy;
        actor_centre(e, &cx, &cy);
        const Pose pose = enemy_pose(e);
        platform_draw_image_rotated(cx, cy, 1.0, pose.angle, e.image, DRAW_OPAQUE, pose.mirror);
    }
}

void draw_player() {
    if (game.dead != 0) return;
    const Actor& p = game.player;
    int32_t cx, cy;
    actor_centre(p, &cx, &cy);
    // The trail goes in after this frame's particle pass, so it first shows
    // in the next frame.
    if (p.ceiling == 1) spawn_burst(1, TRAIL_SPREAD, cx, cy, BurstTrail);
    const Pose pose = player_pose(p);
    platform_draw_image_rotated(cx, cy, 1.0, pose.angle, p.image, DRAW_TRANSPARENT, pose.mirror);
}

// A row of icons 30 pixels apart with no upper bound: from the seventh on
// they lie past the right edge of the window.
void draw_icon_row(int32_t count, int32_t y, int32_t image) {
    for (int32_t i = 0; i < count; i++) platform_draw_image(430 + 30 * i, y, image, DRAW_OPAQUE);
}

void draw_status_panel() {
    const uint32_t black = platform_make_colour(0, 0, 0);
    platform_draw_image(400, 0, game.img_status_panel, DRAW_OPAQUE);
    platform_draw_text(430, 30, black, "Stage%d", game.stage);
    draw_icon_row(game.lives, 60, game.img_life);
    platform_draw_text(430, 120, black, "%d秒", game.time_left);
    platform_draw_text(430, 150, black, "%d点", game.score);
    draw_icon_row(game.keys, 180, game.img_key);
    draw_icon_row(game.pickaxes, 210, game.tile_images[Pickaxe]);
    draw_icon_row(game.block_stock, 240, game.img_block_icon);
}

} // namespace

void draw_glow(int32_t x, int32_t y, int32_t strength) {
    platform_set_blend_mode(BLEND_ADDITIVE, strength);
    platform_draw_image(x, y, game.img_glow, DRAW_TRANSPARENT);
    platform_set_blend_mode(BLEND_PLAIN, BLEND_FULL_STRENGTH);
}

void draw_play_screen() {
    platform_draw_image(0, 0, game.stage >= 11 ? game.img_background2 : game.img_background1,
                        DRAW_OPAQUE);
    update_and_draw_particles();
    game.glow_angle = game.glow_angle + 10.0f;
    draw_board();
    draw_enemies();
    draw_player();
    draw_status_panel();
}
