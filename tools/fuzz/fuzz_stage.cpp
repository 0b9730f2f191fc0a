// libFuzzer target for the stage reader: any bytes as the text of stage 1.
// After every input the set-up board, enemies, player and switch states are
// compared with a small reader written here from the file format alone.
#include "content/content.h"
#include "core/game_state.h"
#include "platform/headless/headless.h"
#include "reference_int.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Integers one after another; the first thing that is not one stops all
// reading.
struct Reference {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    bool failed = false;

    bool read(int32_t* value) {
        if (failed) return false;
        if (!read_int(data, size, &pos, value)) failed = true;
        return !failed;
    }
};

struct Spawn {
    int32_t code, kind;
    uint8_t ceiling;
    const char* image;
};
const Spawn spawns[] = {
    {6, 1, 0, "date\\enemy1.png"},  {7, 2, 0, "date\\enemy2.png"},  {13, 1, 1, "date\\enemy1.png"},
    {14, 2, 1, "date\\enemy2.png"}, {20, 3, 0, "date\\enemy3.png"}, {21, 3, 1, "date\\enemy3.png"},
};

const Spawn* spawn_of(int32_t code) {
    for (const Spawn& s : spawns)
        if (s.code == code) return &s;
    return nullptr;
}

[[noreturn]] void broken(const char* what, int a = 0, int b = 0) {
    fprintf(stderr, "stage reader invariant broken: %s (%d, %d)\n", what, a, b);
    abort();
}

// Values left by the caller that the reader must keep when the file does
// not decide them.
constexpr float PLAYER_X = 123.0f, PLAYER_Y = -45.0f;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game_state_init();
    game.stage = 1;
    game.phase = Ready;
    game.player.x = PLAYER_X;
    game.player.y = PLAYER_Y;
    // The switch states a caller left: taken from the input's length, so
    // both values of both pairs meet the reader.
    uint8_t old_blue_red = size & 1, old_green_yellow = (size >> 1) & 1;
    game.blue_red_state = old_blue_red;
    game.green_yellow_state = old_green_yellow;
    // A stale board and stale enemy speeds that the set-up must replace.
    for (int c = 0; c < BOARD_SIZE; c++)
        for (int r = 0; r < BOARD_SIZE; r++) game.board[c][r] = Cell{Wall, 1};
    for (Actor& e : game.enemies) e.vy = 3.5f;

    load_stage_from_text(reinterpret_cast<const char*>(data), size);

    // The expected set-up, cell by cell in reading order.
    Reference ref{data, size};
    int32_t expected[BOARD_SIZE][BOARD_SIZE] = {};
    int enemies = 0;
    for (int c = 0; c < BOARD_SIZE; c++)
        for (int r = 0; r < BOARD_SIZE; r++) {
            int32_t v;
            if (!ref.read(&v)) continue;
            if (const Spawn* s = spawn_of(v)) {
                if (enemies < ENEMY_COUNT) {
                    const Actor& e = game.enemies[enemies];
                    if (e.alive != 1 || e.kind != s->kind || e.ceiling != s->ceiling)
                        broken("enemy slot of a spawn", enemies, v);
                    if (e.x != float(c * 20) || e.y != float(r * 20) || e.vx != 1.0f)
                        broken("enemy position or speed", c, r);
                    if (e.width != 20 || e.height != 20 || e.hit_width != 20 || e.hit_height != 20)
                        broken("enemy size", enemies);
                    if (e.image != headless.image_handles[s->image]) broken("enemy image", enemies);
                    enemies++;
                }
                continue; // the spawn cell itself stays Empty
            }
            expected[c][r] = is_cell_kind(v) ? v : Empty;
        }
    for (int i = enemies; i < ENEMY_COUNT; i++)
        if (game.enemies[i].alive != 0 || game.enemies[i].kind != 0)
            broken("an enemy slot used without a spawn code", i);
    for (const Actor& e : game.enemies)
        if (e.vy != 0.0f) broken("an enemy slot kept its vertical speed");

    for (int c = 0; c < BOARD_SIZE; c++)
        for (int r = 0; r < BOARD_SIZE; r++) {
            const Cell& cell = game.board[c][r];
            if (!is_cell_kind(cell.kind)) broken("a code outside the table", c, r);
            if (cell.kind != expected[c][r]) broken("cell kind differs from the file", c, r);
            if (cell.solid != 0) broken("a solid cell right after set-up", c, r);
        }

    // Player: topmost Start of the rightmost column that has one.
    float px = PLAYER_X, py = PLAYER_Y;
    uint8_t blue_red = old_blue_red, green_yellow = old_green_yellow;
    for (int c = 0; c < BOARD_SIZE; c++) {
        for (int r = 0; r < BOARD_SIZE; r++)
            if (expected[c][r] == Start) {
                px = float(c * 20);
                py = float(r * 20);
                break;
            }
        for (int r = 0; r < BOARD_SIZE; r++) {
            int32_t k = expected[c][r];
            if (k == BlueRedSwitchA || k == BlueRedSwitchB) {
                blue_red = k == BlueRedSwitchB;
                break;
            }
            if (k == GreenYellowSwitchA || k == GreenYellowSwitchB) {
                green_yellow = k == GreenYellowSwitchB;
                break;
            }
        }
    }
    if (game.player.x != px || game.player.y != py) broken("player position");
    if (game.blue_red_state != blue_red || game.green_yellow_state != green_yellow)
        broken("switch states", game.blue_red_state, game.green_yellow_state);
    if (game.time_left != 50) broken("stage clock", game.time_left);
    if (game.phase != Ready) broken("phase changed for stage 1", game.phase);
    return 0;
}
