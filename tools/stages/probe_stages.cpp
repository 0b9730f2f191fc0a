// Measures how deep each stage is by playing it, on the game's own code, the
// way players who have not found the idea would: a random clicker, four
// single-minded players and the naive family of naive_players.h. A stage from
// the fifth on is a puzzle only when the random clicker almost never clears it
// cleanly and no single-minded or naive player clears it at all. It searches
// for the fewest actions that clear the stage (stage_search.h): a shorter way
// than the published solution breaks the stage, and so does a way found that
// does without a kind the stage says it needs. It also takes away each needed
// kind and checks that this changes the solution (it fails, or fewer of its
// inputs clear), measures how many frames each action of the solution may
// move, and runs the verifier's checks.
//
//   probe_stages [N ...] [--attempts A] [--jobs J] [--sources DIR] [--files DIR] [--markdown]
//                [--verdict] [--search] [--search-bound N] [--search-states S]
//                [--search-frames F] [--grid G] [--search-only]
//       --verdict: each stage's verdict block for the editor's depth meter, last
//       --search: rounds up to the published count with room to spare (the
//       default keeps to a few rounds below it, in a few million frames)
//       --search-only: the search alone, its rounds told on stderr, for designing
//   probe_stages --watch N PLAYER [ATTEMPT] [--every K]   one attempt, frame by frame
//       PLAYER: random, flips, held, breaker, filler or a naive family name
//       (bricks, walker, filler+flips, ...); ATTEMPT: the seed's index (0)
//   probe_stages --clears N PLAYER      the indices of that player's clean clears
//
// Every attempt is seeded from the stage number and the attempt's index, and
// the search counts frames, not seconds, so the figures do not depend on J or
// the machine. Exits 1 when a stage breaks a rule.
#include "naive_players.h"
#include "stage_play.h"
#include "stage_search.h"
#include "stage_source_file.h"

#include "core/game_state.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "play/play.h"
#include "play/play_math.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int FIRST_PUZZLE_STAGE = 5; // stages before it teach and may be easy
constexpr int FIRST_TWIST_STAGE = 15; // stages from here on need several actions
constexpr int TWIST_MIN_ACTIONS = 5;
constexpr double MAX_RANDOM_CLEAN = 0.01; // share of the random clicker's clean clears
constexpr int RANDOM_ATTEMPTS = 2000;
constexpr int FLIPPER_SHARE = 10; // the flipper gets a tenth of the random clicker's attempts
constexpr int MIN_WINDOW = 10;    // frames over which each action must still clear
constexpr int WINDOW_SCAN = 40;   // how far each way a window is measured
const std::vector<int> SMALL_SHIFTS = {-SOLUTION_SLACK_FRAMES, SOLUTION_SLACK_FRAMES};
constexpr int DEFAULT_JOBS = 2;

// The random clicker: left clicks on random board pixels in the rhythm of
// naive_players.h; a right-button hold of 10 to 40 frames starts with a
// chance of 1 in 400 a frame.
constexpr int RIGHT_CHANCE = 400;
constexpr int RIGHT_HOLD_MIN = 10, RIGHT_HOLD_MAX = 40;
// The flipper presses only the right button, 3 to 8 frames at a time, with 10
// to 120 frames between presses.
constexpr int FLIP_GAP_MIN = 10, FLIP_GAP_MAX = 120;
constexpr int FLIP_HOLD_MIN = 3, FLIP_HOLD_MAX = 8;

enum Player { RandomClicker, Flipper, HeldRight, Breaker, Filler, PLAYER_COUNT };
const char* const PLAYER_NAMES[PLAYER_COUNT] = {"random", "flips", "held", "breaker", "filler"};

void press_left_on_cell(int col, int row) {
    headless.mouse_buttons |= MOUSE_LEFT;
    headless.mouse_x = col * CELL_PIXELS + CELL_PIXELS / 2;
    headless.mouse_y = row * CELL_PIXELS + CELL_PIXELS / 2;
}

bool edit_allowed_this_frame() {
    return game.click_timer + 1 > CLICK_WAIT; // the play step counts up before it checks
}

int player_col() {
    return player_centre_x() / CELL_PIXELS;
}
int player_row() {
    return player_centre_y() / CELL_PIXELS;
}

InputDriver random_clicker(Random& rng) {
    struct State {
        int next_click = 0, click_end = 0, x = 0, y = 0, right_end = 0;
    };
    State st;
    st.next_click = rng.between(CLICK_GAP_MIN, CLICK_GAP_MAX);
    return [&rng, st](int f) mutable {
        release_mouse();
        if (f >= st.next_click) {
            st.click_end = f + rng.between(CLICK_HOLD_MIN, CLICK_HOLD_MAX);
            st.x = rng.between(0, BOARD_PIXELS - 1);
            st.y = rng.between(0, BOARD_PIXELS - 1);
            st.next_click = f + rng.between(CLICK_GAP_MIN, CLICK_GAP_MAX);
        }
        if (f < st.click_end) {
            headless.mouse_buttons |= MOUSE_LEFT;
            headless.mouse_x = st.x;
            headless.mouse_y = st.y;
        }
        if (f >= st.right_end && rng.between(1, RIGHT_CHANCE) == 1)
            st.right_end = f + rng.between(RIGHT_HOLD_MIN, RIGHT_HOLD_MAX);
        if (f < st.right_end) headless.mouse_buttons |= MOUSE_RIGHT;
    };
}

InputDriver flipper(Random& rng) {
    struct State {
        int next_press = 0, press_end = 0;
    };
    State st;
    st.next_press = rng.between(FLIP_GAP_MIN, FLIP_GAP_MAX);
    return [&rng, st](int f) mutable {
        release_mouse();
        if (f >= st.next_press) {
            st.press_end = f + rng.between(FLIP_HOLD_MIN, FLIP_HOLD_MAX);
            st.next_press = st.press_end + rng.between(FLIP_GAP_MIN, FLIP_GAP_MAX);
        }
        if (f < st.press_end) headless.mouse_buttons |= MOUSE_RIGHT;
    };
}

InputDriver held_right() {
    return [](int) {
        release_mouse();
        headless.mouse_buttons = MOUSE_RIGHT;
    };
}

// Clicks the brick nearest the walker whenever an edit may happen; hard
// bricks count once a pickaxe is held.
InputDriver breaker() {
    return [](int) {
        release_mouse();
        if (!edit_allowed_this_frame()) return;
        int best = -1, best_col = 0, best_row = 0;
        for (int c = 0; c < BOARD_SIZE; c++)
            for (int r = 0; r < BOARD_SIZE; r++) {
                int kind = cell_kind(board_cell(c, r));
                if (kind != Brick && !(kind == HardBrick && game.pickaxes > 0)) continue;
                int dc = c - player_col(), dr = r - player_row();
                int distance = dc * dc + dr * dr;
                if (best < 0 || distance < best) best = distance, best_col = c, best_row = r;
            }
        if (best >= 0) press_left_on_cell(best_col, best_row);
    };
}

// Fills the empty cell the walker is about to step onto: the one ahead of
// its feet, below them or above them on the ceiling.
InputDriver filler() {
    return [](int) {
        release_mouse();
        if (!edit_allowed_this_frame() || game.block_stock <= 0) return;
        const Actor& p = game.player;
        float heading = p.vx != 0 ? p.vx : p.saved_vx;
        int col = player_col() + (heading < 0 ? -1 : 1);
        int row = player_row() + (p.ceiling ? -1 : 1);
        if (cell_kind(board_cell(col, row)) != Empty) return;
        for (const Actor& e : game.enemies) // a click on an enemy places nothing
            if (e.alive > 0 && static_cast<int>(e.x + e.width / 2) / CELL_PIXELS == col &&
                static_cast<int>(e.y + e.height / 2) / CELL_PIXELS == row)
                return;
        press_left_on_cell(col, row);
    };
}

// The state right after entering a stage, so that every attempt starts from
// it without the file reads and writes of entering.
struct Snapshot {
    GameState game;
    HeadlessPlatform platform;
};

std::vector<Snapshot> snapshots; // one per probed stage, in order

Outcome play_from(const Snapshot& start, const InputDriver& inputs, int max_frames) {
    game = start.game;
    headless = start.platform;
    return play_from_here(inputs, max_frames);
}

Outcome play_snapshot(size_t index, const InputDriver& inputs, int max_frames) {
    return play_from(snapshots[index], inputs, max_frames);
}

struct Job {
    int stage_index;
    int player;
    int attempt;
};

struct JobResult {
    int8_t what; // Outcome::What
    int8_t clean;
    int8_t done;
    int32_t frames; // play frames the attempt ran
};

const SingleMinded SINGLE_MINDED = {flipper, held_right, breaker, filler};

// Jobs of the naive family count their players from PLAYER_COUNT on.
bool in_family(int player) {
    return player >= PLAYER_COUNT;
}

Outcome play_job(const std::vector<StageSource>& stages, const Job& job,
                 const std::function<void(int)>& each_frame = {}) {
    int family = job.player - PLAYER_COUNT;
    Random rng =
        seeded(stages[job.stage_index].number,
               in_family(job.player) ? FAMILY_SEED_BASE + family : job.player, job.attempt);
    InputDriver driver;
    switch (job.player) {
    case RandomClicker: driver = random_clicker(rng); break;
    case Flipper: driver = flipper(rng); break;
    case HeldRight: driver = held_right(); break;
    case Breaker: driver = breaker(); break;
    case Filler: driver = filler(); break;
    default: driver = family_player(family, rng, SINGLE_MINDED); break;
    }
    game = snapshots[job.stage_index].game;
    headless = snapshots[job.stage_index].platform;
    return play_from_here(driver, CLOCK_FRAMES, each_frame);
}

// Runs the jobs in `workers` processes (the game is one record per process),
// each taking every workers-th job; the results come back through shared memory.
bool run_jobs(const std::vector<StageSource>& stages, const std::vector<Job>& jobs, int workers,
              std::vector<JobResult>& results) {
    size_t bytes = std::max<size_t>(1, jobs.size() * sizeof(JobResult));
    void* shared = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return false;
    auto* out = static_cast<JobResult*>(shared);
    std::fflush(stdout);
    std::vector<pid_t> children;
    for (int w = 0; w < workers; w++) {
        pid_t pid = fork();
        if (pid < 0) break;
        if (pid == 0) {
            for (size_t j = static_cast<size_t>(w); j < jobs.size(); j += workers) {
                Outcome o = play_job(stages, jobs[j]);
                out[j] = {static_cast<int8_t>(o.what), static_cast<int8_t>(clean_clear(o)), 1,
                          o.frame + 1};
            }
            _exit(0);
        }
        children.push_back(pid);
    }
    bool ok = static_cast<int>(children.size()) == workers;
    for (pid_t pid : children) {
        int status = 0;
        ok = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
    }
    results.assign(out, out + jobs.size());
    munmap(shared, bytes);
    for (const JobResult& r : results) ok = ok && r.done;
    return ok;
}

// The search in every run keeps to rounds below the published count (a
// shorter clear is what breaks the rule) and to a few of them; --search
// goes up to the published count, so that the clears of that length are
// found and checked too, with more room.
constexpr int QUICK_ROUNDS = 4;
constexpr long QUICK_STATES = 200000;
constexpr long QUICK_FRAMES = 2000000;
constexpr long FULL_STATES = 3000000;
constexpr long FULL_FRAMES = 2000000000;
constexpr long FULL_WAYS_FRAMES =
    60000000; // the round of the published count only looks for other ways

const char* const ROW_FORMAT = "%5s %7s %-18s %-16s %7s %6s %7s %6s  %s\n";

struct Window {
    int earliest = 0, latest = 0; // shifts that still clear, around the written frame
    int frames() const { return latest - earliest + 1; }
};

// What taking a needed kind away does. It decides the solution when the
// solution then fails (the kind is used), when fewer of its inputs then
// clear (the kind is what asks for those inputs: a hazard, a guard), or when
// the solution then clears only with one input timed to under MIN_WINDOW
// frames (the kind is what spares the player that precision: a no-flip zone).
struct Ablation {
    int code = 0;
    enum Verdict { Fails, Easier, Precise, Kept } verdict = Kept;
    std::vector<int> dropped; // Easier: the inputs it clears without; Precise: the timed input
    bool decides() const { return verdict != Kept; }
};

// What the search for the fewest actions found, and what its clears show.
struct SearchReport {
    bool ran = false;
    int bound = 0; // the last round asked for
    SearchResult result;
    int unreplayed = 0;                // found clears the frame loop does not repeat
    std::vector<std::string> left_out; // needed kinds some found clear does without
    bool without_lesson = false;       // a teaching stage's found clear without its lesson
};

struct StageReport {
    std::vector<std::string> broken; // the rules it breaks
    std::string board_difference;
    Outcome solved, idle;
    bool snapshot_agrees = true;
    int shifts_tolerated = 0;
    std::vector<Window> windows;
    std::vector<int> unneeded; // inputs the solution passes without
    std::vector<Ablation> ablations;
    std::vector<std::string> needs_off_board;
    int random_clean = 0, random_attempts = 0;
    int random_ends[Outcome::NoStart + 1] = {};
    int player_clears[PLAYER_COUNT] = {};
    int player_attempts[PLAYER_COUNT] = {};
    int family_clears[FAMILY_COUNT] = {};
    int family_attempts[FAMILY_COUNT] = {};
    SearchReport search;
};

bool overlaps_other_left(const std::vector<StageInput>& inputs, size_t i) {
    const StageInput& a = inputs[i];
    if (a.kind == StageInput::Right) return false;
    for (size_t j = 0; j < inputs.size(); j++) {
        const StageInput& b = inputs[j];
        if (j == i || b.kind == StageInput::Right) continue;
        if (a.frame < b.frame + b.hold && b.frame < a.frame + a.hold) return true;
    }
    return false;
}

// The frames over which input i alone may move and the solution still passes.
// `passes` judges a play of the moved inputs from `start`.
Window window_from(const Snapshot& start, const std::vector<StageInput>& inputs, size_t i,
                   bool (*passes)(const Outcome&)) {
    std::vector<StageInput> moved = inputs;
    auto passes_at = [&](int shift) {
        moved[i].frame = inputs[i].frame + shift;
        if (moved[i].frame < 0 || overlaps_other_left(moved, i)) return false;
        return passes(play_from(start, solution_driver(moved), MAX_FRAMES));
    };
    Window w;
    if (!passes_at(0)) return Window{0, -1};
    while (w.earliest > -WINDOW_SCAN && passes_at(w.earliest - 1)) w.earliest--;
    while (w.latest < WINDOW_SCAN && passes_at(w.latest + 1)) w.latest++;
    return w;
}

Window action_window(size_t index, const StageSource& s, size_t i) {
    return window_from(snapshots[index], s.solution, i, solution_passes);
}

// The start of the stage with the kind replaced: the stage file is written
// that way for the entry and then put back.
Snapshot start_without(const StageSource& s, const NeededKind& need) {
    std::string path = stage_file_path("date/stages", s.number);
    std::ofstream(path, std::ios::binary)
        << stage_file_text(without_kind(s, need.code, need.neutral).cells);
    enter_stage(s.number);
    Snapshot start{game, headless};
    std::ofstream(path, std::ios::binary) << stage_file_text(s.cells);
    return start;
}

bool clears_within_clock(const Outcome& o) {
    return clean_clear(o) && o.frame < CLOCK_FRAMES;
}

// Input sets to leave out when looking for an easier way: all of them, each
// one, each pair.
std::vector<std::vector<int>> inputs_to_drop(int count) {
    std::vector<std::vector<int>> sets;
    std::vector<int> all;
    for (int i = 0; i < count; i++) all.push_back(i);
    sets.push_back(all);
    for (int i = 0; i < count; i++) sets.push_back({i});
    for (int i = 0; i < count; i++)
        for (int j = i + 1; j < count; j++) sets.push_back({i, j});
    return sets;
}

Ablation try_without(const StageSource& s, const NeededKind& need) {
    Ablation a;
    a.code = need.code;
    Snapshot start = start_without(s, need);
    if (!clears_within_clock(play_from(start, solution_driver(s.solution), MAX_FRAMES))) {
        a.verdict = Ablation::Fails;
        return a;
    }
    for (const std::vector<int>& drop : inputs_to_drop(static_cast<int>(s.solution.size()))) {
        std::vector<StageInput> fewer;
        for (int i = 0; i < static_cast<int>(s.solution.size()); i++)
            if (std::find(drop.begin(), drop.end(), i) == drop.end())
                fewer.push_back(s.solution[i]);
        if (clears_within_clock(play_from(start, solution_driver(fewer), MAX_FRAMES))) {
            a.verdict = Ablation::Easier;
            a.dropped = drop;
            return a;
        }
    }
    for (size_t i = 0; i < s.solution.size(); i++)
        if (window_from(start, s.solution, i, clears_within_clock).frames() < MIN_WINDOW) {
            a.verdict = Ablation::Precise;
            a.dropped = {static_cast<int>(i)};
            return a;
        }
    return a;
}

void check_alone(size_t index, const StageSource& s, StageReport& r) {
    r.board_difference = loaded_board_difference(s);
    r.solved = play_stage(s.number, s.solution);
    r.idle = play_stage(s.number, {});
    Outcome again = play_snapshot(index, solution_driver(s.solution), MAX_FRAMES);
    r.snapshot_agrees = again.what == r.solved.what && again.frame == r.solved.frame;
    for (int shift : SMALL_SHIFTS)
        r.shifts_tolerated +=
            solution_passes(play_snapshot(index, solution_driver(s.solution, shift), MAX_FRAMES));
    for (size_t i = 0; i < s.solution.size(); i++) {
        r.windows.push_back(action_window(index, s, i));
        std::vector<StageInput> fewer = s.solution;
        fewer.erase(fewer.begin() + static_cast<long>(i));
        if (solution_passes(play_snapshot(index, solution_driver(fewer), MAX_FRAMES)))
            r.unneeded.push_back(static_cast<int>(i));
    }
    std::vector<int> on_board = kinds_used(s);
    for (const NeededKind& need : s.needs) {
        if (std::find(on_board.begin(), on_board.end(), need.code) == on_board.end())
            r.needs_off_board.push_back(legend_by_code(need.code)->name);
        r.ablations.push_back(try_without(s, need));
    }
}

// The fewest actions that clear the stage, searched up to `bound`; every
// clear found is replayed through the frame loop and must depend on each
// kind the stage says it needs.
void check_search(size_t index, const StageSource& s, int bound, const SearchResult& result,
                  SearchReport& sr) {
    sr.ran = true;
    sr.bound = bound;
    sr.result = result;
    int taught = lesson_taught(s.number);
    for (const std::vector<StageInput>& found : sr.result.solutions) {
        if (!clean_clear(play_snapshot(index, solution_driver(found), MAX_FRAMES))) {
            sr.unreplayed++;
            continue;
        }
        if (taught && !(solution_lessons(s, found) & taught)) sr.without_lesson = true;
        StageSource other = s;
        other.solution = found;
        for (const NeededKind& need : s.needs) {
            std::string name = legend_by_code(need.code)->name;
            if (try_without(other, need).decides() ||
                std::find(sr.left_out.begin(), sr.left_out.end(), name) != sr.left_out.end())
                continue;
            sr.left_out.push_back(name);
        }
    }
}

// "4" when the search proves it, "≥5 (to 4)" when every round up to 4 found nothing.
// The fewest actions proven: exact when a clear with them was found and
// every round below ran in full, or when the rounds below the published
// count all ran in full (the published solution is then the clear).
bool least_is_exact(const StageSource& s, const StageReport& r) {
    const SearchResult& res = r.search.result;
    return res.exact() ||
           (res.proven_least() == static_cast<int>(s.solution.size()) && solution_passes(r.solved));
}

// "4" when exact, "≥5" when every round up to 4 found nothing.
std::string least_text(const StageSource& s, const StageReport& r) {
    if (!r.search.ran) return "-";
    if (least_is_exact(s, r)) return std::to_string(r.search.result.proven_least());
    return "≥" + std::to_string(r.search.result.proven_least());
}

std::string search_text(const StageSource& s, const StageReport& r) {
    const SearchReport& sr = r.search;
    const SearchResult& res = sr.result;
    char text[256];
    std::snprintf(text, sizeof text, "fewest actions %s%d (published %zu; rounds to %d in full%s)",
                  least_is_exact(s, r) ? "" : ">= ", res.proven_least(), s.solution.size(),
                  res.complete, res.cut_short ? ", then cut short" : "");
    std::string out = text;
    if (res.fewest >= 0) out += "; " + std::to_string(res.ways) + " way(s) of clearing with it";
    std::snprintf(text, sizeof text, "; %ld states, %ld frames, %.1f s", res.states, res.frames,
                  res.seconds);
    out += text;
    if (!res.solutions.empty())
        out += "\n        shortest found: " + solution_text(res.solutions.front());
    return out;
}

void add_broken(StageReport& r, const std::string& rule) {
    r.broken.push_back(rule);
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
    return text;
}

void judge_search(const StageSource& s, StageReport& r) {
    const SearchReport& sr = r.search;
    if (!sr.ran) return;
    const SearchResult& res = sr.result;
    if (res.fewest >= 0 && res.fewest < static_cast<int>(s.solution.size()))
        add_broken(r, "the search clears it with " + std::to_string(res.fewest) +
                          " actions: " + solution_text(res.solutions.front(), " | "));
    if (sr.unreplayed > 0)
        add_broken(r, std::to_string(sr.unreplayed) + " clear(s) of the search do not replay");
    for (const std::string& name : sr.left_out)
        add_broken(r, "a clear the search found does without " + name);
    if (sr.without_lesson) add_broken(r, "a clear the search found does without its lesson");
}

void judge(const StageSource& s, StageReport& r) {
    if (!r.board_difference.empty()) add_broken(r, "board differs: " + r.board_difference);
    if (!r.snapshot_agrees) add_broken(r, "a replayed start differs from a fresh one");
    if (!solution_passes(r.solved))
        add_broken(r, std::string("solution ") + describe(r.solved.what) + " (time left " +
                          std::to_string(r.solved.time_left) + ")");
    if (r.idle.what == Outcome::Cleared) add_broken(r, "clears with no input");
    if (r.shifts_tolerated != static_cast<int>(SMALL_SHIFTS.size()))
        add_broken(r, "fails with all inputs moved by 3 frames");
    for (size_t i = 0; i < r.windows.size(); i++)
        if (r.windows[i].frames() < MIN_WINDOW)
            add_broken(r, "input " + std::to_string(i) + " has a window of " +
                              std::to_string(std::max(0, r.windows[i].frames())) + " frames");
    for (int i : r.unneeded) add_broken(r, "input " + std::to_string(i) + " is not needed");
    if (s.needs.empty()) add_broken(r, "no needs line");
    for (const std::string& name : r.needs_off_board) add_broken(r, name + " is not on the board");
    for (const Ablation& ab : r.ablations)
        if (!ab.decides())
            add_broken(r, std::string(legend_by_code(ab.code)->name) + " decides nothing");
    if (s.number >= FIRST_TWIST_STAGE && static_cast<int>(s.solution.size()) < TWIST_MIN_ACTIONS)
        add_broken(r, "fewer than " + std::to_string(TWIST_MIN_ACTIONS) + " actions");
    if (s.number >= FIRST_PUZZLE_STAGE) {
        if (r.random_clean >= MAX_RANDOM_CLEAN * r.random_attempts)
            add_broken(r, "random clicking clears " + std::to_string(r.random_clean) + " of " +
                              std::to_string(r.random_attempts));
        for (int p = Flipper; p < PLAYER_COUNT; p++)
            if (r.player_clears[p] > 0)
                add_broken(r, std::string("the ") + PLAYER_NAMES[p] + " clears it");
    }
    judge_search(s, r);
    // A teaching stage may fall to a player whose clicks carry its lesson.
    for (int p = 0; p < FAMILY_COUNT; p++) {
        bool taught = family_lessons(p) & lesson_taught(s.number);
        if (r.family_clears[p] > 0 && !taught)
            add_broken(r, std::string("the naive ") + FAMILY_NAMES[p] + " clears it " +
                              std::to_string(r.family_clears[p]) + " of " +
                              std::to_string(r.family_attempts[p]));
    }
}

std::string windows_text(const StageReport& r) {
    std::string text;
    for (const Window& w : r.windows) {
        if (!text.empty()) text += " ";
        int frames = std::max(0, w.frames());
        text += std::to_string(frames);
        if (w.earliest == -WINDOW_SCAN || w.latest == WINDOW_SCAN) text += "+";
    }
    return text.empty() ? "-" : text;
}

std::string ablation_text(const StageReport& r) {
    std::string text;
    for (const Ablation& ab : r.ablations) {
        text += std::string(text.empty() ? "" : " ") + legend_by_code(ab.code)->name;
        if (ab.verdict == Ablation::Fails) text += ":fails";
        if (ab.verdict == Ablation::Kept) text += ":DECIDES-NOTHING";
        if (ab.verdict == Ablation::Precise)
            text += ":precise(" + std::to_string(ab.dropped[0]) + ")";
        if (ab.verdict != Ablation::Easier) continue;
        text += ":easier(";
        for (size_t i = 0; i < ab.dropped.size(); i++) {
            text += i ? "," : "-";
            text += std::to_string(ab.dropped[i]);
        }
        text += ")";
    }
    return text.empty() ? "none named" : text;
}

std::string player_text(const StageReport& r, int p) {
    if (r.player_attempts[p] == 1) return r.player_clears[p] ? "clears" : "no";
    return std::to_string(r.player_clears[p]) + "/" + std::to_string(r.player_attempts[p]);
}

// Which kinds decide a solution in some probed stage: only meaningful when
// all twenty are probed. Wall, Start, Goal, Empty frame every stage; Jewel is
// a bonus and MoveTarget is made by the game.
std::string kinds_that_never_decide(const std::vector<StageReport>& reports) {
    std::string missing;
    for (const LegendEntry& e : stage_legend()) {
        if (e.code == Empty || e.code == Wall || e.code == Start || e.code == Goal ||
            e.code == Jewel || e.code == MoveTarget)
            continue;
        bool decides = false;
        for (const StageReport& r : reports)
            for (const Ablation& ab : r.ablations)
                decides = decides || (ab.code == e.code && ab.decides());
        if (!decides) missing += std::string(" ") + e.name;
    }
    return missing;
}

std::string random_text(const StageReport& r) {
    double rate = 100.0 * r.random_clean / std::max(1, r.random_attempts);
    char text[40];
    std::snprintf(text, sizeof text, "%d/%d (%.2f%%)", r.random_clean, r.random_attempts, rate);
    return text;
}

// The search's proven minimum as the verdict gives it: "6", ">= 7" when the
// bound was reached without a clear, "-" when no search ran.
std::string min_actions_text(const StageSource& s, const StageReport& r) {
    if (!r.search.ran) return "-";
    std::string least = std::to_string(r.search.result.proven_least());
    return least_is_exact(s, r) ? least : ">= " + least;
}

// Every player that clears the stage at least once, the probe's own and the
// naive family's, by the names --watch takes.
std::string naive_clearing(const StageReport& r) {
    std::vector<std::string> names;
    for (int p = Flipper; p < PLAYER_COUNT; p++)
        if (r.player_clears[p] > 0) names.push_back(PLAYER_NAMES[p]);
    for (int p = 0; p < FAMILY_COUNT; p++)
        if (r.family_clears[p] > 0) names.push_back(FAMILY_NAMES[p]);
    return names.empty() ? "none" : joined(names, " ");
}

bool every_need_decides(const StageSource& s, const StageReport& r) {
    bool all = !s.needs.empty() && r.needs_off_board.empty();
    for (const Ablation& ab : r.ablations) all = all && ab.decides();
    return all;
}

// The block the editor's depth meter reads: a `key: value` line each, in
// this order, closed by `end`.
void print_verdict(const StageSource& s, const StageReport& r) {
    const std::vector<std::string>& breaks = r.broken;
    const SearchResult& res = r.search.result;
    std::printf("verdict: %s\nactions: %zu\nmin_actions: %s\nshortest: %s\nwindows: %s\n"
                "random: %s\nnaive: %s\nneeds: %s\nbreaks: %s\nend\n",
                breaks.empty() ? "pass" : "fail", s.solution.size(), min_actions_text(s, r).c_str(),
                res.solutions.empty() ? "-" : solution_text(res.solutions.front(), " | ").c_str(),
                windows_text(r).c_str(), random_text(r).c_str(), naive_clearing(r).c_str(),
                every_need_decides(s, r) ? "ok" : ablation_text(r).c_str(),
                breaks.empty() ? "none" : joined(breaks, " ; ").c_str());
}

int flipper_attempts(int random_attempts) {
    return std::max(1, random_attempts / FLIPPER_SHARE);
}

struct Args {
    std::vector<int> numbers;
    int attempts = RANDOM_ATTEMPTS;
    int jobs = DEFAULT_JOBS;
    std::string sources = "tools/stages/src";
    std::string files = "date/stages";
    bool markdown = false;
    int watch_player = -1, watch_attempt = 0, every = 1;
    bool list_clears = false;
    bool full_search = false; // rounds up to the published count, with room to spare
    int search_bound = -1;    // the last round, when asked for
    long search_states = -1;  // states a step may hold, when asked for
    long search_frames = -1;  // frames a stage's search may play, when asked for
    int grid = -1;            // frames between action starts, when asked for
    bool verdict = false;     // each stage's verdict block for the editor, after the rest
    bool search_only = false; // only the search, each round told on stderr (for designing)
};

SearchSettings search_settings(const StageSource& s, const Args& a) {
    SearchSettings settings;
    int published = static_cast<int>(s.solution.size());
    settings.most_actions = a.full_search ? published : std::min(published - 1, QUICK_ROUNDS);
    settings.most_states = a.full_search ? FULL_STATES : QUICK_STATES;
    settings.most_frames = a.full_search ? FULL_FRAMES : QUICK_FRAMES;
    if (a.search_bound >= 0) settings.most_actions = a.search_bound;
    if (a.search_states > 0) settings.most_states = a.search_states;
    if (a.search_frames > 0) settings.most_frames = a.search_frames;
    if (a.grid > 0) settings.grid = a.grid;
    // Only the round of the published count is capped: it looks for other
    // ways, the rounds below it prove.
    settings.last_round_frames = settings.most_actions < published ? settings.most_frames
                                 : a.full_search                   ? FULL_WAYS_FRAMES
                                                                   : QUICK_FRAMES;
    settings.tell_rounds = a.search_only;
    return settings;
}

int player_by_name(const char* name) {
    for (int p = 0; p < PLAYER_COUNT; p++)
        if (std::string(name) == PLAYER_NAMES[p]) return p;
    for (int p = 0; p < FAMILY_COUNT; p++)
        if (std::string(name) == FAMILY_NAMES[p]) return PLAYER_COUNT + p;
    return -1;
}

const char* player_name(int player) {
    return in_family(player) ? FAMILY_NAMES[player - PLAYER_COUNT] : PLAYER_NAMES[player];
}

// The naive family's clears on one line: "none", or "walker 3/100, empty 1/100".
std::string family_text(const StageReport& r) {
    std::string text;
    for (int p = 0; p < FAMILY_COUNT; p++) {
        if (r.family_clears[p] == 0) continue;
        text += (text.empty() ? "" : ", ") + std::string(FAMILY_NAMES[p]) + " " +
                std::to_string(r.family_clears[p]) + "/" + std::to_string(r.family_attempts[p]);
    }
    return text.empty() ? "none" : text;
}

bool parse_args(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--attempts" && v)
            a.attempts = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--jobs" && v)
            a.jobs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--sources" && v)
            a.sources = argv[++i];
        else if (arg == "--files" && v)
            a.files = argv[++i];
        else if (arg == "--markdown")
            a.markdown = true;
        else if (arg == "--search-only")
            a.search_only = true;
        else if (arg == "--verdict")
            a.verdict = true;
        else if (arg == "--search")
            a.full_search = true;
        else if (arg == "--search-bound" && v)
            a.search_bound = std::max(0, std::atoi(argv[++i]));
        else if (arg == "--search-states" && v)
            a.search_states = std::max(1L, std::atol(argv[++i]));
        else if (arg == "--search-frames" && v)
            a.search_frames = std::max(1L, std::atol(argv[++i]));
        else if (arg == "--grid" && v)
            a.grid = std::max(1, std::atoi(argv[++i]));
        else if ((arg == "--watch" || arg == "--clears") && i + 2 < argc) {
            a.numbers.push_back(std::atoi(argv[++i]));
            a.watch_player = player_by_name(argv[++i]);
            a.list_clears = arg == "--clears";
            if (a.watch_player < 0) return false;
            if (!a.list_clears && i + 1 < argc && argv[i + 1][0] != '-')
                a.watch_attempt = std::atoi(argv[++i]);
        } else if (arg == "--every" && v)
            a.every = std::max(1, std::atoi(argv[++i]));
        else if (std::atoi(arg.c_str()) >= 1 && std::atoi(arg.c_str()) <= 20)
            a.numbers.push_back(std::atoi(arg.c_str()));
        else {
            std::fprintf(stderr, "usage: probe_stages [N ...] [--attempts A] [--jobs J] "
                                 "[--sources DIR] [--files DIR] [--markdown] [--verdict]\n"
                                 "                    [--search] [--search-bound N] "
                                 "[--search-states S]\n"
                                 "                    [--search-frames F] [--grid G] "
                                 "[--search-only]\n"
                                 "       probe_stages --watch N PLAYER [ATTEMPT] [--every K]\n"
                                 "       probe_stages --clears N PLAYER [--attempts A]\n");
            return false;
        }
    }
    if (a.numbers.empty())
        for (int n = 1; n <= 20; n++) a.numbers.push_back(n);
    return true;
}

// Each stage's search in one of `a.jobs` processes, stage by stage in turn;
// the results come back through files in the scratch folder.
bool run_searches(const std::vector<StageSource>& stages, const Args& a,
                  std::vector<SearchResult>& results) {
    auto file_of = [](size_t i) { return "search" + std::to_string(i) + ".txt"; };
    std::fflush(stdout);
    std::vector<pid_t> children;
    for (int w = 0; w < a.jobs; w++) {
        pid_t pid = fork();
        if (pid < 0) break;
        if (pid == 0) {
            for (size_t i = static_cast<size_t>(w); i < stages.size(); i += a.jobs) {
                SearchResult r =
                    search_fewest_actions(snapshots[i].game, search_settings(stages[i], a));
                std::ofstream(file_of(i)) << search_result_text(r);
            }
            _exit(0);
        }
        children.push_back(pid);
    }
    bool ok = static_cast<int>(children.size()) == a.jobs;
    for (pid_t pid : children) {
        int status = 0;
        ok = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
    }
    results.assign(stages.size(), SearchResult{});
    for (size_t i = 0; i < stages.size() && ok; i++) {
        std::ifstream in(file_of(i));
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ok = read_search_result(text, results[i]);
    }
    return ok;
}

// For designers: the search alone, and what its clears show.
int search_only(const std::vector<StageSource>& stages, const Args& a) {
    std::vector<SearchResult> searched;
    if (!run_searches(stages, a, searched)) return 1;
    int shorter = 0;
    for (size_t i = 0; i < stages.size(); i++) {
        StageReport r;
        r.solved = play_stage(stages[i].number, stages[i].solution);
        check_search(i, stages[i], search_settings(stages[i], a).most_actions, searched[i],
                     r.search);
        judge_search(stages[i], r);
        std::printf("stage %2d search: %s\n", stages[i].number, search_text(stages[i], r).c_str());
        for (size_t k = 1; k < searched[i].solutions.size(); k++)
            std::printf("        also found: %s\n",
                        solution_text(searched[i].solutions[k]).c_str());
        if (!r.broken.empty()) std::printf("      FINDS: %s\n", joined(r.broken, "; ").c_str());
        shorter += !r.broken.empty();
    }
    return shorter ? 1 : 0;
}

// For designers: how one player's attempt goes, or which attempts clear.
int watch(const std::vector<StageSource>& stages, const Args& a) {
    if (a.list_clears) {
        int attempts = a.watch_player == RandomClicker ? a.attempts
                       : a.watch_player == Flipper     ? flipper_attempts(a.attempts)
                       : in_family(a.watch_player)     ? FAMILY_ATTEMPTS
                                                       : 1;
        int clears = 0;
        for (int k = 0; k < attempts; k++) {
            Outcome o = play_job(stages, {0, a.watch_player, k});
            if (!clean_clear(o)) continue;
            clears++;
            std::printf("attempt %d clears at frame %d\n", k, o.frame);
        }
        std::printf("%d of %d attempts clear\n", clears, attempts);
        return 0;
    }
    Outcome o = play_job(stages, {0, a.watch_player, a.watch_attempt}, [&a](int f) {
        if (f % a.every == 0) print_trace_line(f);
    });
    std::printf("stage %d, %s attempt %d: %s at frame %d, time left %d\n", stages[0].number,
                player_name(a.watch_player), a.watch_attempt, describe(o.what), o.frame,
                o.time_left);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Args a;
    if (!parse_args(argc, argv, a)) return 2;
    std::vector<StageSource> stages;
    if (!read_stage_sources(a.sources, a.files, a.numbers, stages)) return 1;
    std::string scratch = enter_scratch_folder(a.files);
    if (scratch.empty()) return 1;
    auto started = std::chrono::steady_clock::now();

    for (const StageSource& s : stages) {
        if (!enter_stage(s.number)) {
            std::printf("stage %2d did not start\n", s.number);
            leave_scratch_folder(scratch);
            return 1;
        }
        snapshots.push_back({game, headless});
    }
    if (a.watch_player >= 0) {
        int status = watch(stages, a);
        leave_scratch_folder(scratch);
        return status;
    }
    if (a.search_only) {
        int status = search_only(stages, a);
        leave_scratch_folder(scratch);
        return status;
    }
    std::vector<StageReport> reports(stages.size());
    for (size_t i = 0; i < stages.size(); i++) check_alone(i, stages[i], reports[i]);
    std::vector<SearchResult> searched;
    if (!run_searches(stages, a, searched)) {
        std::printf("a search process failed\n");
        leave_scratch_folder(scratch);
        return 1;
    }
    for (size_t i = 0; i < stages.size(); i++)
        check_search(i, stages[i], search_settings(stages[i], a).most_actions, searched[i],
                     reports[i].search);
    // What a stage hands on to the next is played with only when they follow each other.
    bool consecutive = true;
    for (size_t i = 1; i < stages.size(); i++)
        consecutive = consecutive && stages[i].number == stages[i - 1].number + 1;
    bool chain_ok = !consecutive || play_chain(stages, !a.markdown) == 0;

    std::vector<Job> jobs;
    for (int i = 0; i < static_cast<int>(stages.size()); i++) {
        for (int k = 0; k < a.attempts; k++) jobs.push_back({i, RandomClicker, k});
        for (int k = 0; k < flipper_attempts(a.attempts); k++) jobs.push_back({i, Flipper, k});
        for (int p = HeldRight; p < PLAYER_COUNT; p++) jobs.push_back({i, p, 0});
        for (int p = 0; p < FAMILY_COUNT; p++)
            for (int k = 0; k < FAMILY_ATTEMPTS; k++) jobs.push_back({i, PLAYER_COUNT + p, k});
    }
    std::vector<JobResult> results;
    if (!run_jobs(stages, jobs, a.jobs, results)) {
        std::printf("a worker process failed\n");
        leave_scratch_folder(scratch);
        return 1;
    }
    for (size_t j = 0; j < jobs.size(); j++) {
        StageReport& r = reports[jobs[j].stage_index];
        int p = jobs[j].player;
        if (in_family(p)) {
            r.family_attempts[p - PLAYER_COUNT]++;
            r.family_clears[p - PLAYER_COUNT] += results[j].clean;
            continue;
        }
        r.player_attempts[p]++;
        r.player_clears[p] += results[j].clean;
        if (p == RandomClicker) {
            r.random_attempts++;
            r.random_clean += results[j].clean;
            r.random_ends[results[j].what]++;
        }
    }
    long frames = play_frames_run();
    for (const JobResult& r : results) frames += r.frames;
    int failures = 0;
    for (size_t i = 0; i < stages.size(); i++) {
        judge(stages[i], reports[i]);
        failures += !reports[i].broken.empty();
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    if (a.markdown)
        std::printf("| stage | actions | min actions (search) | windows (frames) | random clean | "
                    "flips | held right | breaker | filler | naive players that clear | "
                    "without a needed kind | rules |\n"
                    "|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    else
        std::printf(ROW_FORMAT, "stage", "actions", "windows", "random clean", "flips", "held",
                    "breaker", "filler", "without a needed kind");
    for (size_t i = 0; i < stages.size(); i++) {
        const StageSource& s = stages[i];
        const StageReport& r = reports[i];
        std::string random = random_text(r);
        if (a.markdown) {
            std::printf("| %d | %zu | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n",
                        s.number, s.solution.size(), least_text(s, r).c_str(),
                        windows_text(r).c_str(), random.c_str(), player_text(r, Flipper).c_str(),
                        player_text(r, HeldRight).c_str(), player_text(r, Breaker).c_str(),
                        player_text(r, Filler).c_str(), family_text(r).c_str(),
                        ablation_text(r).c_str(),
                        r.broken.empty() ? "all kept" : joined(r.broken, "; ").c_str());
            continue;
        }
        std::printf(ROW_FORMAT, std::to_string(s.number).c_str(),
                    std::to_string(s.solution.size()).c_str(), windows_text(r).c_str(),
                    random.c_str(), player_text(r, Flipper).c_str(),
                    player_text(r, HeldRight).c_str(), player_text(r, Breaker).c_str(),
                    player_text(r, Filler).c_str(), ablation_text(r).c_str());
        std::printf("      random attempts ended: %d cleared clean, %d fell, %d hit an enemy, %d "
                    "spiked, %d ran out of clock\n",
                    r.random_clean, r.random_ends[Outcome::Fell], r.random_ends[Outcome::Hit],
                    r.random_ends[Outcome::Spiked], r.random_ends[Outcome::Timeout]);
        if (r.search.ran) std::printf("      search: %s\n", search_text(s, r).c_str());
        std::printf("      naive family clearing: %s\n", family_text(r).c_str());
        std::printf("      %s\n", r.broken.empty() ? "keeps every rule"
                                                   : ("BREAKS: " + joined(r.broken, "; ")).c_str());
    }
    if (!chain_ok) failures++;
    std::string missing = stages.size() == 20 ? kinds_that_never_decide(reports) : "";
    failures += !missing.empty();
    if (a.markdown) {
        std::string deciding = stages.size() != 20
                                   ? ""
                                   : "; kinds that decide no solution:" +
                                         (missing.empty() ? std::string(" none") : missing);
        std::printf("\n%s%s. %ld play frames in %.0f s with %d worker(s).\n",
                    !consecutive ? "Not played as one game"
                    : chain_ok   ? "All of them clear one after another in one game"
                                 : "They do NOT clear one after another in one game",
                    deciding.c_str(), frames, seconds, a.jobs);
    } else {
        if (stages.size() == 20)
            std::printf("kinds that decide no solution:%s\n",
                        missing.empty() ? " none" : missing.c_str());
        std::printf(
            "%ld play frames in %.1f s with %d worker(s); %zu stage(s), %d breaking a rule%s\n",
            frames, seconds, a.jobs, stages.size(), failures,
            chain_ok ? "" : " (the chain of solutions fails)");
    }
    if (a.verdict)
        for (size_t i = 0; i < stages.size(); i++) print_verdict(stages[i], reports[i]);
    leave_scratch_folder(scratch);
    return failures ? 1 : 0;
}
