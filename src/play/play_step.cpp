// One frame of play. The order of the steps below is part of the game: stage
// solutions are click sequences at exact frames.
#include "platform/platform.h"
#include "play/bursts.h"
#include "play/play.h"
#include "play/play_math.h"

#include <cstdint>

namespace {

constexpr int MISS_WAIT = 100; // miss_timer above this ends the death wait

// Frame counters that nothing resets (a clock stopped at 0, an idle trigger
// wait, an untouched mouse) stop at the largest int instead of overflowing
// after a very long session; every comparison against them stays true.
void count_up(int32_t& counter) {
    if (counter < INT32_MAX) counter = counter + 1;
}

void burst_at_player(BurstType type) {
    burst_at(player_centre_x(), player_centre_y(), type);
}

bool centre_is(int32_t kind) {
    return cell_kind(player_centre_cell()) == kind;
}

// The mouse as this step sees it: read once, before any rule looks at it.
struct MouseState {
    int32_t x = 0, y = 0;
    int32_t buttons = 0;
};

MouseState read_mouse() {
    MouseState mouse;
    platform_read_mouse(&mouse.x, &mouse.y);
    mouse.buttons = platform_read_mouse_buttons();
    return mouse;
}

void click(const MouseState& mouse) {
    count_up(game.click_timer);
    if ((mouse.buttons & MOUSE_LEFT) && game.click_timer > CLICK_WAIT &&
        pixel_on_board(mouse.x, mouse.y))
        handle_board_click(mouse.x, mouse.y);
}

void run_clock() {
    count_up(game.second_timer);
    if (game.second_timer > SECOND_STEPS && game.time_left > 0) {
        game.time_left = game.time_left - 1;
        game.second_timer = 0;
    }
}

// Moves the living enemies in slot order; the first one touching the player
// kills it and the slots after it stand still this step.
void move_enemies() {
    for (Actor& e : game.enemies) {
        if (!living_enemy(e)) continue;
        move_actor(&e, false);
        // One cell, whatever the enemy's size: an enemy whose top edge enters
        // the top row or whose bottom edge leaves the bottom row is gone.
        if (static_cast<double>(e.y) - CELL_PIXELS < 0) e.alive = 0;
        if (static_cast<double>(e.y) + CELL_PIXELS > BOARD_PIXELS) e.alive = 0;
        // A just-removed enemy can still touch the player in this step.
        if (actors_overlap(game.player, e) == 1) {
            game.lives = game.lives - 1;
            platform_play_sound(game.snd_damage);
            game.dead = 1;
            burst_at_player(BurstHit);
            break;
        }
    }
}

// Without a WarpOut the player stays put; burst and sound still repeat.
void warp_player() {
    place_player_on(WarpOut);
    burst_at_player(BurstSparkle);
    platform_play_sound(game.snd_warp);
}

void pick_up() {
    if (centre_is(Key)) {
        game.keys = game.keys + 1;
        player_centre_cell()->kind = Empty;
        burst_at_player(BurstSparkle);
        platform_play_sound(game.snd_get);
    }
    if (centre_is(Pickaxe)) {
        game.pickaxes = game.pickaxes + 1;
        player_centre_cell()->kind = Empty;
        burst_at_player(BurstSparkle);
        platform_play_sound(game.snd_get);
    }
    if (centre_is(Jewel)) {
        platform_play_sound(game.snd_get);
        game.lives = game.lives + 1;
        game.score = game.score + 100;
        player_centre_cell()->kind = Empty;
        burst_at_player(BurstSparkle);
    }
}

void fall_death() {
    game.lives = game.lives - 1;
    game.dead = 1;
    game.phase = Ready;
}

} // namespace

int actors_overlap(Actor a, Actor b) {
    const int a_left = trunc_to_int(static_cast<double>(a.x) + (a.width - a.hit_width) / 2);
    const int a_right = trunc_to_int(static_cast<double>(a.x) + (a.width + a.hit_width) / 2);
    const int a_top = trunc_to_int(static_cast<double>(a.y) + (a.height - a.hit_height) / 2);
    const int a_bottom = trunc_to_int(static_cast<double>(a.y) + (a.height + a.hit_height) / 2);
    const int b_left = trunc_to_int(static_cast<double>(b.x) + (b.width - b.hit_width) / 2);
    const int b_right = trunc_to_int(static_cast<double>(b.x) + (b.width + b.hit_width) / 2);
    const int b_top = trunc_to_int(static_cast<double>(b.y) + (b.height - b.hit_height) / 2);
    const int b_bottom = trunc_to_int(static_cast<double>(b.y) + (b.height + b.hit_height) / 2);
    // Strict: boxes that only touch along an edge do not overlap.
    return a_left < b_right && b_left < a_right && a_top < b_bottom && b_top < a_bottom ? 1 : 0;
}

bool always_solid(int32_t kind) {
    switch (kind) {
    case Brick:
    case HardBrick:
    case Wall:
    case MovableBlock:
    case PlacedBlock:
    case BlueBlock:
    case RedBlock:
    case GreenBlock:
    case YellowBlock: return true;
    default: return false;
    }
}

void refresh_solid_flags() {
    for (auto& column : game.board) {
        for (Cell& cell : column) {
            if (always_solid(cell.kind))
                cell.solid = 1;
            else if (cell.kind == Empty)
                cell.solid = 0;
        }
    }
}

void play_step() {
    if ((game.pad & PAD_RETRY) && game.dead == 0) {
        game.lives = game.lives - 1;
        game.dead = 1;
        platform_play_sound(game.snd_damage);
        burst_at_player(BurstHit);
    }

    const MouseState mouse = read_mouse();
    click(mouse);
    run_clock();
    update_switch_cells();
    move_actor(&game.player, (mouse.buttons & MOUSE_RIGHT) != 0); // also while dead
    count_up(game.trigger_timer);

    if (game.dead == 1) {
        count_up(game.miss_timer);
        if (game.miss_timer > MISS_WAIT) {
            game.miss_timer = 0;
            game.phase = Ready;
        }
    } else {
        move_enemies();
        // Not guarded by `dead`: a contact and a spike in one step cost two lives.
        if (centre_is(Spike)) {
            game.lives = game.lives - 1;
            game.dead = 1;
            burst_at_player(BurstHit);
            platform_play_sound(game.snd_damage);
        }
        if (centre_is(Rotator) && game.trigger_timer > TRIGGER_WAIT) {
            rotate_board();
            burst_at_player(BurstHit);
            platform_play_sound(game.snd_warp);
            game.trigger_timer = 0;
        }
        check_switch_triggers();
        // Cells changed earlier in this step take their flag only now.
        refresh_solid_flags();
    }

    if (centre_is(WarpIn)) warp_player(); // dead or alive
    if (game.dead == 1) return;

    pick_up();
    if (centre_is(Goal)) {
        platform_play_sound(game.snd_goal);
        game.phase = Clear; // a fall below still overrides this
    }

    if (static_cast<double>(game.player.y) + game.player.height > BOARD_PIXELS) fall_death();
    if (game.player.y < -CELL_PIXELS) fall_death(); // a whole cell above the board
}
