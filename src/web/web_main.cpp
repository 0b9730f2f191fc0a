// The game's entry in a browser. The page owns the loop: its animation
// frames drive the game's own frame step, at 60 frames a second whatever
// rate the display runs at, and the saves are read from the browser's
// storage before the first frame.
#include "platform/platform.h"
#include "platform/platform_tools.h"
#include "platform/platform_web.h"
#include "core/game_state.h"
#include "shell/shell.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

namespace {

const double frame_ms = 1000.0 / 60;
// A display faster than 60 Hz calls more often than a frame is due; a
// quarter frame early still counts as due, so that a 60 Hz display's jitter
// never skips a frame.
const double early_ms = frame_ms / 4;
// A browser that drops an animation frame (a busy machine) gets the missed
// frame run in the next one, as the desktop's frame timer catches up, up to
// a sixth of a second behind; further behind, the schedule starts afresh
// instead of showing a burst of hurried frames. Never more than two frames a
// call: where the GPU is what is slow (measured with a software WebGL), each
// extra frame's present slows the animation frames further.
const double behind_ms = 1000.0 / 6;
const int most_frames_a_call = 2;

double next_due = 0;
int last_state = 0; // of the last poll: 0 running, 1 held, -1 closed
long frames_run = 0;

// How long each frame's work took, for the bench: the last few thousand.
const int timed_frames = 4096;
float frame_times[timed_frames];
long frames_timed = 0;

// The messages are looked at before every frame, as in the desktop loop.
bool messages_allow_a_frame(double now) {
    last_state = platform_poll_messages();
    if (last_state < 0) {
        emscripten_cancel_main_loop();
        game_end();
    }
    if (last_state > 0) next_due = now;
    return last_state == 0;
}

void tick() {
    double start = emscripten_get_now();
    if (!messages_allow_a_frame(start)) return;
    if (start - next_due > behind_ms) next_due = start;
    for (int ran = 0; ran < most_frames_a_call && start >= next_due - early_ms; ran++) {
        double frame_start = emscripten_get_now();
        if (ran > 0 && !messages_allow_a_frame(frame_start)) return;
        frame_step();
        frames_run++;
        next_due += frame_ms;
        frame_times[frames_timed++ % timed_frames] = float(emscripten_get_now() - frame_start);
        // clang-format off
        if (frames_run == 1) EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
        // clang-format on
    }
}

// Start-up times for the page's bench (window.brickwalkTimes).
void mark(const char* name) {
    // clang-format off
    EM_ASM({ if (window.brickwalkTimes) window.brickwalkTimes[UTF8ToString($0)] = performance.now(); }, name);
    // clang-format on
}

void begin() {
    mark("savesRead");
    int started = game_start();
    mark("gameStarted");
    if (started != 0) {
        // clang-format off
        EM_ASM({ if (Module.onStartFailed) Module.onStartFailed(); });
        // clang-format on
        return;
    }
    next_due = emscripten_get_now();
    emscripten_set_main_loop(tick, 0, 0);
}

} // namespace

// The page: the canvas lost (1) or regained (0) focus, or the tab was
// hidden. Handled at once, since a hidden tab gets no animation frames.
extern "C" EMSCRIPTEN_KEEPALIVE void web_set_in_background(int on) {
    platform_web_set_in_background(on);
    last_state = platform_poll_messages();
}

// A line for the page's tests: where the game stands.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_probe() {
    static char line[256];
    std::snprintf(line, sizeof line,
                  "phase=%d stage=%d lives=%d score=%d hi=%d continue=%d held=%d frames=%ld "
                  "syncing=%d ceiling=%d charge=%d audio=%d music=%d",
                  int(game.phase), game.stage, game.lives, game.score, game.hi_score,
                  game.continue_stage, last_state, frames_run, platform_web_saves_syncing(),
                  int(game.player.ceiling), game.player.flip_charge, platform_audio_open(),
                  platform_music_playing());
    return line;
}

// The kind of a board cell, -1 off the board.
extern "C" EMSCRIPTEN_KEEPALIVE int web_cell_kind(int col, int row) {
    return cell_kind(board_cell(col, row));
}

// The frame times kept so far (at most the last 4096), in milliseconds.
extern "C" EMSCRIPTEN_KEEPALIVE int web_frame_time_count() {
    return int(frames_timed < timed_frames ? frames_timed : timed_frames);
}
extern "C" EMSCRIPTEN_KEEPALIVE const float* web_frame_times() {
    return frame_times;
}

int main() {
    // Keys go to the game only while the canvas has the focus, so the
    // page's buttons and the rest of the browser keep theirs.
    setenv("SDL_EMSCRIPTEN_KEYBOARD_ELEMENT", "#canvas", 1);
    // The page's one sound driver, named: the desktop's rule for a machine
    // without a sound card (no /dev/snd, as in every page) would leave it out.
    setenv("SDL_AUDIODRIVER", "emscripten", 1);
    // The animation frames pace the game; present never sleeps.
    platform_set_paced(0);
    mark("mainStarted");
    platform_web_open_saves(begin);
    return 0;
}
