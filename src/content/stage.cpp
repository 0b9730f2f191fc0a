#include "content/content.h"

#include "platform/platform.h"
#include "shell/file_path.h"
#include "shell/game_state.h"
#include "shell/text_reader.h"

#include <cstdint>
#include <cstdio>
#include <string>

constexpr int STAGE_AFTER_LAST = LAST_STAGE + 1; // reached by clearing the last stage: game over
constexpr int STAGE_CLOCK = 50;

// A failed read stops the reader for good: nothing after the first bad
// token is read, however it looks.
static bool read_stage_integer(TextReader* text, bool* failed, int32_t* value) {
    if (*failed) return false;
    if (!text_read_integer(text, value)) *failed = true;
    return !*failed;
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

// The reading rule: 400 integers column by column; a code the game has no
// rule or image for would index the tile and rule tables out of range, so it
// becomes free space, as does every cell after the first bad token. True when
// all 400 were read and known.
static bool read_codes(TextReader* text, bool failed, int32_t codes[BOARD_SIZE][BOARD_SIZE]) {
    bool clean = !failed;
    for (int col = 0; col < BOARD_SIZE; col++) {
        for (int row = 0; row < BOARD_SIZE; row++) {
            int32_t code = Empty;
            if (!read_stage_integer(text, &failed, &code)) code = Empty;
            if (!is_cell_kind(code)) {
                code = Empty;
                clean = false;
            }
            codes[col][row] = code;
        }
    }
    return clean && !failed;
}

bool read_stage_codes(const char* text, size_t size, int32_t codes[BOARD_SIZE][BOARD_SIZE]) {
    TextReader reader;
    text_reader_from_memory(&reader, text, size);
    return read_codes(&reader, text == nullptr, codes);
}

static void read_board(TextReader* text, bool failed) {
    int32_t codes[BOARD_SIZE][BOARD_SIZE];
    read_codes(text, failed, codes);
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

// Everything of the stage setup except opening the file: `file` is the open
// stage file, or nullptr with `memory` holding the text (both null: no text).
static void set_up_stage(std::FILE* file, const char* memory, size_t memory_size) {
    game.time_left = STAGE_CLOCK;

    TextReader text;
    if (file)
        text_reader_from_file(&text, file);
    else
        text_reader_from_memory(&text, memory, memory_size);
    // No file is opened for numbers without a stage, and a file that could
    // not be opened leaves the reader failed from the start.
    bool failed = !(file || memory) || game.stage < FIRST_STAGE || game.stage > LAST_STAGE;

    if (game.stage == STAGE_AFTER_LAST) game.phase = GameOver;

    for (int col = 0; col < BOARD_SIZE; col++)
        for (int row = 0; row < BOARD_SIZE; row++) *board_cell(col, row) = Cell{Empty, 0};

    read_board(&text, failed);
    place_player_on(Start);
    take_switch_states();

    for (Actor& enemy : game.enemies) enemy.vy = 0.0f;
}

void load_stage_from_text(const char* text, size_t size) {
    set_up_stage(nullptr, text, size);
}

void load_stage() {
    std::FILE* file = nullptr;
    if (game.stage >= FIRST_STAGE && game.stage <= LAST_STAGE) {
        std::string name = "date\\stages\\brocks" + std::to_string(game.stage) + ".txt";
        file = std::fopen(native_path(name.c_str()).c_str(), "rb");
    }
    set_up_stage(file, nullptr, 0);
    if (file) std::fclose(file);
}
