// One frame of motion of one actor against the board: walking and turning,
// the enemy rules that concern the board, gravity in the actor's own
// direction, springs, landings, head bumps, doors, and the player's flip
// charge and gravity flip. Every step sees what the steps before it left.
#include "platform/platform.h"
#include "play/bursts.h"
#include "play/play.h"
#include "play/play_math.h"

namespace {

constexpr float GRAVITY = 0.5f;
constexpr float FALL_LIMIT = 5.0f;
constexpr float SPRING_LAUNCH = 10.0f;

bool is_player(const Actor* a) {
    return a->kind == PLAYER_KIND;
}

bool breaks_placed_blocks(const Actor* a) {
    return living_enemy(*a) && a->kind == ENEMY_BREAKER;
}

// Cell at a point whose coordinates are formed in double from float fields.
Cell* cell_at(double px, double py) {
    return board_cell_at(px, py);
}

// Row of the cell holding coordinate y, for putting an actor on top of it;
// only asked where that cell is on the board.
int row_at(double y) {
    return trunc_to_int(y) / CELL_PIXELS;
}

// Far edge of the cell holding coordinate v: (trunc(v) div 20 + 1) * 20.
int next_cell_edge(float v) {
    return (trunc_to_int(v) / CELL_PIXELS + 1) * CELL_PIXELS;
}

void open_door(Actor* a, Cell* c) {
    c->kind = Empty; // solid follows at the play step's refresh
    game.keys = game.keys - 1;
    platform_play_sound(game.snd_door_open);
    burst_at(trunc_to_int(static_cast<double>(a->x) + a->width / 2),
             trunc_to_int(static_cast<double>(a->y) + a->height / 2), BurstSparkle);
}

void break_placed_block(Cell* c, double px, double py) {
    game.block_stock = game.block_stock + 1;
    c->kind = Empty; // stays solid for the actors after this one in this frame
    platform_play_sound(game.snd_break);
    burst_at(trunc_to_int(px), trunc_to_int(py), BurstHit);
}

// End of the player's fall: the charge is capped, and a full one lets the
// held right button turn gravity to `ceiling`, except from a no-flip zone or
// with a placed block at `beyond_feet`, the cell past the left foot.
void flip_when_charged(Actor* a, Cell* beyond_feet, uint8_t ceiling, bool flip_held) {
    int& charge = game.player.flip_charge;
    if (charge > FLIP_CHARGE_FULL) charge = FLIP_CHARGE_FULL;
    Cell* centre = cell_at(static_cast<double>(a->x) + a->width / 2,
                           static_cast<double>(a->y) + a->height / 2);
    if (cell_kind(centre) != NoFlipZone && cell_kind(beyond_feet) != PlacedBlock && flip_held &&
        charge >= FLIP_CHARGE_FULL) {
        a->ceiling = ceiling;
        charge = 0;
        platform_play_sound(game.snd_flip);
    }
}

void walk(Actor* a) {
    const int w = a->width;
    const int h = a->height;
    a->x = static_cast<float>(static_cast<double>(a->x) + a->vx);

    // Wall on the left.
    Cell* c = cell_at(a->x, static_cast<double>(a->y) + h / 2);
    if (cell_solid(c) == 1) {
        a->x = static_cast<float>(next_cell_edge(a->x));
        if (breaks_placed_blocks(a) && c->kind == PlacedBlock)
            break_placed_block(c, a->x, static_cast<double>(a->y) + h / 2);
        else
            a->vx = -a->vx;
    }

    // Door on the left.
    c = cell_at(a->x, static_cast<double>(a->y) + h / 2);
    if (cell_kind(c) == Door) {
        if (is_player(a) && game.keys > 0) {
            open_door(a, c);
        } else {
            a->x = static_cast<float>(next_cell_edge(a->x));
            a->vx = -a->vx;
        }
    }

    // Wall on the right.
    const double right = static_cast<double>(a->x) + w;
    c = cell_at(right, static_cast<double>(a->y) + h / 2);
    if (cell_solid(c) == 1) {
        if (breaks_placed_blocks(a) && c->kind == PlacedBlock) {
            break_placed_block(c, right, static_cast<double>(a->y) + h / 2);
        } else {
            a->x = static_cast<float>(next_cell_edge(a->x) - w);
            a->vx = -a->vx;
        }
    }

    // Door on the right.
    c = cell_at(static_cast<double>(a->x) + w, static_cast<double>(a->y) + h / 2);
    if (cell_kind(c) == Door) {
        if (is_player(a) && game.keys > 0) {
            open_door(a, c);
        } else {
            a->x = static_cast<float>(next_cell_edge(a->x) - w);
            a->vx = -a->vx;
        }
    }
}

bool ledge_kind(const Cell* c) {
    return cell_kind(c) == Empty || cell_kind(c) == Spike;
}

// Wary enemies turn back before a drop or a spike under a foot; in
// mid-air both feet meet the test and the two nudges cancel.
void turn_at_ledges(Actor* a) {
    const double row_y =
        a->ceiling == 0 ? static_cast<double>(a->y) + a->height : static_cast<double>(a->y) - 1;
    if (ledge_kind(cell_at(a->x, row_y))) {
        a->vx = -a->vx;
        a->x = a->x + 1.0f;
    }
    if (ledge_kind(cell_at(static_cast<double>(a->x) + a->width - 1, row_y))) {
        a->vx = -a->vx;
        a->x = a->x - 1.0f;
    }
}

void fall_down(Actor* a, bool flip_held) {
    const int w = a->width;
    const int h = a->height;
    const bool player = is_player(a);
    int& charge = game.player.flip_charge;
    const double feet_y = static_cast<double>(a->y) + h;

    // Support under the trailing foot.
    const double probe_x =
        a->vx > 0 ? static_cast<double>(a->x) : static_cast<double>(a->x) + w - 1;
    Cell* c = cell_at(probe_x, feet_y);
    const bool supported = cell_solid(c) == 1 || cell_kind(c) == Spring ||
                           (cell_kind(c) == Door && game.keys == 0 && player);
    const bool above_bottom = feet_y + 1 < BOARD_PIXELS;
    if (supported && a->vx > 0) {
        if (above_bottom) {
            a->vy = 0;
            a->grounded = 1;
            if (player) charge = charge + 1;
            if (cell_kind(c) == PlacedBlock && player) charge = charge - 2;
        }
    } else if (supported) {
        if (cell_kind(c) != PlacedBlock && above_bottom) {
            a->vy = 0;
            a->grounded = 1;
            if (player) charge = charge + 1;
        }
    } else {
        a->grounded = 0;
        if (player) charge = charge - 1;
    }

    // Spring.
    if (a->vy <= 0) {
        const double spring_x =
            a->vx > 0 ? static_cast<double>(a->x) : static_cast<double>(a->x) + w + a->vx;
        if (cell_kind(cell_at(spring_x, static_cast<double>(a->y) + h)) == Spring && a->y > 0)
            a->vy = SPRING_LAUNCH;
    }

    if (a->grounded == 0) a->vy = a->vy - GRAVITY;
    a->y = a->y - a->vy;
    if (a->vy < -FALL_LIMIT) a->vy = -FALL_LIMIT;

    if (player) flip_when_charged(a, cell_at(a->x, static_cast<double>(a->y) + h), 1, flip_held);
}

void fall_up(Actor* a, bool flip_held) {
    const int w = a->width;
    const int h = a->height;
    const bool player = is_player(a);
    int& charge = game.player.flip_charge;
    const double above_y = static_cast<double>(a->y) - 1;

    // Support over the trailing foot.
    const double probe_x =
        a->vx > 0 ? static_cast<double>(a->x) : static_cast<double>(a->x) + w - 1;
    Cell* c = cell_at(probe_x, above_y);
    const bool supported =
        cell_solid(c) == 1 || cell_kind(c) == Spring || (cell_kind(c) == Door && player);
    if (supported) {
        if (a->y > 0) {
            a->vy = 0;
            a->grounded = 1;
            if (player) charge = charge + 1;
        }
        if (cell_kind(cell_at(probe_x, static_cast<double>(a->y) - h)) == PlacedBlock && player)
            charge = charge - 2;
    } else {
        a->grounded = 0;
        if (player) charge = charge - 1;
    }

    // Spring.
    if (a->vy >= 0) {
        const double spring_x =
            a->vx > 0 ? static_cast<double>(a->x) : static_cast<double>(a->x) + w;
        if (cell_kind(cell_at(spring_x, above_y)) == Spring && a->y > 0) a->vy = -SPRING_LAUNCH;
    }

    if (a->grounded == 0) a->vy = a->vy + GRAVITY;
    a->y = a->y - a->vy;
    if (a->vy > FALL_LIMIT) a->vy = FALL_LIMIT;

    if (player) flip_when_charged(a, cell_at(a->x, static_cast<double>(a->y) - h), 0, flip_held);
}

// Head bump, landings and doors above and below, for both gravities.
void settle(Actor* a) {
    const int w = a->width;
    const int h = a->height;
    const double mid_x = static_cast<double>(a->x) + w / 2;

    if (a->y > 0) {
        Cell* c = cell_at(mid_x, a->y);
        if (cell_solid(c) == 1 || (cell_kind(c) == Door && game.keys == 0)) {
            a->y = static_cast<float>(next_cell_edge(a->y)); // top edge on the cell's bottom edge
            a->vy = 0;
        }
    }

    if (static_cast<double>(a->y) + h + 1 < BOARD_PIXELS) {
        const double below = static_cast<double>(a->y) + h;
        if (cell_solid(cell_at(mid_x, below)) == 1)
            a->y = static_cast<float>(row_at(below) * CELL_PIXELS - h);
    }

    const double feet_y = static_cast<double>(a->y) + h;
    Cell* c = cell_at(mid_x, feet_y);
    if (cell_kind(c) == Door) {
        if (is_player(a) && game.keys > 0)
            open_door(a, c);
        else
            a->y = static_cast<float>(row_at(feet_y) * CELL_PIXELS - h);
    }

    c = cell_at(mid_x, static_cast<double>(a->y) - 1);
    if (cell_kind(c) == Door && is_player(a) && game.keys > 0) open_door(a, c);
}

} // namespace

void move_actor(Actor* a, bool flip_held) {
    walk(a);
    if (a->kind == ENEMY_WARY) turn_at_ledges(a);
    if (a->ceiling == 0) fall_down(a, flip_held);
    if (a->ceiling == 1) fall_up(a, flip_held); // also right after a flip in fall_down
    settle(a);

    if (game.player.flip_charge < 0) game.player.flip_charge = 0;
    if (static_cast<double>(a->x) + a->width > BOARD_PIXELS) {
        a->x = static_cast<float>(BOARD_PIXELS - a->width);
        a->vx = -a->vx;
    }
    if (a->x < 0) {
        a->x = 0;
        a->vx = -a->vx;
    }
}
