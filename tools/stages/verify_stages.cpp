// Plays every stage through the real frame loop with the recording platform
// double: from the title's confirm, through the ready screen, into play, with
// the stage's solution fed in as mouse input frame by frame. A stage passes
// when its solution reaches the clear screen without losing a life and with
// enough of the clock left for a real time bonus, and when doing nothing at
// all does not clear it. The same solution shifted by a few frames is played
// too and reported, to show how much timing slack a player has.
//
//   verify_stages [--stages A-B] [--sources DIR] [--files DIR] [--markdown] [--chain]
//   verify_stages --trace N [--no-input] [--shift S] [--every K]
//   verify_stages --search N INPUT FROM TO      try input INPUT (0-based) at every frame
#include "stage_source.h"

#include "content/content.h"
#include "fake_platform.h"
#include "shell/game_state.h"
#include "shell/shell.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

constexpr int CLOCK_FRAMES = 50 * 101; // the whole stage clock
constexpr int MAX_FRAMES = 6000;       // a run that has not ended by now never will
constexpr int MIN_TIME_LEFT = 20;      // a clear must leave at least this much bonus
constexpr int SHIFTS[] = {-10, -3, 3, 10};

static long frames_played = 0; // every frame run, for the speed line

struct Outcome {
    enum What { Cleared, Fell, Hit, Spiked, Timeout, NoStart } what = NoStart;
    int frame = 0;     // frame of the clear or of the death
    int time_left = 0; // clock when the run ended
    int lives = 0;     // lives when the run ended
    int score = 0;     // score after the clear screen's bonus
};

static const char* describe(Outcome::What what) {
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

static void write_save(int hi_score, int stage) {
    std::ofstream("date/save.dat", std::ios::binary) << hi_score << ',' << stage;
}

// Program start, then the title's confirm with the save file offering
// `stage`: the continue line (or New Game for stage 1) leads through the ready
// screen's confirm into play in that same frame.
static bool enter_stage(int stage) {
    game_state_init();
    fake_reset();
    fake.recording = false;
    load_assets();
    write_save(0, stage);
    fake.pad = PAD_CONFIRM;
    run_frame();
    fake.pad = 0;
    return game.phase == Play && game.stage == stage;
}

// Sets the mouse for frame f of a solution whose inputs are moved by `shift`.
static void set_inputs(const std::vector<StageInput>& inputs, int shift, int f) {
    fake.mouse_buttons = 0;
    fake.mouse_x = 599; // over the status panel: never a board edit
    fake.mouse_y = 399;
    for (const auto& in : inputs) {
        int start = in.frame + shift < 0 ? 0 : in.frame + shift;
        if (f < start || f >= start + in.hold) continue;
        if (in.kind == StageInput::Right) {
            fake.mouse_buttons |= 2;
            continue;
        }
        fake.mouse_buttons |= 1;
        if (in.kind == StageInput::Click) {
            fake.mouse_x = in.col * 20 + 10;
            fake.mouse_y = in.row * 20 + 10;
        } else { // on the player's centre, where it stands before this frame's step
            fake.mouse_x = static_cast<int>(game.player.x) + 10;
            fake.mouse_y = static_cast<int>(game.player.y) + 10;
        }
    }
}

static int centre_kind() {
    const Actor& p = game.player;
    return cell_kind(
        board_cell_at(static_cast<int>(p.x + p.width / 2), static_cast<int>(p.y + p.height / 2)));
}

struct TraceOptions {
    bool on = false;
    int every = 1;
};

static void trace_line(int f) {
    const Actor& p = game.player;
    std::printf("%5d x %7.2f y %7.2f vx %5.2f vy %6.2f gr %d ceil %d charge %2d centre %3d "
                "time %2d stock %d keys %d picks %d\n",
                f, p.x, p.y, p.vx, p.vy, p.grounded, p.ceiling, p.flip_charge, centre_kind(),
                game.time_left, game.block_stock, game.keys, game.pickaxes);
    for (const Actor& e : game.enemies)
        if (e.alive > 0)
            std::printf("      enemy %d x %7.2f y %7.2f vx %5.2f ceil %d\n", e.kind, e.x, e.y, e.vx,
                        e.ceiling);
}

// Plays the stage already entered from its first play frame until it is
// cleared, a life is lost or `max_frames` have run.
static Outcome play_from_here(const std::vector<StageInput>& inputs, int shift, int max_frames,
                              const TraceOptions& trace) {
    Outcome out;
    for (int f = 0; f < max_frames; f++) {
        set_inputs(inputs, shift, f);
        run_frame();
        frames_played++;
        if (trace.on && (f % trace.every == 0)) trace_line(f);
        out.frame = f;
        out.time_left = game.time_left;
        out.lives = game.lives;
        out.score = game.score;
        if (game.phase == Clear && !game.dead) {
            out.what = Outcome::Cleared;
            return out;
        }
        if (game.dead || game.phase != Play) {
            if (game.phase == Ready || game.phase == GameOver)
                out.what = Outcome::Fell;
            else if (centre_kind() == Spike)
                out.what = Outcome::Spiked;
            else
                out.what = Outcome::Hit;
            return out;
        }
    }
    out.what = Outcome::Timeout;
    return out;
}

static Outcome play_stage(int stage, const std::vector<StageInput>& inputs, int shift,
                          const TraceOptions& trace = {}) {
    if (!enter_stage(stage)) return Outcome{};
    return play_from_here(inputs, shift, MAX_FRAMES, trace);
}

// The board the game set up from the stage file must be the source's board,
// with every enemy spawn turned into an enemy on its cell: this is what
// proves the generated file is read the way the source is drawn. Returns
// an empty string when it is, else the first difference.
static std::string loaded_board_difference(const StageSource& s) {
    struct Spawn {
        int code, kind, ceiling;
    };
    static const Spawn spawns[] = {{Enemy1Spawn, 1, 0},        {Enemy2Spawn, 2, 0},
                                   {Enemy1CeilingSpawn, 1, 1}, {Enemy2CeilingSpawn, 2, 1},
                                   {Enemy3Spawn, 3, 0},        {Enemy3CeilingSpawn, 3, 1}};
    if (!enter_stage(s.number)) return "the stage did not start";
    int next_slot = 0;
    char where[96];
    for (int c = 0; c < 20; c++)
        for (int r = 0; r < 20; r++) {
            int code = s.cells[c][r];
            std::snprintf(where, sizeof where, "column %d row %d: ", c, r);
            const Spawn* spawn = nullptr;
            for (const auto& sp : spawns)
                if (sp.code == code) spawn = &sp;
            int expected = spawn ? Empty : code;
            if (game.board[c][r].kind != expected)
                return where + std::string("kind ") + std::to_string(game.board[c][r].kind) +
                       ", source says " + std::to_string(expected);
            if (!spawn) continue;
            const Actor& e = game.enemies[next_slot++];
            if (e.alive <= 0 || e.kind != spawn->kind || e.ceiling != spawn->ceiling ||
                e.x != c * 20.0f || e.y != r * 20.0f)
                return where + std::string("no matching enemy in slot ") +
                       std::to_string(next_slot - 1);
        }
    for (int slot = next_slot; slot < ENEMY_COUNT; slot++)
        if (game.enemies[slot].alive > 0) return "an enemy the source does not have";
    return "";
}

static bool solution_passes(const Outcome& o) {
    return o.what == Outcome::Cleared && o.lives >= 3 && o.time_left >= MIN_TIME_LEFT;
}

struct Args {
    int first = 1, last = 20;
    std::string sources = "tools/stages/src";
    std::string files = "date/stages";
    bool markdown = false, chain = false, no_input = false;
    int trace_stage = 0, every = 1, shift = 0;
    int search_stage = 0, search_input = 0, search_from = 0, search_to = 0;
};

static bool parse_args(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--stages" && (v = next())) {
            if (std::sscanf(v, "%d-%d", &a.first, &a.last) == 1) a.last = a.first;
        } else if (arg == "--sources" && (v = next()))
            a.sources = v;
        else if (arg == "--files" && (v = next()))
            a.files = v;
        else if (arg == "--markdown")
            a.markdown = true;
        else if (arg == "--chain")
            a.chain = true;
        else if (arg == "--no-input")
            a.no_input = true;
        else if (arg == "--trace" && (v = next()))
            a.trace_stage = std::atoi(v);
        else if (arg == "--every" && (v = next()))
            a.every = std::max(1, std::atoi(v));
        else if (arg == "--shift" && (v = next()))
            a.shift = std::atoi(v);
        else if (arg == "--search" && i + 4 < argc) {
            a.search_stage = std::atoi(argv[++i]);
            a.search_input = std::atoi(argv[++i]);
            a.search_from = std::atoi(argv[++i]);
            a.search_to = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "bad argument '%s'\n", arg.c_str());
            return false;
        }
    }
    return true;
}

// The game reads and writes its files under the working directory; play in a
// scratch folder whose date/stages points at the stage files under test, so
// that the save file of the runs never lands in the repository.
static std::string enter_scratch_folder(const std::string& stage_files) {
    fs::path stages = fs::absolute(stage_files);
    char pattern[] = "/tmp/brickwalk-stages-XXXXXX";
    if (!mkdtemp(pattern)) return "";
    fs::path scratch = pattern;
    fs::create_directory(scratch / "date");
    fs::create_directory_symlink(stages, scratch / "date" / "stages");
    fs::current_path(scratch);
    return scratch.string();
}

static std::string shift_report(const StageSource& s, int& tolerated) {
    std::string text;
    tolerated = 0;
    for (int shift : SHIFTS) {
        Outcome o = play_stage(s.number, s.solution, shift);
        bool ok = solution_passes(o);
        tolerated += ok;
        char word[32];
        std::snprintf(word, sizeof word, " %+d:%s", shift, ok ? "ok" : "FAIL");
        text += word;
    }
    return text;
}

static int solution_actions(const StageSource& s) {
    return static_cast<int>(s.solution.size());
}

static std::string kinds_text(const StageSource& s) {
    std::string text;
    for (int code : kinds_used(s)) {
        if (code == 0) continue;
        if (!text.empty()) text += ", ";
        text += legend_by_code(code)->name;
    }
    return text;
}

// Plays stages FIRST..LAST one after another as a single game, confirming
// each clear screen in the frame after the goal, the way a player would, so
// that everything a stage hands on to the next (walking direction, flip
// charge, trigger and clock timers) is played with.
static int play_chain(const std::vector<StageSource>& stages) {
    if (!enter_stage(stages.front().number)) {
        std::printf("chain: could not enter stage %d\n", stages.front().number);
        return 1;
    }
    for (size_t i = 0; i < stages.size(); i++) {
        const StageSource& s = stages[i];
        Outcome o = play_from_here(s.solution, 0, MAX_FRAMES, {});
        if (!solution_passes(o)) {
            std::printf("chain: stage %2d %s at frame %d\n", s.number, describe(o.what), o.frame);
            return 1;
        }
        fake.pad = PAD_CONFIRM; // the clear screen's confirm sets up the next stage
        fake.mouse_buttons = 0;
        run_frame();
        fake.pad = 0;
        bool last = i + 1 == stages.size();
        if (!last && (game.phase != Play || game.stage != stages[i + 1].number)) {
            std::printf("chain: no play of stage %d after stage %d\n", stages[i + 1].number,
                        s.number);
            return 1;
        }
        std::printf("chain: stage %2d cleared at frame %4d, score %d, lives %d\n", s.number,
                    o.frame, game.score, game.lives);
    }
    std::printf("chain: all %zu stages cleared in one game, final score %d, phase after the "
                "last confirm %d\n",
                stages.size(), game.score, static_cast<int>(game.phase));
    return 0;
}

int main(int argc, char** argv) {
    // The solutions play the stage files on disk, and saves land beside them.
    fake.files_on_disk = true;
    Args a;
    if (!parse_args(argc, argv, a)) return 2;
    fs::path sources = fs::absolute(a.sources);
    std::vector<StageSource> stages;
    for (int n = a.first; n <= a.last; n++) {
        if (a.trace_stage && n != a.trace_stage) continue;
        if (a.search_stage && n != a.search_stage) continue;
        std::string path = stage_source_path(sources.string(), n);
        if (!fs::exists(path)) continue;
        StageSource s;
        std::string error;
        if (!read_stage_source(path, s, error)) {
            std::printf("%s\n", error.c_str());
            return 1;
        }
        if (!fs::exists(stage_file_path(a.files, n))) {
            std::printf("stage %2d: no stage file %s\n", n, stage_file_path(a.files, n).c_str());
            return 1;
        }
        stages.push_back(s);
    }
    if (stages.empty()) {
        std::printf("no stage sources under %s\n", a.sources.c_str());
        return 1;
    }
    std::string scratch = enter_scratch_folder(a.files);
    if (scratch.empty()) return 1;
    struct Cleanup {
        std::string dir;
        ~Cleanup() { fs::remove_all(dir); }
    } cleanup{scratch};

    if (a.trace_stage) {
        const StageSource& s = stages.front();
        TraceOptions trace{true, a.every};
        std::vector<StageInput> none;
        Outcome o = play_stage(s.number, a.no_input ? none : s.solution, a.shift, trace);
        std::printf("stage %d: %s at frame %d, time left %d, lives %d\n", s.number,
                    describe(o.what), o.frame, o.time_left, o.lives);
        return 0;
    }
    if (a.search_stage) {
        StageSource s = stages.front();
        if (a.search_input < 0 || a.search_input >= static_cast<int>(s.solution.size())) {
            std::printf("stage %d has no input %d\n", s.number, a.search_input);
            return 1;
        }
        int run_start = INT_MIN;
        for (int f = a.search_from; f <= a.search_to + 1; f++) {
            bool ok = false;
            if (f <= a.search_to) {
                s.solution[a.search_input].frame = f;
                ok = solution_passes(play_stage(s.number, s.solution, 0));
            }
            if (ok && run_start == INT_MIN) run_start = f;
            if (!ok && run_start != INT_MIN) {
                std::printf("input %d clears from frame %d to %d\n", a.search_input, run_start,
                            f - 1);
                run_start = INT_MIN;
            }
        }
        return 0;
    }
    if (a.chain) return play_chain(stages);

    int failures = 0;
    auto started = std::chrono::steady_clock::now();
    if (a.markdown)
        std::printf("| stage | name | idea taught | kinds used | actions | frames | time left "
                    "| timing slack |\n|---|---|---|---|---|---|---|---|\n");
    for (const StageSource& s : stages) {
        std::string board_difference = loaded_board_difference(s);
        Outcome solved = play_stage(s.number, s.solution, 0);
        std::vector<StageInput> none;
        Outcome idle = play_stage(s.number, none, 0);
        int tolerated = 0;
        std::string shifts = shift_report(s, tolerated);
        bool pass =
            board_difference.empty() && solution_passes(solved) && idle.what != Outcome::Cleared;
        if (!board_difference.empty())
            std::printf("stage %2d: the loaded board is not the source's: %s\n", s.number,
                        board_difference.c_str());
        failures += !pass;
        if (a.markdown) {
            std::printf("| %d | %s | %s | %s | %d | %d | %d | %s |\n", s.number, s.name.c_str(),
                        s.idea.c_str(), kinds_text(s).c_str(), solution_actions(s),
                        solved.frame + 1, solved.time_left,
                        tolerated == 4 ? "±3 and ±10 frames"
                        : tolerated    ? ("partly:" + shifts).c_str()
                                       : "exact frames only");
            continue;
        }
        std::printf("stage %2d %-22s %s: %s at frame %4d, time left %2d, lives %d | no input: "
                    "%s at frame %4d | shifts%s\n",
                    s.number, s.name.c_str(), pass ? "PASS" : "FAIL", describe(solved.what),
                    solved.frame, solved.time_left, solved.lives, describe(idle.what), idle.frame,
                    shifts.c_str());
    }
    if (!a.markdown) {
        std::string unused;
        for (const LegendEntry& e : stage_legend()) {
            bool used = false;
            for (const StageSource& s : stages)
                for (int code : kinds_used(s)) used = used || code == e.code;
            if (!used) unused += std::string(" ") + e.name;
        }
        std::printf("cell kinds on no board of these stages:%s\n",
                    unused.empty() ? " none" : unused.c_str());
    }
    if (!a.markdown) {
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("%ld play frames in %.2f s (%.0f frames a second)\n", frames_played, seconds,
                    frames_played / seconds);
    }
    if (!a.markdown)
        std::printf("%zu stage(s), %d failure(s); a pass needs a clear with no life lost and at "
                    "least %d of %d clock units left (%d frames a unit), and no clear without "
                    "input\n",
                    stages.size(), failures, MIN_TIME_LEFT, CLOCK_FRAMES / 101, 101);
    return failures ? 1 : 0;
}
