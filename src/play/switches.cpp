// The two colour-switch pairs. Each pair's cells move toward the look of its
// state one cell per column per step, so rows of blocks change gradually.
#include "platform/platform.h"
#include "play/bursts.h"
#include "play/play.h"
#include "play/play_math.h"

namespace {

struct CellChange {
    int32_t from;
    int32_t to;
    bool loses_solid; // a block turning into a ghost is passable at once
};

// The changes of one pass: any of the three "from" kinds counts as the
// column's first match. Indexed [pair][state].
const CellChange pair_changes[2][2][3] = {
    {
        // blue/red
        {{BlueGhost, BlueBlock, false},
         {RedBlock, RedGhost, true},
         {BlueRedSwitchB, BlueRedSwitchA, false}},
        {{RedGhost, RedBlock, false},
         {BlueBlock, BlueGhost, true},
         {BlueRedSwitchA, BlueRedSwitchB, false}},
    },
    {
        // green/yellow
        {{GreenGhost, GreenBlock, false},
         {YellowBlock, YellowGhost, true},
         {GreenYellowSwitchB, GreenYellowSwitchA, false}},
        {{YellowGhost, YellowBlock, false},
         {GreenBlock, GreenGhost, true},
         {GreenYellowSwitchA, GreenYellowSwitchB, false}},
    },
};

// Changes at most one cell per column: the topmost whose kind is one of the
// `count` "from" kinds. Never sets solid; the play step's refresh does that.
void first_in_column_pass(const CellChange* changes, int count) {
    for (int col = 0; col < BOARD_SIZE; col++) {
        for (int row = 0; row < BOARD_SIZE; row++) {
            Cell* cell = board_cell(col, row);
            const CellChange* match = nullptr;
            for (int i = 0; i < count && !match; i++)
                if (cell->kind == changes[i].from) match = &changes[i];
            if (!match) continue;
            cell->kind = match->to;
            if (match->loses_solid) cell->solid = 0;
            break;
        }
    }
}

void pass_for_state(int pair, uint8_t state) {
    if (state > 1) return; // any other byte changes nothing
    first_in_column_pass(pair_changes[pair][state], 3);
}

struct SwitchTrigger {
    int32_t centre_kind;
    int32_t to;
    uint8_t GameState::*state;
    uint8_t new_state;
};

// Tested in this order; a trigger that fires resets the shared timer, so no
// later one can fire in the same step.
const SwitchTrigger switch_triggers[] = {
    {BlueRedSwitchA, BlueRedSwitchB, &GameState::blue_red_state, 1},
    {BlueRedSwitchB, BlueRedSwitchA, &GameState::blue_red_state, 0},
    {GreenYellowSwitchA, GreenYellowSwitchB, &GameState::green_yellow_state, 1},
    {GreenYellowSwitchB, GreenYellowSwitchA, &GameState::green_yellow_state, 0},
};

} // namespace

void update_switch_cells() {
    pass_for_state(0, game.blue_red_state);
    pass_for_state(1, game.green_yellow_state);
}

void flip_switch_cells(int from, int to) {
    const CellChange change = {from, to, false};
    first_in_column_pass(&change, 1);
}

void check_switch_triggers() {
    for (const SwitchTrigger& t : switch_triggers) {
        if (cell_kind(player_centre_cell()) != t.centre_kind) continue;
        if (game.trigger_timer <= TRIGGER_WAIT) continue;
        flip_switch_cells(t.centre_kind, t.to);
        burst_at(player_centre_x(), player_centre_y(), BurstSparkle);
        platform_play_sound(game.snd_door_open);
        game.trigger_timer = 0;
        game.*t.state = t.new_state;
    }
}
