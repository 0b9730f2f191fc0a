#include "content/content.h"

#include "content/stage_format.h"
#include "core/game_state.h"
#include "core/text_reader.h"
#include "platform/platform.h"

#include <cstdint>
#include <string>
#include <vector>

// The stages of the game being played; a pack's are fewer. Kept outside the
// record: it is the shape of the game chosen at start, not a state of play.
static int32_t stages_in_play = LAST_STAGE;

int32_t last_stage() {
    return stages_in_play;
}

void set_last_stage(int32_t stage) {
    if (stage >= FIRST_STAGE && stage <= LAST_STAGE) stages_in_play = stage;
}

std::string stage_data_name(int32_t stage) {
    return "date\\stages\\" + stage_file_name(stage);
}

static const struct {
    int32_t code;
    int32_t enemy_kind;
    uint8_t ceiling;
    const char* image_file;
} spawn_codes[] = {
    {Enemy1Spawn, ENEMY_WALKER, 0, "date\\enemy1.png"},
    {Enemy2Spawn, ENEMY_WARY, 0, "date\\enemy2.png"},
    {Enemy1CeilingSpawn, ENEMY_WALKER, 1, "date\\enemy1.png"},
    {Enemy2CeilingSpawn, ENEMY_WARY, 1, "date\\enemy2.png"},
    {Enemy3Spawn, ENEMY_BREAKER, 0, "date\\enemy3.png"},
    {Enemy3CeilingSpawn, ENEMY_BREAKER, 1, "date\\enemy3.png"},
};

// Puts the enemy of a spawn code into the first free slot, if any is left.
static void spawn_enemy(int32_t code, int col, int row) {
    for (const auto& spawn : spawn_codes) {
        if (spawn.code != code) continue;
        for (Actor& enemy : game.enemies) {
            if (enemy_in_use(enemy)) continue;
            enemy.kind = spawn.enemy_kind;
            enemy.ceiling = spawn.ceiling;
            enemy.alive = 1;
            enemy.image = platform_load_image(spawn.image_file);
            enemy.x = static_cast<float>(col * CELL_PIXELS);
            enemy.y = static_cast<float>(row * CELL_PIXELS);
            enemy.height = CELL_PIXELS;
            enemy.width = CELL_PIXELS;
            enemy.hit_height = CELL_PIXELS;
            enemy.hit_width = CELL_PIXELS;
            enemy.vx = 1.0f;
            return;
        }
        return; // all slots in use: the spawn is lost
    }
}

int32_t spawn_code_image(int32_t code, int32_t* ceiling) {
    for (const auto& spawn : spawn_codes) {
        if (spawn.code != code) continue;
        *ceiling = spawn.ceiling;
        return platform_load_image(spawn.image_file);
    }
    return 0;
}

static bool is_spawn_code(int32_t code) {
    for (const auto& spawn : spawn_codes)
        if (spawn.code == code) return true;
    return false;
}

// The reading rule: 400 integers column by column. Reading stops for good at
// the first token that is not an integer, and the cells after it stay Empty,
// however the rest of the text looks; a code the game has no rule or image
// for would index the tile and rule tables out of range, so it becomes free
// space. True when all 400 were read and known.
static bool read_codes(TextReader* text, int32_t codes[BOARD_SIZE][BOARD_SIZE]) {
    for (int col = 0; col < BOARD_SIZE; col++)
        for (int row = 0; row < BOARD_SIZE; row++) codes[col][row] = Empty;
    bool clean = true;
    for (int col = 0; col < BOARD_SIZE; col++) {
        for (int row = 0; row < BOARD_SIZE; row++) {
            int32_t code;
            if (!text_read_integer(text, &code)) return false;
            if (!is_cell_kind(code)) {
                code = Empty;
                clean = false;
            }
            codes[col][row] = code;
        }
    }
    return clean;
}

bool read_stage_codes(const char* text, size_t size, int32_t codes[BOARD_SIZE][BOARD_SIZE]) {
    TextReader reader;
    text_reader_from_memory(&reader, text, size);
    return read_codes(&reader, codes);
}

static void read_board(TextReader* text) {
    int32_t codes[BOARD_SIZE][BOARD_SIZE];
    read_codes(text, codes);
    for (int col = 0; col < BOARD_SIZE; col++) {
        for (int row = 0; row < BOARD_SIZE; row++) {
            int32_t code = codes[col][row];
            Cell* cell = board_cell(col, row);
            cell->kind = code;
            if (is_spawn_code(code)) {
                spawn_enemy(code, col, row);
                cell->kind = Empty;
            }
        }
    }
}

// Only the topmost switch cell of a column counts, and a later column
// overrides an earlier one.
static void take_switch_states() {
    for (int col = 0; col < BOARD_SIZE; col++) {
        for (int row = 0; row < BOARD_SIZE; row++) {
            int32_t kind = board_cell(col, row)->kind;
            if (kind == GreenYellowSwitchA)
                game.green_yellow_state = 0;
            else if (kind == GreenYellowSwitchB)
                game.green_yellow_state = 1;
            else if (kind == BlueRedSwitchA)
                game.blue_red_state = 0;
            else if (kind == BlueRedSwitchB)
                game.blue_red_state = 1;
            else
                continue;
            break;
        }
    }
}

// Everything of the stage setup except reading the file: `text` holds its
// `size` bytes, or is nullptr when there is no file to read.
static void set_up_stage(const char* text, size_t size) {
    game.time_left = STAGE_CLOCK;
    bool has_stage = text && game.stage >= FIRST_STAGE && game.stage <= last_stage();

    // Clearing the last stage leads here, to the ending.
    if (game.stage == last_stage() + 1) game.phase = GameOver;

    for (int col = 0; col < BOARD_SIZE; col++)
        for (int row = 0; row < BOARD_SIZE; row++) *board_cell(col, row) = Cell{Empty, 0};

    if (has_stage) {
        TextReader reader;
        text_reader_from_memory(&reader, text, size);
        read_board(&reader);
    }
    place_player_on(Start);
    take_switch_states();

    for (Actor& enemy : game.enemies) enemy.vy = 0.0f;
}

void load_stage_from_text(const char* text, size_t size) {
    set_up_stage(text, size);
}

void load_stage() {
    if (game.stage < FIRST_STAGE || game.stage > last_stage()) {
        set_up_stage(nullptr, 0); // no file for this number
        return;
    }
    std::vector<char> bytes(TEXT_FILE_LIMIT);
    int32_t size =
        platform_read_file(stage_data_name(game.stage).c_str(), bytes.data(), TEXT_FILE_LIMIT);
    set_up_stage(size < 0 ? nullptr : bytes.data(), size < 0 ? 0 : size_t(size));
}
