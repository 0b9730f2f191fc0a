/*
 * Plays stages in the headless game one frame at a time and judges how each run ends. Entering a
 * stage goes through a save file and a confirm press; after that an input driver sets the mouse
 * before every frame, and the frame's result decides whether the run goes on. The functions share
 * the global game and headless state and the current directory, so runs must follow one another.
 * The save path is relative, so the scratch folder has to be entered first for the save to land
 * there.
 */
#include "stage_play.h"

#include "platform/headless/headless.h"
#include "play/play_math.h"
#include "screens/screens.h"
#include "shell/shell.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// Counts only the frames run by play_from_here; the confirm frames of enter_stage and play_chain
// are left out.
static long frames_run = 0;

long play_frames_run() {
    return frames_run;
}

const char* describe(Outcome::What what) {
    switch (what) {
    case Outcome::Cleared: return "cleared";
    case Outcome::Fell: return "fell off";
    case Outcome::Hit: return "hit an enemy";
    case Outcome::Spiked: return "hit spikes";
    case Outcome::Timeout: return "never reached the goal";
    case Outcome::NoStart: return "did not start";
    }
    return "?";
}

// Stage 3 with no score is written as "0,3". The temporary stream closes at the end of the
// statement, so the file is complete before the next frame runs. The date folder must already
// exist, since ofstream creates no directories.
static void write_save(int hi_score, int stage) {
    std::ofstream("date/save.dat", std::ios::binary) << hi_score << ',' << stage;
}

// The continue line (or New Game for stage 1) leads through the ready
// screen's confirm into play in that same frame.
bool enter_stage(int stage) {
    game_state_init();
    headless_reset();
    headless.files_on_disk = true; // the stage files under test, and the save written here
    load_assets();
    write_save(0, stage);
    // Held for a single frame, then released so that the stage's own frames don't see a confirm
    // press.
    headless.pad = PAD_CONFIRM;
    run_frame();
    headless.pad = 0;
    return game.phase == Play && game.stage == stage;
}

static void point(const PlayInput& input) {
    play_input_pointer(input, &headless.mouse_x, &headless.mouse_y, &headless.mouse_buttons);
}

void release_mouse() {
    point(PlayInput{});
}

// The driver keeps a reference to inputs, so the vector must outlive it; shift is copied.
InputDriver solution_driver(const std::vector<StageInput>& inputs, int shift) {
    return [&inputs, shift](int f) { point(solution_input_at(inputs, f, shift)); };
}

int player_centre_kind() {
    return cell_kind(player_centre_cell());
}

void print_trace_line(int f) {
    const Actor& p = game.player;
    std::printf("%5d x %7.2f y %7.2f vx %5.2f vy %6.2f gr %d ceil %d charge %2d centre %3d "
                "time %2d stock %d keys %d picks %d buttons %d at %d,%d\n",
                f, p.x, p.y, p.vx, p.vy, p.grounded, p.ceiling, p.flip_charge, player_centre_kind(),
                game.time_left, game.block_stock, game.keys, game.pickaxes, headless.mouse_buttons,
                headless.mouse_x, headless.mouse_y);
    for (const Actor& e : game.enemies)
        if (e.alive > 0)
            std::printf("      enemy %d x %7.2f y %7.2f vx %5.2f ceil %d\n", e.kind, e.x, e.y, e.vx,
                        e.ceiling);
}

// Each pass sets the input, runs the frame, calls the optional each_frame, then takes the result,
// so each_frame sees the state after the frame. The run ends at the first clear or miss, or as
// Timeout after max_frames.
Outcome play_from_here(const InputDriver& inputs, int max_frames,
                       const std::function<void(int frame)>& each_frame) {
    Outcome out;
    for (int f = 0; f < max_frames; f++) {
        inputs(f);
        run_frame();
        frames_run++;
        if (each_frame) each_frame(f);
        // Copied before the result is checked, so every outcome describes the frame that ended the
        // run. Frames count from 0.
        out.frame = f;
        out.time_left = game.time_left;
        out.lives = game.lives;
        out.score = game.score;
        PlayResult result = play_frame_result();
        if (result == PlayResult::Cleared) {
            out.what = Outcome::Cleared;
            return out;
        }
        if (result == PlayResult::Missed) {
            // The phase is checked first, then the cell under the player's centre. Hit is the
            // remainder: any miss that neither changed the phase nor ended on a spike.
            if (game.phase == Ready || game.phase == GameOver)
                out.what = Outcome::Fell;
            else if (player_centre_kind() == Spike)
                out.what = Outcome::Spiked;
            else
                out.what = Outcome::Hit;
            return out;
        }
    }
    out.what = Outcome::Timeout;
    return out;
}

Outcome play_stage(int stage, const std::vector<StageInput>& inputs, int shift) {
    if (!enter_stage(stage)) return Outcome{};
    return play_from_here(solution_driver(inputs, shift), MAX_FRAMES);
}

bool clean_clear(const Outcome& o) {
    return o.what == Outcome::Cleared && o.lives >= STARTING_LIVES;
}

bool solution_passes(const Outcome& o) {
    return clean_clear(o) && o.time_left >= MIN_TIME_LEFT;
}

// Proves the generated file is read the way the source is drawn.
std::string loaded_board_difference(const StageSource& s) {
    struct Spawn {
        int code, kind, ceiling;
    };
    static const Spawn spawns[] = {
        {Enemy1Spawn, ENEMY_WALKER, 0},        {Enemy2Spawn, ENEMY_WARY, 0},
        {Enemy1CeilingSpawn, ENEMY_WALKER, 1}, {Enemy2CeilingSpawn, ENEMY_WARY, 1},
        {Enemy3Spawn, ENEMY_BREAKER, 0},       {Enemy3CeilingSpawn, ENEMY_BREAKER, 1}};
    if (!enter_stage(s.number)) return "the stage did not start";
    // Enemies must fill the slots in scan order, column by column and top row index first: a spawn
    // at column 2 row 9 comes before one at column 3 row 0.
    int next_slot = 0;
    char where[96];
    for (int c = 0; c < BOARD_SIZE; c++)
        for (int r = 0; r < BOARD_SIZE; r++) {
            int code = s.cells[c][r];
            std::snprintf(where, sizeof where, "column %d row %d: ", c, r);
            const Spawn* spawn = nullptr;
            for (const auto& sp : spawns)
                if (sp.code == code) spawn = &sp;
            // A spawn code becomes an enemy, so its board cell must have loaded as Empty; other
            // codes must match unchanged.
            int expected = spawn ? Empty : code;
            if (game.board[c][r].kind != expected)
                return where + std::string("kind ") + std::to_string(game.board[c][r].kind) +
                       ", source says " + std::to_string(expected);
            if (!spawn) continue;
            const Actor& e = game.enemies[next_slot++];
            // The position must equal the cell's corner exactly, so this holds only while enemies
            // have not yet moved in the frame that enters play.
            if (e.alive <= 0 || e.kind != spawn->kind || e.ceiling != spawn->ceiling ||
                e.x != static_cast<float>(c * CELL_PIXELS) ||
                e.y != static_cast<float>(r * CELL_PIXELS))
                return where + std::string("no matching enemy in slot ") +
                       std::to_string(next_slot - 1);
        }
    // Slots beyond the last expected spawn must hold no living enemy.
    for (int slot = next_slot; slot < ENEMY_COUNT; slot++)
        if (game.enemies[slot].alive > 0) return "an enemy the source does not have";
    return "";
}

// Returns the new folder's path, or an empty string on failure. On success the process is left
// inside a copy of the stage files.
std::string enter_scratch_folder(const std::string& stage_files) {
    // Made absolute while the old current directory still applies; a relative path would point
    // elsewhere after the switch.
    fs::path stages = fs::absolute(stage_files);
    char pattern[] = "/tmp/brickwalk-stages-XXXXXX";
    // mkdtemp overwrites the X characters in place, so pattern must be a writable array and holds
    // the real folder name afterwards.
    if (!mkdtemp(pattern)) return "";
    fs::path scratch = pattern;
    std::error_code error;
    fs::create_directories(scratch / "date" / "stages", error);
    for (int n = FIRST_STAGE; n <= LAST_STAGE && !error; n++) {
        fs::path file = stage_file_path(stages.string(), n);
        // A missing stage file is skipped, while a failed copy ends the loop through error.
        if (fs::exists(file))
            fs::copy_file(file, scratch / "date" / "stages" / file.filename(), error);
    }
    if (!error) fs::current_path(scratch, error);
    if (error) {
        // Printed before remove_all, which reuses error and would replace the message.
        std::printf("scratch folder %s: %s\n", pattern, error.message().c_str());
        fs::remove_all(scratch, error);
        return "";
    }
    return scratch.string();
}

void leave_scratch_folder(const std::string& folder) {
    std::error_code error;
    // Moves out first, so the process isn't left in a deleted directory. Errors are ignored in
    // both steps.
    fs::current_path("/", error);
    fs::remove_all(folder, error);
}

// Everything a stage hands on to the next (walking direction, flip charge,
// trigger and clock timers) is played with.
int play_chain(const std::vector<StageSource>& stages, bool verbose) {
    // The list must not be empty. Only the first stage is entered through the save; the later ones
    // must follow from the game itself.
    if (!enter_stage(stages.front().number)) {
        std::printf("chain: could not enter stage %d\n", stages.front().number);
        return 1;
    }
    for (size_t i = 0; i < stages.size(); i++) {
        const StageSource& s = stages[i];
        Outcome o = play_from_here(solution_driver(s.solution), MAX_FRAMES);
        if (!solution_passes(o)) {
            std::printf("chain: stage %2d %s at frame %d\n", s.number, describe(o.what), o.frame);
            return 1;
        }
        headless.pad = PAD_CONFIRM; // the clear screen's confirm sets up the next stage
        headless.mouse_buttons = 0;
        run_frame();
        headless.pad = 0;
        // After the last stage there is no successor to check, so its phase is only printed in
        // verbose mode.
        bool last = i + 1 == stages.size();
        if (!last && (game.phase != Play || game.stage != stages[i + 1].number)) {
            std::printf("chain: no play of stage %d after stage %d\n", stages[i + 1].number,
                        s.number);
            return 1;
        }
        if (verbose)
            std::printf("chain: stage %2d cleared at frame %4d, score %d, lives %d\n", s.number,
                        o.frame, game.score, game.lives);
    }
    if (verbose)
        std::printf("chain: all %zu stages cleared in one game, final score %d, phase after the "
                    "last confirm %d\n",
                    stages.size(), game.score, static_cast<int>(game.phase));
    return 0;
}

// Each shift replays the stage from a fresh start. Shifts -1, 0 and 2 with only the last failing
// give " -1:ok +0:ok +2:FAIL" and set tolerated to 2.
std::string shift_report(const StageSource& s, const std::vector<int>& shifts, int& tolerated) {
    std::string text;
    tolerated = 0;
    for (int shift : shifts) {
        bool ok = solution_passes(play_stage(s.number, s.solution, shift));
        tolerated += ok;
        char word[32];
        std::snprintf(word, sizeof word, " %+d:%s", shift, ok ? "ok" : "FAIL");
        text += word;
    }
    return text;
}

std::string kinds_text(const StageSource& s) {
    std::string text;
    for (int code : kinds_used(s)) {
        // Skipped before the separator is added, so Empty leaves no stray comma. Every other code
        // needs a legend entry, as the lookup is dereferenced directly.
        if (code == Empty) continue;
        if (!text.empty()) text += ", ";
        text += legend_by_code(code)->name;
    }
    return text;
}
