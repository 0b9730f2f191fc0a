// `make bench`: measures the frame costs of the game against the SDL floor,
// the start-up and the headless frame loop, and prints one table.
//
// Run from the repository root (the data folder is date/). The play-screen
// figures go through the real SDL layer with its software renderer under the
// dummy video driver, unpaced; start-up and the headless loop run as child
// programs (brickwalk_traced, brickwalk_headless) next to this one.
//
// --worst-frame prints only the whole worst-case frame ("worst_frame_us
// MEDIAN MIN COUNT RENDERER"), for brickwalk_realbench to run it in a real
// window with each renderer.
#include "bench_tools.h"
#include "draw_list.h"
#include "sdl_floor.h"
#include "worst_case.h"

#include "content/content.h"
#include "core/game_state.h"
#include "platform/platform.h"
#include "platform/platform_tools.h"
#include "play/play.h"
#include "render/render.h"
#include "screens/screens.h"
#include "shell/shell.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Per-frame samples in microseconds, by figure.
std::map<std::string, std::vector<double>> samples;

// What is built: a figure is printed only when its subject is real.
struct Readiness {
    bool platform = false;  // the SDL layer starts
    bool particles = false; // spawn_burst fills slots
    bool play_step = false; // the step moves the actors
    bool drawing = false;   // draw_play_screen issues draws
    bool stage_one = false; // reset_new_game sets up stage 1 from its file
    std::string why_not;    // first thing missing
} ready;

WorstCase worst;
GameState stage_one_start;
std::vector<DrawOp> stage_one_ops; // a frame of stage 1 as it plays
SDL_Renderer* renderer = nullptr;

double micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

void restore(const GameState& snapshot) {
    std::memcpy(&game, &snapshot, sizeof game);
}

void flush() {
    platform_draw_now();
    SDL_RenderFlush(renderer);
}

// 1. The play step at the worst-case load.
void bench_play_step(benchmark::State& state) {
    auto& out = samples["play_step"];
    for (auto _ : state) {
        restore(worst.snapshot);
        auto t0 = Clock::now();
        play_step();
        auto t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        out.push_back(micros(t1 - t0));
    }
}

// 2. The game's drawing of the worst-case frame through the SDL layer, and
// the same draws straight to SDL, in pairs: the two take turns frame by frame
// (first one, then the other, swapping each time), so that a busy moment of
// the machine falls on both alike; the ratio is taken pair by pair.
double time_game_draw() {
    restore(worst.snapshot);
    auto t0 = Clock::now();
    platform_clear();
    draw_play_screen();
    flush();
    return micros(Clock::now() - t0);
}

double time_floor_draw() {
    auto t0 = Clock::now();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    floor_draw(capture.ops);
    flush();
    return micros(Clock::now() - t0);
}

void bench_draw_against_floor(benchmark::State& state) {
    auto& draws = samples["draw"];
    auto& floors = samples["floor"];
    auto& ratios = samples["ratio"];
    bool game_first = true;
    for (auto _ : state) {
        double game_us, floor_us;
        if (game_first) {
            game_us = time_game_draw();
            floor_us = time_floor_draw();
        } else {
            floor_us = time_floor_draw();
            game_us = time_game_draw();
        }
        game_first = !game_first;
        draws.push_back(game_us);
        floors.push_back(floor_us);
        ratios.push_back(game_us / floor_us);
        state.SetIterationTime((game_us + floor_us) / 1e6);
    }
}

// One pass of the frame loop after the frame's state is in place.
void whole_frame() {
    run_frame();
    platform_present();
    platform_clear();
    platform_process_messages();
}

// 3. A whole frame of the worst case: step, drawing, present, clear.
void bench_worst_frame(benchmark::State& state) {
    auto& out = samples["worst_frame"];
    for (auto _ : state) {
        restore(worst.snapshot);
        auto t0 = Clock::now();
        whole_frame();
        auto t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        out.push_back(micros(t1 - t0));
    }
}

// 3b. Frames of stage 1 as it plays from its start, the walking player and
// all; restarted from the start every 600 frames or when play stops.
void bench_stage_one_frame(benchmark::State& state) {
    auto& out = samples["stage1_frame"];
    int played = 0;
    restore(stage_one_start);
    for (auto _ : state) {
        if (played == 600 || game.phase != Play) {
            restore(stage_one_start);
            played = 0;
        }
        auto t0 = Clock::now();
        whole_frame();
        auto t1 = Clock::now();
        played++;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        out.push_back(micros(t1 - t0));
    }
}

// Swallows Google Benchmark's own report: the table below says it all.
class QuietReporter : public benchmark::BenchmarkReporter {
  public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred)
                std::fprintf(stderr, "%s: %s\n", run.benchmark_name().c_str(),
                             run.error_message.c_str());
    }
};

// Checks each subject before any figure is taken of it.
void check_readiness() {
    ready.platform = true;
    build_worst_case(&worst);
    ready.particles = worst.particles_alive == PARTICLE_COUNT;
    if (!ready.particles) ready.why_not = "spawn_burst fills no particle slot";

    restore(worst.snapshot);
    float player_x = game.player.x;
    float enemy_x = game.enemies[1].x;
    play_step();
    ready.play_step = game.player.x != player_x && game.enemies[1].x != enemy_x;
    if (!ready.play_step && ready.why_not.empty()) ready.why_not = "play_step moves no actor";

    restore(worst.snapshot);
    platform_clear();
    draw_play_screen();
    capture.ops = frame_ops();
    flush();
    size_t drawn = 0;
    for (const DrawOp& op : capture.ops) drawn += op.kind != DrawKind::Blend;
    // Background, 400 cells, 1000 particles, 200 enemies, the player, the panel.
    ready.drawing = drawn >= 1600;
    if (!ready.drawing && ready.why_not.empty())
        ready.why_not = "draw_play_screen draws too little";

    game_state_init();
    load_assets();
    reset_new_game();
    game.phase = Play;
    int cells = 0;
    for (int c = 0; c < BOARD_SIZE; c++)
        for (int r = 0; r < BOARD_SIZE; r++) cells += board_cell(c, r)->kind != Empty;
    ready.stage_one = game.stage == 1 && cells > 0 && game.player.image > 0;
    std::memcpy(&stage_one_start, &game, sizeof game);
    if (ready.stage_one && ready.play_step && ready.drawing) {
        // One frame of stage 1 a second into play, for the split by part.
        for (int f = 0; f < 60 && game.phase == Play; f++) whole_frame();
        play_step();
        draw_play_screen();
        stage_one_ops = frame_ops();
        platform_present();
        platform_clear();
    }
}

// 4. From process start to the first presented frame, as brickwalk_traced
// stamps it.
std::vector<double> measure_startup(const std::string& dir, int runs) {
    std::vector<double> out;
    for (int i = 0; i < runs; i++) {
        int fd = -1;
        int64_t t0 = monotonic_ns();
        pid_t pid = spawn_with_pipe({dir + "/brickwalk_traced", {"--first"}, {}, ""}, &fd);
        if (pid < 0) break;
        TraceReport report = parse_trace(read_all(fd));
        close(fd);
        if (!exited_cleanly(pid) || report.presents.empty()) break;
        out.push_back((report.presents[0] - t0) / 1e3);
    }
    return out;
}

int files_in(const char* folder) {
    DIR* dir = opendir(folder);
    if (!dir) return 0;
    int n = 0;
    while (dirent* entry = readdir(dir)) n += entry->d_name[0] != '.';
    closedir(dir);
    return n;
}

// 5. The headless loop: the child prints "us_per_frame <value>" lines, one per
// run, or "not-ready <reason>".
std::vector<double> measure_headless(const std::string& dir, std::string* note) {
    std::vector<double> out;
    int fd = -1;
    pid_t pid = spawn_with_pipe({dir + "/brickwalk_headless", {}, {}, ""}, &fd);
    if (pid < 0) {
        *note = "brickwalk_headless did not start";
        return out;
    }
    std::string text = read_all(fd);
    close(fd);
    exited_cleanly(pid);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        double v = 0;
        if (std::sscanf(line.c_str(), "us_per_frame %lf", &v) == 1)
            out.push_back(v);
        else if (line.rfind("not-ready ", 0) == 0)
            *note = line.substr(10);
        else if (line.rfind("note ", 0) == 0)
            *note = line.substr(5);
    }
    return out;
}

void print_row(const char* what, const std::string& median, const std::string& min,
               const char* target) {
    std::printf("| %-48s | %12s | %12s | %-24s |\n", what, median.c_str(), min.c_str(), target);
}

std::string format(const char* fmt, double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, fmt, v);
    return buffer;
}

void print_time_row(const char* what, const char* key, const char* target, bool built,
                    const std::string& missing) {
    Stats s = stats_of(samples[key]);
    if (!built || s.count == 0) {
        print_row(what, "not built", "-", target);
        if (!missing.empty()) std::printf("|   (%s)\n", missing.c_str());
        return;
    }
    print_row(what, format("%.1f us", s.median), format("%.1f us", s.min), target);
}

// Where the drawing time goes, by what is drawn: each part of the captured
// frame replayed alone through the SDL layer and through the floor, less the
// clear and flush that every run pays. The parts take turns, so a busy moment
// of the machine spreads over all of them. SDL ships without symbols here, so
// this split stands in for a profile of the inside of SDL.
void print_breakdown(const char* title, const std::vector<DrawOp>& list, int32_t player_image,
                     bool with_floor) {
    auto parts = split_by_part(list, player_image);
    std::vector<DrawOp> plain(1);
    plain[0].kind = DrawKind::Blend;
    plain[0].strength = 255;
    auto once = [](auto&& issue) {
        auto t0 = Clock::now();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        issue();
        flush();
        return micros(Clock::now() - t0);
    };
    std::vector<double> base;
    std::map<std::string, std::vector<double>> layer, floor;
    for (int i = 0; i < 301; i++) {
        base.push_back(once([] {}));
        for (auto& [name, ops] : parts) {
            layer[name].push_back(once([&] {
                replay_through_layer(ops);
                replay_through_layer(plain);
            }));
            if (with_floor) floor[name].push_back(once([&] { floor_draw(ops); }));
        }
    }
    double b = stats_of(base).median;
    std::printf("\n%s by part, medians; the clear and flush every run pays (%.1f us) taken "
                "off:\n",
                title, b);
    std::printf("| %-14s | %6s | %12s | %12s |\n", "part", "draws", "SDL layer",
                with_floor ? "floor" : "");
    double layer_sum = 0, floor_sum = 0;
    for (auto& [name, ops] : parts) {
        double l = stats_of(layer[name]).median - b;
        double f = with_floor ? stats_of(floor[name]).median - b : 0;
        layer_sum += l;
        floor_sum += f;
        std::printf("| %-14s | %6zu | %9.1f us | %12s |\n", name.c_str(), ops.size(), l,
                    with_floor ? format("%9.1f us", f).c_str() : "");
    }
    std::printf("| %-14s | %6zu | %9.1f us | %12s |\n", "sum", list.size(), layer_sum,
                with_floor ? format("%9.1f us", floor_sum).c_str() : "");
}

// --worst-frame: the whole worst-case frame alone, a second to settle and
// then a fixed count of frames, one line.
int print_worst_frame_only(const SDL_RendererInfo& info) {
    if (!(ready.particles && ready.play_step && ready.drawing)) {
        std::printf("not-ready %s\n", ready.why_not.c_str());
        return 1;
    }
    const int settle_frames = 60, measured_frames = 600;
    std::vector<double> frames;
    for (int i = 0; i < settle_frames + measured_frames; i++) {
        restore(worst.snapshot);
        auto t0 = Clock::now();
        whole_frame();
        if (i >= settle_frames) frames.push_back(micros(Clock::now() - t0));
    }
    Stats s = stats_of(frames);
    std::printf("worst_frame_us %.1f %.1f %zu %s\n", s.median, s.min, s.count,
                info.name ? info.name : "?");
    platform_end();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    platform_answer_gl_probe(); // ends here in the GL probe's run
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string dir = program_dir(argv[0]);

    // Google Benchmark flags pass through; by default the draw and floor runs
    // are interleaved so that both see the same machine.
    std::vector<char*> args;
    bool breakdown = false, worst_frame_only = false;
    for (int i = 0; i < argc; i++) {
        if (std::strcmp(argv[i], "--breakdown") == 0)
            breakdown = true;
        else if (std::strcmp(argv[i], "--worst-frame") == 0)
            worst_frame_only = true;
        else
            args.push_back(argv[i]);
    }
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.push_back(interleave.data());
    int arg_count = static_cast<int>(args.size());
    benchmark::Initialize(&arg_count, args.data());

    std::string load_at_start = load_average();
    game_state_init();
    if (platform_start() == -1) {
        std::fprintf(stderr, "the SDL layer did not start\n");
        return 1;
    }
    platform_set_paced(0);
    // The benches draw one state over and over; in play every frame differs
    // and is drawn, so each of theirs is drawn too.
    platform_keep_unchanged_frames(0);
    load_assets();
    renderer = SDL_GetRenderer(SDL_GetWindowFromID(platform_window_id()));
    SDL_RendererInfo info{};
    if (renderer) SDL_GetRendererInfo(renderer, &info);
    check_readiness();
    if (worst_frame_only) return print_worst_frame_only(info);
    bool floor_ready = ready.drawing && renderer &&
                       floor_open(renderer, SDL_GetWindowFromID(platform_window_id()), capture);

    const int repetitions = 9;
    if (ready.particles && ready.play_step)
        benchmark::RegisterBenchmark("play_step", bench_play_step)
            ->UseManualTime()
            ->Repetitions(repetitions)
            ->MinTime(0.1);
    if (ready.particles && ready.drawing && floor_ready) {
        benchmark::RegisterBenchmark("draw_against_floor", bench_draw_against_floor)
            ->UseManualTime()
            ->Repetitions(repetitions)
            ->MinTime(0.4);
    }
    if (ready.particles && ready.play_step && ready.drawing)
        benchmark::RegisterBenchmark("worst_frame", bench_worst_frame)
            ->UseManualTime()
            ->Repetitions(repetitions)
            ->MinTime(0.2);
    if (ready.stage_one && ready.play_step && ready.drawing)
        benchmark::RegisterBenchmark("stage1_frame", bench_stage_one_frame)
            ->UseManualTime()
            ->Repetitions(repetitions)
            ->MinTime(0.2);
    QuietReporter quiet;
    if (ready.particles && (ready.play_step || ready.drawing))
        benchmark::RunSpecifiedBenchmarks(&quiet);
    if (breakdown && floor_ready)
        print_breakdown("worst-case frame", capture.ops, worst.snapshot.player.image, true);
    if (breakdown && !stage_one_ops.empty())
        print_breakdown("stage 1 frame", stage_one_ops, stage_one_start.player.image, false);
    floor_close();
    platform_end();

    std::vector<double> startup;
    int data_files = files_in("date");
    if (data_files > 0) startup = measure_startup(dir, 21);
    std::string headless_note;
    std::vector<double> headless = measure_headless(dir, &headless_note);

    std::printf("\nBrickwalk frame costs: SDL %s renderer, video driver %s, 600x400, unpaced\n",
                info.name ? info.name : "?",
                SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "dummy");
    std::printf("worst case: %d enemies walking, %d particles, reversed player, switch cells "
                "converging, %zu draw calls\n\n",
                worst.enemies_walking, worst.particles_alive, capture.ops.size());
    print_row("figure", "median", "min", "target");
    std::printf("|%s|%s|%s|%s|\n", std::string(50, '-').c_str(), std::string(14, '-').c_str(),
                std::string(14, '-').c_str(), std::string(26, '-').c_str());
    print_time_row("1. play_step, worst case", "play_step", "(no target; part of 3)",
                   ready.particles && ready.play_step, ready.why_not);
    print_time_row("2. draw_play_screen, worst case (SDL layer)", "draw", "<= 1.2 x floor",
                   ready.drawing && floor_ready, ready.why_not);
    print_time_row("   SDL floor: same draws straight to SDL", "floor", "as low as SDL allows",
                   ready.drawing && floor_ready, "");
    Stats draw = stats_of(samples["draw"]), floor = stats_of(samples["floor"]);
    Stats ratio = stats_of(samples["ratio"]);
    if (draw.count && floor.count)
        print_row("   ratio draw / floor (pair by pair; of mins)", format("%.2f x", ratio.median),
                  format("%.2f x", draw.min / floor.min), "<= 1.20 x");
    print_time_row("3. whole frame, worst case (step+draw+present)", "worst_frame",
                   "< 4000 us median", ready.play_step && ready.drawing, ready.why_not);
    print_time_row("   whole frame, stage 1 as it plays", "stage1_frame", "< 1000 us median",
                   ready.stage_one && ready.play_step && ready.drawing,
                   ready.stage_one ? ready.why_not : "stage 1 is not set up by reset_new_game");
    Stats s = stats_of(startup);
    if (data_files == 0 || s.count == 0)
        print_row("4. start-up to first presented frame", "not built", "-", "< 300 ms");
    else
        print_row("4. start-up to first presented frame", format("%.1f ms", s.median / 1000),
                  format("%.1f ms", s.min / 1000), "< 300 ms");
    Stats h = stats_of(headless);
    if (h.count == 0) {
        print_row("5. frame loop on the headless platform", "not built", "-", "> 20000 frames/s");
        if (!headless_note.empty()) std::printf("|   (%s)\n", headless_note.c_str());
    } else {
        // The slowest run in the min column: frames a second, not microseconds.
        print_row("5. frame loop on the headless platform", format("%.0f fr/s", 1e6 / h.median),
                  format("%.0f fr/s", 1e6 / h.max), "> 20000 frames/s");
    }
    std::printf("\nmedian and min over every measured frame (runs: play_step %zu, draw %zu, floor "
                "%zu, worst frame %zu, stage 1 %zu; start-up %zu; headless %zu runs)\n",
                samples["play_step"].size(), samples["draw"].size(), samples["floor"].size(),
                samples["worst_frame"].size(), samples["stage1_frame"].size(), startup.size(),
                headless.size());
    if (!headless_note.empty() && h.count) std::printf("headless: %s\n", headless_note.c_str());
    std::printf("data folder: %d entries in date/; load average %s at the start, %s at the end "
                "(%ld cores)\n",
                data_files, load_at_start.c_str(), load_average().c_str(),
                sysconf(_SC_NPROCESSORS_ONLN));
    return 0;
}
