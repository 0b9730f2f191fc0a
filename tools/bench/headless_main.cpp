// The frame loop with the headless platform in place of SDL and nothing
// observing it: how fast the game itself runs frames, which bounds how fast
// solutions can be replayed or searched. Holds Z, so the title starts a game
// and every ready screen starts play at once; prints one "us_per_frame" line
// per run.
#include "platform/headless/headless.h"

#include "core/game_state.h"
#include "shell/shell.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>

using Clock = std::chrono::steady_clock;

static const int frames_per_run = 20000;
static const int runs = 9;

struct RunResult {
    double micros_per_frame = 0;
    int play_frames = 0;
    std::set<int> stages;
    bool player_moved = false;
};

// Images drawn while a run counts them.
static size_t draws = 0;

static void count_draw(const HeadlessCall& call) {
    draws += call.op == HeadlessOp::DrawImage || call.op == HeadlessOp::DrawRotated;
}

static RunResult run_once(bool record) {
    RunResult result;
    headless_reset();
    headless.observe = record ? count_draw : nullptr;
    headless.pad = PAD_CONFIRM;
    Clock::time_point start, end;
    float first_x = 0;
    bool have_x = false;
    headless.on_messages = [&](int frames) {
        if (frames == 0) start = Clock::now();
        if (game.phase == Play) {
            result.play_frames++;
            result.stages.insert(game.stage);
            if (!have_x)
                first_x = game.player.x, have_x = true;
            else if (game.player.x != first_x)
                result.player_moved = true;
        }
        if (frames >= (record ? 200 : frames_per_run)) {
            end = Clock::now();
            headless.window_closed = true;
        }
    };
    game_main();
    int frames = record ? 200 : frames_per_run;
    result.micros_per_frame =
        std::chrono::duration<double, std::micro>(end - start).count() / frames;
    return result;
}

int main() {
    // Stage 1 is read from the repository's data folder.
    headless.files_on_disk = true;
    FILE* out = fdopen(3, "w");
    if (!out) out = stdout;
    // A short counted run first: no figure for a game that draws nothing or
    // whose player never moves.
    RunResult probe = run_once(true);
    if (probe.play_frames == 0) {
        std::fprintf(out, "not-ready no frame reached play\n");
        return 0;
    }
    if (!probe.player_moved || draws < size_t(probe.play_frames) * 2) {
        std::fprintf(out, "not-ready play_step or draw_play_screen not built\n");
        return 0;
    }
    std::set<int> stages;
    int play_frames = 0;
    for (int i = 0; i < runs; i++) {
        RunResult r = run_once(false);
        std::fprintf(out, "us_per_frame %.4f\n", r.micros_per_frame);
        stages.insert(r.stages.begin(), r.stages.end());
        play_frames += r.play_frames;
    }
    std::fprintf(out,
                 "note %d frames a run; %.0f%% of frames in play; stages played:", frames_per_run,
                 100.0 * play_frames / (double(runs) * frames_per_run));
    for (int s : stages) std::fprintf(out, " %d", s);
    std::fprintf(out, "\n");
    return 0;
}
