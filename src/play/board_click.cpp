// Board editing with the left button: what a click does depends on the kind
// of the cell under the pointer. Every edit resets click_timer, so a held
// button repeats an edit every 11 steps; a click that edits nothing does not.
#include "platform/platform.h"
#include "play/bursts.h"
#include "play/play.h"

namespace {

constexpr int ACTOR_BOX = 20; // click box of an actor, whatever its size

// Strictly inside the 20 by 20 box from the actor's top-left corner.
bool pointer_in_box(const Actor& a, int mx, int my) {
    const double px = mx, py = my;
    return a.x < px && px < static_cast<double>(a.x) + ACTOR_BOX && a.y < py &&
           py < static_cast<double>(a.y) + ACTOR_BOX;
}

// Stopping and going spend the same charge as the gravity flip. Never resets
// click_timer, so a held button acts again once the charge is full.
void stop_or_go() {
    Actor& p = game.player;
    if (p.flip_charge != FLIP_CHARGE_FULL) return;
    if (p.vx != 0) {
        p.saved_vx = p.vx;
        p.vx = 0;
    } else {
        p.vx = p.saved_vx;
    }
    p.flip_charge = 0;
}

void clear_move_targets() {
    for (auto& column : game.board)
        for (Cell& cell : column)
            if (cell.kind == MoveTarget) cell.kind = Empty;
}

void click_empty(Cell* cell, int mx, int my) {
    if (pointer_in_box(game.player, mx, my)) {
        stop_or_go();
        return;
    }
    for (const Actor& e : game.enemies)
        if (living_enemy(e) && pointer_in_box(e, mx, my)) return;
    if (game.block_stock > 0) {
        cell->kind = PlacedBlock;
        game.click_timer = 0;
        platform_play_sound(game.snd_place);
        game.block_stock = game.block_stock - 1;
    }
}

void select_movable_block(int col, int row) {
    game.selected_col = col;
    game.selected_row = row;
    clear_move_targets();
    // Right, left, below, above; neighbours off the board get no mark.
    const int neighbours[4][2] = {{col + 1, row}, {col - 1, row}, {col, row + 1}, {col, row - 1}};
    for (const auto& n : neighbours) {
        Cell* target = board_cell(n[0], n[1]);
        if (target && target->kind == Empty) target->kind = MoveTarget;
    }
    game.click_timer = 0;
}

// A mark moves the selected block onto it. Should the remembered cell no
// longer hold a movable block (a stage file with marks of its own), the click
// only takes the marks away: emptying that cell would erase whatever stands
// there and leave a second block behind.
void move_selected_block(Cell* cell) {
    Cell* old = board_cell(game.selected_col, game.selected_row);
    clear_move_targets();
    if (cell_kind(old) == MovableBlock) {
        cell->kind = MovableBlock;
        old->kind = Empty;
    }
    game.selected_col = 0;
    game.selected_row = 0;
    game.click_timer = 0;
}

// The brick bursts into `chips` where it was clicked.
void break_brick(Cell* cell, int mx, int my, BurstType chips) {
    burst_at(mx, my, chips);
    platform_play_sound(game.snd_break);
    cell->kind = Empty;
    game.click_timer = 0;
}

} // namespace

void handle_board_click(int mx, int my) {
    if (mx < 0 || my < 0) return; // -19..-1 would otherwise divide into column 0
    const int col = mx / CELL_PIXELS;
    const int row = my / CELL_PIXELS;
    Cell* cell = board_cell(col, row);
    if (!cell) return;

    switch (cell->kind) {
    case HardBrick:
        if (game.pickaxes > 0) {
            game.pickaxes = game.pickaxes - 1;
            break_brick(cell, mx, my, BurstHardBrick);
        }
        break;
    case Brick: break_brick(cell, mx, my, BurstBrick); break;
    case PlacedBlock:
        game.block_stock = game.block_stock + 1;
        platform_play_sound(game.snd_remove);
        cell->kind = Empty;
        game.click_timer = 0;
        break;
    case Empty: click_empty(cell, mx, my); break;
    case MovableBlock: select_movable_block(col, row); break;
    case MoveTarget: move_selected_block(cell); break;
    default: break; // walls and everything else ignore clicks
    }
}
