// Random-input soak: the real frame loop (game_main over the headless platform)
// fed with random keys, mouse positions (off the window too) and buttons for
// a given number of frames, checking after every frame that the record still
// holds only states the rules allow. Runs in a temporary copy of the data
// folder so the saves it makes touch nothing else.
//
//   soak [FRAMES [SEED]]     defaults: 200000 frames, seed 1
//
// Exit status 0 when every frame passed and the run saw play, a miss and a
// game over; 1 on the first broken invariant (printed with the frame).
#include "content/content.h"
#include "content/stage_format.h"
#include "core/game_state.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "play/play.h"
#include "shell/shell.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Stats {
    long frames = 0;
    long frames_in_phase[5] = {};
    long games_started = 0;  // Title -> another phase
    long lives_lost = 0;     // frames that ended with fewer lives than the last
    long clears = 0;         // Play -> Clear
    long games_ended = 0;    // back on the title after a game
    long saves_planted = 0;  // save files written from outside while on the title
    long stages_planted = 0; // stage files replaced by random boards
    int most_particles = 0;
    int most_enemies = 0;
    std::set<int> stages_played;
};

Stats stats;
std::string failure;

void fail(long frame, const std::string& what) {
    if (failure.empty()) failure = "frame " + std::to_string(frame) + ": " + what;
}

bool finite(float v) {
    return std::isfinite(v);
}

// Everything a frame must leave true, whatever the input was.
void check_invariants(long frame) {
    if (game.phase < Title || game.phase > GameOver)
        return fail(frame, "phase " + std::to_string(int(game.phase)) + " is none of the five");
    for (int c = 0; c < BOARD_SIZE; c++)
        for (int r = 0; r < BOARD_SIZE; r++) {
            const Cell& cell = game.board[c][r];
            if (!is_cell_kind(cell.kind))
                return fail(frame, "cell (" + std::to_string(c) + "," + std::to_string(r) +
                                       ") holds code " + std::to_string(cell.kind));
            if (cell.solid != 0 && cell.solid != 1)
                return fail(frame, "cell (" + std::to_string(c) + "," + std::to_string(r) +
                                       ") has solid " + std::to_string(cell.solid));
        }
    const Actor& p = game.player;
    if (p.flip_charge < 0 || p.flip_charge > FLIP_CHARGE_FULL)
        return fail(frame, "flip_charge " + std::to_string(p.flip_charge));
    if (!finite(p.x) || !finite(p.y) || !finite(p.vx) || !finite(p.vy))
        return fail(frame, "player position or speed not finite");
    if (game.keys < 0 || game.pickaxes < 0 || game.block_stock < 0)
        return fail(frame, "a negative count of keys, pickaxes or blocks");
    if (game.time_left < 0 || game.time_left > STAGE_CLOCK)
        return fail(frame, "time_left " + std::to_string(game.time_left));
    int enemies = 0;
    for (const Actor& e : game.enemies) {
        if (e.alive <= 0) continue;
        enemies++;
        if (e.kind < ENEMY_WALKER || e.kind > ENEMY_BREAKER)
            return fail(frame, "a living enemy of kind " + std::to_string(e.kind));
        if (!finite(e.x) || !finite(e.y) || e.x < 0 || e.x > BOARD_PIXELS - CELL_PIXELS)
            return fail(frame, "a living enemy off the play field sideways");
    }
    int particles = 0;
    for (const Particle& q : game.particles) {
        if (q.life <= 0) continue;
        particles++;
        if (!finite(q.x) || !finite(q.y))
            return fail(frame, "a living particle at a position that is not finite");
    }
    if (enemies > ENEMY_COUNT || particles > PARTICLE_COUNT)
        return fail(frame, "more actors or particles than slots");
    if (enemies > stats.most_enemies) stats.most_enemies = enemies;
    if (particles > stats.most_particles) stats.most_particles = particles;
}

// Random held inputs, kept for a random number of frames as a person would.
struct InputPlan {
    std::mt19937 rng;
    int frames_left = 0;

    int chance(int percent) { return int(rng() % 100) < percent; }
    int between(int lo, int hi) { return lo + int(rng() % uint32_t(hi - lo + 1)); }

    void next_frame() {
        if (--frames_left > 0) return;
        frames_left = between(1, 40);
        int32_t pad = 0;
        if (chance(30)) pad |= PAD_CONFIRM;
        if (chance(3)) pad |= PAD_RETRY;
        if (chance(15)) pad |= PAD_DOWN;
        if (chance(15)) pad |= PAD_UP;
        if (chance(10)) pad |= PAD_LEFT;
        if (chance(10)) pad |= PAD_RIGHT;
        if (chance(10)) pad |= PAD_X;
        if (chance(5)) pad |= int32_t(rng() & 0x3F80); // keys the game reads for nothing
        headless.pad = pad;

        int where = between(0, 99);
        if (where < 75) { // on the board
            headless.mouse_x = between(0, BOARD_PIXELS - 1);
            headless.mouse_y = between(0, BOARD_PIXELS - 1);
        } else if (where < 85) { // on the status panel
            headless.mouse_x = between(BOARD_PIXELS, 599);
            headless.mouse_y = between(0, BOARD_PIXELS - 1);
        } else if (where < 97) { // outside the window while a button is held
            headless.mouse_x = between(-2000, 2600);
            headless.mouse_y = chance(50) ? between(-2000, -1) : between(BOARD_PIXELS, 2400);
        } else { // the far ends of the integer range
            const int32_t ends[] = {INT32_MIN, -1, BOARD_PIXELS, 600, INT32_MAX};
            headless.mouse_x = ends[rng() % 5];
            headless.mouse_y = ends[rng() % 5];
        }
        headless.mouse_buttons = (chance(35) ? MOUSE_LEFT : 0) | (chance(25) ? MOUSE_RIGHT : 0) |
                             (chance(2) ? int32_t(rng() & 0xFC) : 0);
    }
};

// Every board lookup the rules make goes through these two; the soak links
// them wrapped (ld --wrap) so each answer is checked where it is given: a
// cell of the 20 by 20 board exactly when the position lies on it, nullptr
// otherwise, whatever the random play throws at them.
long lookups = 0, lookups_off_board = 0;
std::string lookup_failure;

void check_lookup(bool on_board, int col, int row, const Cell* answer, const char* what) {
    lookups++;
    if (!on_board) lookups_off_board++;
    const Cell* expected = on_board ? &game.board[col][row] : nullptr;
    if (answer != expected && lookup_failure.empty())
        lookup_failure = std::string(what) + " answered a wrong cell for (" + std::to_string(col) +
                         "," + std::to_string(row) + ")";
}

// 400 codes: mostly from the table, with spawn crowds, a few codes outside
// it, and one Start somewhere.
void write_random_board(FILE* f, std::mt19937& rng) {
    static const std::vector<int32_t> table = [] {
        std::vector<int32_t> kinds;
        for (int32_t code = 0; code < TILE_IMAGE_COUNT; code++)
            if (is_cell_kind(code)) kinds.push_back(code);
        return kinds;
    }();
    static const int32_t spawns[] = {Enemy1Spawn,        Enemy2Spawn, Enemy1CeilingSpawn,
                                     Enemy2CeilingSpawn, Enemy3Spawn, Enemy3CeilingSpawn};
    int crowd = int(rng() % 3); // 0: a few enemies, 1: many, 2: nearly all cells
    constexpr int CELLS = BOARD_SIZE * BOARD_SIZE;
    int start = int(rng() % CELLS);
    for (int k = 0; k < CELLS; k++) {
        int32_t code;
        int roll = int(rng() % 100);
        if (k == start)
            code = Start;
        else if (roll < (crowd == 0 ? 2 : crowd == 1 ? 30 : 90))
            code = spawns[rng() % 6];
        else if (roll < 95)
            code = roll % 3 ? Empty : table[rng() % table.size()];
        else
            code = int32_t(rng() % 400) - 150; // outside the table, mostly
        fprintf(f, "%d%c", code, k % BOARD_SIZE == BOARD_SIZE - 1 ? '\n' : ' ');
    }
}

} // namespace

extern "C" Cell* __real__Z10board_cellii(int col, int row);
extern "C" Cell* __wrap__Z10board_cellii(int col, int row) {
    Cell* answer = __real__Z10board_cellii(col, row);
    bool on = col >= 0 && col < BOARD_SIZE && row >= 0 && row < BOARD_SIZE;
    check_lookup(on, col, row, answer, "board_cell");
    return answer;
}

extern "C" Cell* __real__Z13board_cell_atdd(double px, double py);
extern "C" Cell* __wrap__Z13board_cell_atdd(double px, double py) {
    Cell* answer = __real__Z13board_cell_atdd(px, py);
    // Column trunc(px) / 20 toward zero: -19.9..399.9 all land on the board.
    bool on = px > -CELL_PIXELS && px < BOARD_PIXELS && py > -CELL_PIXELS && py < BOARD_PIXELS;
    int col = on ? int(px) / CELL_PIXELS : -1, row = on ? int(py) / CELL_PIXELS : -1;
    check_lookup(on, col, row, answer, "board_cell_at");
    return answer;
}

int main(int argc, char** argv) {
    // The soak plants stage and save files on disk between games.
    headless.files_on_disk = true;
    long frames = argc > 1 ? atol(argv[1]) : 200000;
    unsigned seed = argc > 2 ? unsigned(atol(argv[2])) : 1u;
    if (frames <= 0) {
        fprintf(stderr, "usage: soak [FRAMES [SEED]]\n");
        return 2;
    }

    // A private copy of the data folder: the game saves into it.
    fs::path source = fs::current_path() / "date";
    char pattern[] = "/tmp/brickwalk-soak-XXXXXX";
    if (!mkdtemp(pattern)) {
        perror("mkdtemp");
        return 2;
    }
    fs::path work = pattern;
    if (fs::exists(source)) fs::copy(source, work / "date", fs::copy_options::recursive);
    fs::create_directories(work / "date");
    fs::remove(work / "date" / "save.dat");
    fs::current_path(work);

    int stage_files = 0;
    for (int n = FIRST_STAGE; n <= LAST_STAGE; n++)
        if (fs::exists(work / "date" / "stages" / stage_file_name(n))) stage_files++;

    InputPlan input;
    input.rng.seed(seed);
    std::mt19937 outside(seed * 7919u + 1);
    GamePhase last_phase = Title;
    int32_t last_lives = 0;
    bool entered_title = false;

    headless_reset();
    headless.lcg = seed;
    headless.on_messages = [&](int frames_run) {
        if (frames_run > 0) {
            stats.frames = frames_run;
            check_invariants(frames_run);
            GamePhase now = game.phase;
            if (now >= Title && now <= GameOver) stats.frames_in_phase[now]++;
            if (last_phase == Title && now != Title) stats.games_started++;
            // Phases held with Z chain inside one frame (play, miss, ready,
            // play again; game over, title), so count by what a frame leaves.
            if (now != Title && game.lives < last_lives && last_phase != Title)
                stats.lives_lost += last_lives - game.lives;
            if (last_phase == Play && now == Clear) stats.clears++;
            entered_title = last_phase != Title && now == Title;
            if (entered_title) stats.games_ended++;
            last_lives = game.lives;
            if (now == Play) stats.stages_played.insert(game.stage);
            last_phase = now;
        }
        if (!lookup_failure.empty()) fail(frames_run, lookup_failure);
        if (!failure.empty() || frames_run >= frames) {
            headless.window_closed = true;
            return;
        }
        // Mostly, when a game has ended (and before the first), a save file
        // from outside offers another stage to continue from, so the random
        // player reaches every stage (and a few numbers that have none).
        bool back_on_title = game.phase == Title && (frames_run == 0 || entered_title);
        if (back_on_title && outside() % 5 != 0) {
            int stage = int(outside() % 24) - 1; // -1..22
            int hi = int(outside() % 100000);
            if (FILE* f = fopen("date/save.dat", "w")) {
                fprintf(f, "%d,%d", hi, stage);
                fclose(f);
                stats.saves_planted++;
            }
        }
        // Now and then a stage file becomes a random board: every kind in
        // the table, codes outside it, and crowds of enemy spawns, so the
        // rules meet layouts no designer made. Or the real stage comes back.
        if (back_on_title && outside() % 3 == 0) {
            int n = FIRST_STAGE + int(outside() % LAST_STAGE);
            fs::path name = fs::path("date/stages") / stage_file_name(n);
            fs::path original = source / "stages" / name.filename();
            std::error_code ignored;
            if (outside() % 2 == 0 && fs::exists(original)) {
                fs::copy_file(original, name, fs::copy_options::overwrite_existing, ignored);
            } else {
                fs::create_directories("date/stages", ignored);
                if (FILE* f = fopen(name.c_str(), "w")) {
                    write_random_board(f, outside);
                    fclose(f);
                    stats.stages_planted++;
                }
            }
        }
        input.next_frame();
    };

    int status = game_main();
    fs::current_path(source.parent_path());
    fs::remove_all(work);

    printf("soak: %ld frames, seed %u\n", stats.frames, seed);
    printf("  frames per phase: title %ld, play %ld, ready %ld, clear %ld, game over %ld\n",
           stats.frames_in_phase[Title], stats.frames_in_phase[Play], stats.frames_in_phase[Ready],
           stats.frames_in_phase[Clear], stats.frames_in_phase[GameOver]);
    printf("  games started %ld, lives lost %ld, clears %ld, games ended %ld, saves planted %ld\n",
           stats.games_started, stats.lives_lost, stats.clears, stats.games_ended,
           stats.saves_planted);
    printf("  random stage boards planted %ld\n", stats.stages_planted);
    printf("  board lookups checked %ld, of them off the board %ld\n", lookups, lookups_off_board);
    printf("  most particles alive %d, most enemies alive %d\n", stats.most_particles,
           stats.most_enemies);
    printf("  stage files found %d; stage numbers played:", stage_files);
    for (int s : stats.stages_played) printf(" %d", s);
    printf("\n");

    if (!failure.empty()) {
        printf("soak FAILED at %s\n", failure.c_str());
        return 1;
    }
    if (status != 0) {
        printf("soak FAILED: game_main returned %d\n", status);
        return 1;
    }
    // A run that never played, never missed or never ended a game checked
    // nothing worth having.
    if (stats.frames_in_phase[Play] == 0 || stats.lives_lost == 0 || stats.games_ended == 0 ||
        lookups_off_board == 0) {
        printf("soak FAILED: the random player never reached play, lost a life, ended a game "
               "and looked off the board\n");
        return 1;
    }
    printf("soak passed\n");
    return 0;
}
