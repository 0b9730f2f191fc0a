// Plays every stage through the real frame loop with the headless platform:
// from the title's confirm, through the ready screen, into play, with
// the stage's solution fed in as mouse input frame by frame. A stage passes
// when its solution reaches the clear screen without losing a life and with
// enough of the clock left for a real time bonus, and when doing nothing at
// all does not clear it. The same solution shifted by a few frames is played
// too and reported, to show how much timing slack a player has.
//
//   verify_stages [--stages A-B] [--sources DIR] [--files DIR] [--markdown] [--chain]
//   verify_stages --trace N [--no-input] [--shift S] [--every K]
//   verify_stages --search N INPUT FROM TO      try input INPUT (0-based) at every frame
#include "stage_play.h"
#include "stage_source_file.h"

#include "content/content.h"
#include "core/game_state.h"
#include "play/play.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The markdown table in verify compares its count with 4, the length of this list, and names these
// offsets in its text, so the three must change together.
static const std::vector<int> SHIFTS = {-10, -3, 3, 10};

// A trace_stage or search_stage of 0 means that mode is off. `every` is used as a divisor, so
// parsing keeps it at 1 or more.
struct Args {
    int first = FIRST_STAGE, last = LAST_STAGE;
    std::string sources = "tools/stages/src";
    std::string files = "date/stages";
    bool markdown = false, chain = false, no_input = false;
    int trace_stage = 0, every = 1, shift = 0;
    int search_stage = 0, search_input = 0, search_from = 0, search_to = 0;
};

static bool parse_args(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        // Consumes the following argument, or gives null at the end. An option lacking its value
        // then matches no branch and ends up as a bad argument.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--stages" && (v = next())) {
            // "3-7" fills both ends. "5" fills only the first, so sscanf returns 1 and the last is
            // set to match.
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
            // All four values are known to be present before the first is consumed, and they are
            // read in the order stage, input, from, to.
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

static int trace(const StageSource& s, const Args& a) {
    std::vector<StageInput> none;
    // The stage must be entered first, because play_from_here continues from the current state.
    if (!enter_stage(s.number)) return 1;
    Outcome o = play_from_here(solution_driver(a.no_input ? none : s.solution, a.shift), MAX_FRAMES,
                               [&a](int f) {
                                   // With --every 5 this prints the frames divisible by 5.
                                   if (f % a.every == 0) print_trace_line(f);
                               });
    std::printf("stage %d: %s at frame %d, time left %d, lives %d\n", s.number, describe(o.what),
                o.frame, o.time_left, o.lives);
    // A trace is for looking at, so the exit status is 0 whatever the outcome was.
    return 0;
}

// Takes the stage by value because the loop overwrites the frame of the chosen input; the other
// inputs stay where they are. Each frame tried costs a full play of the stage.
static int search(StageSource s, const Args& a) {
    if (a.search_input < 0 || a.search_input >= static_cast<int>(s.solution.size())) {
        std::printf("stage %d has no input %d\n", s.number, a.search_input);
        return 1;
    }
    // INT_MIN marks that no run of passing frames is open.
    int run_start = INT_MIN;
    // Goes one frame beyond the range, where nothing is played and ok stays false, so that a run
    // reaching the end is still closed and printed. For 30 to 40 with passes from 33 on, frame 41
    // prints "from frame 33 to 40".
    for (int f = a.search_from; f <= a.search_to + 1; f++) {
        bool ok = false;
        if (f <= a.search_to) {
            s.solution[a.search_input].frame = f;
            ok = solution_passes(play_stage(s.number, s.solution, 0));
        }
        if (ok && run_start == INT_MIN) run_start = f;
        if (!ok && run_start != INT_MIN) {
            std::printf("input %d clears from frame %d to %d\n", a.search_input, run_start, f - 1);
            run_start = INT_MIN;
        }
    }
    return 0;
}

static int verify(const std::vector<StageSource>& stages, bool markdown) {
    int failures = 0;
    auto started = std::chrono::steady_clock::now();
    if (markdown)
        std::printf("| stage | name | idea taught | kinds used | actions | frames | time left "
                    "| timing slack |\n|---|---|---|---|---|---|---|---|\n");
    for (const StageSource& s : stages) {
        std::string board_difference = loaded_board_difference(s);
        Outcome solved = play_stage(s.number, s.solution, 0);
        // An empty input list plays the stage with nobody touching the mouse; a clear here means
        // it needs no solving and fails it.
        Outcome idle = play_stage(s.number, {}, 0);
        int tolerated = 0;
        std::string shifts = shift_report(s, SHIFTS, tolerated);
        // The shifted plays are left out of the verdict: they are reported, but a solution that
        // works on exact frames only can still pass.
        bool pass =
            board_difference.empty() && solution_passes(solved) && idle.what != Outcome::Cleared;
        if (!board_difference.empty())
            std::printf("stage %2d: the loaded board is not the source's: %s\n", s.number,
                        board_difference.c_str());
        failures += !pass;
        if (markdown) {
            // Frames count from 0, so a clear at frame 299 is listed as 300 frames. The temporary
            // strings behind c_str live until the printf call has finished.
            std::printf("| %d | %s | %s | %s | %zu | %d | %d | %s |\n", s.number, s.name.c_str(),
                        s.idea.c_str(), kinds_text(s).c_str(), s.solution.size(), solved.frame + 1,
                        solved.time_left,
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
    // Leaves before the summary so that the output holds just the table and any board differences.
    if (markdown) return failures ? 1 : 0;
    std::string unused;
    // Lists the legend kinds that appear on none of the boards just verified, so a narrow --stages
    // range makes this list longer. It does not affect the exit status.
    for (const LegendEntry& e : stage_legend()) {
        bool used = false;
        for (const StageSource& s : stages)
            for (int code : kinds_used(s)) used = used || code == e.code;
        if (!used) unused += std::string(" ") + e.name;
    }
    std::printf("cell kinds on no board of these stages:%s\n",
                unused.empty() ? " none" : unused.c_str());
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%ld play frames in %.2f s (%.0f frames a second)\n", play_frames_run(), seconds,
                play_frames_run() / seconds);
    std::printf("%zu stage(s), %d failure(s); a pass needs a clear with no life lost and at "
                "least %d of %d clock units left (%d frames a unit), and no clear without "
                "input\n",
                stages.size(), failures, MIN_TIME_LEFT, STAGE_CLOCK, CLOCK_UNIT_FRAMES);
    return failures ? 1 : 0;
}

int main(int argc, char** argv) {
    Args a;
    if (!parse_args(argc, argv, a)) return 2;
    std::vector<int> numbers;
    // Tracing or searching narrows the range to that one stage. A number outside --stages leaves
    // the list empty, and reading then fails with a message.
    for (int n = a.first; n <= a.last; n++)
        if ((!a.trace_stage || n == a.trace_stage) && (!a.search_stage || n == a.search_stage))
            numbers.push_back(n);
    std::vector<StageSource> stages;
    if (!read_stage_sources(a.sources, a.files, numbers, stages)) return 1;
    std::string scratch = enter_scratch_folder(a.files);
    if (scratch.empty()) return 1;
    // When several modes are given, trace wins over search and search over chain. The calls to
    // front() rely on the read above having refused an empty list.
    int status = a.trace_stage    ? trace(stages.front(), a)
                 : a.search_stage ? search(stages.front(), a)
                 : a.chain        ? play_chain(stages)
                                  : verify(stages, a.markdown);
    // The status is kept in a variable so that the scratch folder is left in every mode before
    // returning. Exit code 2 is reserved for bad arguments.
    leave_scratch_folder(scratch);
    return status;
}
