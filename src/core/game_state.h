// The one record that holds the whole game. Every screen and rule reads and
// writes it directly; it lives for the whole run and is never reset as a whole.
// The fields keep the record's long-standing order, which is not one of
// lifetimes: a group's heading says which reset touches its fields, and a
// field outside such a group says it in its own comment.
#pragma once

#include <climits>
#include <cstdint>

enum GamePhase : int32_t {
    Title = 0,    // title screen with the menu
    Play = 1,     // a stage is being played
    Ready = 2,    // before a stage: start of a game and after each miss
    Clear = 3,    // after the goal of a stage
    GameOver = 4, // after the last life or the last stage
};

// Codes stored in each cell. Stage files hold these numbers directly.
enum CellKind : int32_t {
    Empty = 0,
    Brick = 1,
    HardBrick = 2,
    Spike = 3,
    Start = 4,
    Goal = 5,
    Enemy1Spawn = 6,
    Enemy2Spawn = 7,
    Key = 8,
    Door = 9,
    Jewel = 10,
    Spring = 11,
    Pickaxe = 12,
    Enemy1CeilingSpawn = 13,
    Enemy2CeilingSpawn = 14,
    WarpIn = 15,
    WarpOut = 16,
    Wall = 17,
    NoFlipZone = 18,
    MovableBlock = 19,
    Enemy3Spawn = 20,
    Enemy3CeilingSpawn = 21,
    BlueRedSwitchA = 22,
    BlueRedSwitchB = 23,
    BlueGhost = 24,
    RedGhost = 25,
    GreenYellowSwitchA = 26,
    GreenYellowSwitchB = 27,
    GreenGhost = 28,
    YellowGhost = 29,
    Rotator = 30,
    PlacedBlock = 100,
    MoveTarget = 101,
    BlueBlock = 102,
    RedBlock = 103,
    GreenBlock = 104,
    YellowBlock = 105,
};

constexpr int BOARD_SIZE = 20;  // columns and rows
constexpr int CELL_PIXELS = 20; // side of a cell
constexpr int BOARD_PIXELS = BOARD_SIZE * CELL_PIXELS;
constexpr int TILE_IMAGE_COUNT = YellowBlock + 1; // one slot per code up to the highest
constexpr int ENEMY_COUNT = 200;
constexpr int PARTICLE_COUNT = 1000;
constexpr int32_t FIRST_STAGE = 1;
constexpr int32_t LAST_STAGE = 20;

// Actor kinds: the three enemies, and the player.
constexpr int32_t ENEMY_WALKER = 1;  // walks and turns at walls
constexpr int32_t ENEMY_WARY = 2;    // also turns back before a drop or a spike
constexpr int32_t ENEMY_BREAKER = 3; // breaks the placed blocks it walks into
constexpr int32_t PLAYER_KIND = 99;

// True for the codes of the CellKind table; anything else must never reach a
// table indexed by the code.
bool is_cell_kind(int32_t code);

struct Cell {
    int32_t kind;  // CellKind code
    int32_t solid; // 1 = actors collide with it; refreshed by the play step
};

struct Actor {
    float x;             // left edge, pixels
    float y;             // top edge, pixels (y grows downward)
    float vx;            // pixels per frame, +right; 0 while a click holds the player
    float saved_vx;      // player only: speed kept while held still
    float vy;            // pixels per frame, positive = upward on the screen
    int32_t alive;       // enemies: slot in use while above 0; unused for the player
    int32_t kind;        // ENEMY_* kind, PLAYER_KIND, 0 in a cleared enemy slot
    uint8_t ceiling;     // 1 = gravity reversed (walks on ceilings)
    int32_t flip_charge; // player only: 0..20, spent by a flip or a stop/go click
    int32_t image;       // graphic handle
    int32_t height;      // image box height (20)
    int32_t width;       // image box width (20)
    int32_t hit_height;  // contact box height, centred in the image box (20)
    int32_t hit_width;   // contact box width (20)
    uint8_t grounded;    // 1 when the last motion step found support; gravity only while 0
};

// An enemy slot is in use while its `alive` is above 0, whatever else it holds.
inline bool enemy_in_use(const Actor& e) {
    return e.alive > 0;
}
// An enemy that moves, is drawn and blocks placing: in use and of one of the
// three kinds (the game never leaves a slot in use with another kind).
inline bool living_enemy(const Actor& e) {
    return enemy_in_use(e) && e.kind >= ENEMY_WALKER && e.kind <= ENEMY_BREAKER;
}

struct Particle {
    float x;       // centre, pixels from the left
    float y;       // centre, pixels from the top
    float vx;      // added to x every frame
    float vy;      // added to y every frame; positive = downward
    float speed;   // speed drawn at spawn
    float scale;   // drawing scale, 1.0 = the image's own size
    float gravity; // added to vy every frame
    int32_t life;  // frames left; slot in use while above 0
    int32_t image; // graphic handle of the sprite
};

struct GameState {
    // --- handles: filled once by load_assets, never changed afterwards ---
    int32_t snd_door_open;    // door opened, switch fired
    int32_t snd_goal;         // goal reached
    int32_t snd_get;          // key, pickaxe or jewel picked up
    int32_t snd_damage;       // a life lost (not by a fall)
    int32_t snd_break;        // brick, hard brick or placed block broken
    int32_t snd_place;        // block placed from the stock
    int32_t snd_remove;       // placed block taken back
    int32_t snd_flip;         // gravity reversed
    int32_t snd_warp;         // warp or rotator
    int32_t img_title;        // title background
    int32_t img_status_panel; // status panel background
    int32_t img_back;         // loaded, never drawn
    int32_t img_game_over;    // game-over background
    int32_t img_life;         // life icon
    int32_t img_key;          // key icon of the panel
    int32_t img_block_icon;   // block-stock icon of the panel
    int32_t img_glow;         // additive glow over placed blocks and the goal
    int32_t img_background1;  // play background, stages 1..10
    int32_t img_background2;  // play background, stages 11..20
    int32_t img_cursor;       // title menu arrow

    // --- counters of a game: lives, score and stage set by reset_new_game;
    // hi_score and continue_stage read from the save file on every title
    // frame; time_left set by every stage setup ---
    int32_t lives;          // 0 is the last life; below 0 ends the game
    int32_t score;          // score of the current game
    int32_t hi_score;       // best score, mirrored from the save file
    int32_t time_left;      // stage clock: 50 at stage setup, never below 0
    int32_t continue_stage; // stage offered by the title's continue line
    int32_t stage;          // current stage 1..20; 21 after the last clear

    // --- counters of one attempt: reset on every ready/clear frame ---
    int32_t keys;        // keys held
    int32_t pickaxes;    // pickaxes held
    int32_t block_stock; // blocks a click can place

    // --- timers that carry over between attempts and stages ---
    int32_t miss_timer;    // frames spent dead, for the wait after a death
    int32_t trigger_timer; // frames since the last rotator or switch trigger

    // --- each with its own reset ---
    uint8_t dead;               // 1 once the player died; 0 by new game and ready/clear frames
    uint8_t blue_red_state;     // switch pair state, 0 or 1 (stage setup, ready screen)
    uint8_t green_yellow_state; // switch pair state, 0 or 1 (stage setup, ready screen)
    int32_t selected_col;       // MovableBlock last selected, turned with the board; 0 after a move
    int32_t selected_row;
    int32_t title_delay; // title frames left before the confirm is taken; 50 by game over
    int32_t pad;         // input bits of this frame, read once per frame

    // --- actors: enemy slots freed by new game and every ready/clear frame ---
    Actor enemies[ENEMY_COUNT];
    Cell board[BOARD_SIZE][BOARD_SIZE]; // [column][row]; rewritten by load_stage
    Actor player;

    int32_t tile_images[TILE_IMAGE_COUNT]; // image per CellKind code; 0 where none
    Particle particles[PARTICLE_COUNT];    // emptied only by reset_new_game

    GamePhase phase; // current screen

    // --- title screen ---
    int32_t title_cursor;     // 0 = "New Game", 1 = continue line
    uint32_t new_game_colour; // colour of the "New Game" line this frame
    uint32_t continue_colour; // colour of the continue line this frame
    int32_t title_started;    // 1 once the first-frame rule has run

    // --- play timers ---
    int32_t click_timer;         // play frames since the last board edit
    int32_t second_timer;        // play frames since time_left last went down
    float glow_angle;            // degrees, +10 per drawn play frame, never wrapped
    int32_t clear_bonus_pending; // 1 = the next clear screen adds its bonus
};

extern GameState game;

// Puts every field back to its program-start value (all 0, bonus pending 1).
void game_state_init();

// The one float-to-int rule of the game and its drawing: truncates toward
// zero like a plain conversion, but saturates instead of overflowing for
// values beyond the int range (a dead player may keep falling for a long
// time) and gives 0 for NaN.
inline int trunc_to_int(double v) {
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

// The only way any rule reaches a cell: nullptr for anything off the 20 by 20
// board, so no rule ever reads or writes outside it.
Cell* board_cell(int col, int row);

// Whether the window pixel (x, y) lies on the board.
inline bool pixel_on_board(int32_t x, int32_t y) {
    return x >= 0 && x < BOARD_PIXELS && y >= 0 && y < BOARD_PIXELS;
}

// Cell holding the pixel point (px, py): column trunc(px) / 20, row
// trunc(py) / 20, truncating toward zero (so -19.9..-0.1 land in column or row
// 0). nullptr off the board, and for coordinates too large to truncate.
Cell* board_cell_at(double px, double py);

// Puts the player on the topmost cell of `kind` in the rightmost column that
// holds one (the start cell at stage setup, the warp exit); with none the
// player stays where it is.
void place_player_on(int32_t kind);

// Kind of a cell, or -1 when the pointer is nullptr ("no cell").
inline int32_t cell_kind(const Cell* c) {
    return c ? c->kind : -1;
}
inline int32_t cell_solid(const Cell* c) {
    return c ? c->solid : 0;
}
