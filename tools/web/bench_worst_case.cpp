// The bench build of the page (make web-bench): the page's game with one
// more export that swaps the page's loop for the heaviest play frame the
// game can meet (tools/bench/worst_case.h), restored before every frame as
// the desktop bench does, each frame's work timed as the page's loop times
// its own. The page players load never has this.
#include "worst_case.h"

#include "core/game_state.h"
#include "platform/platform_web.h"
#include "shell/shell.h"

#include <emscripten.h>

#include <cstring>

namespace {

WorstCase worst;
const int timed_frames = 4096;
float frame_times[timed_frames];
long frames_timed = 0;

// Step, drawing, present, clear and the messages, as the desktop bench's
// whole frame; never held (the bench looks at the frame, not the page).
void worst_frame() {
    std::memcpy(&game, &worst.snapshot, sizeof game);
    double start = emscripten_get_now();
    frame_step();
    platform_poll_messages();
    frame_times[frames_timed++ % timed_frames] = float(emscripten_get_now() - start);
}

} // namespace

// From then on every animation frame is the worst case; the number of
// particles alive in it (1000 when the pool is full).
extern "C" EMSCRIPTEN_KEEPALIVE int web_bench_worst_case() {
    build_worst_case(&worst);
    frames_timed = 0;
    emscripten_cancel_main_loop();
    emscripten_set_main_loop(worst_frame, 0, 0);
    return worst.particles_alive;
}

// The worst-case frame times kept so far (at most the last 4096), in ms.
extern "C" EMSCRIPTEN_KEEPALIVE int web_bench_frame_time_count() {
    return int(frames_timed < timed_frames ? frames_timed : timed_frames);
}
extern "C" EMSCRIPTEN_KEEPALIVE const float* web_bench_frame_times() {
    return frame_times;
}
