// `make bench`, second table: the game as a player runs it, in a real X
// window (its own Xvfb when DISPLAY is not set), with the renderer the game
// picks and sound on SDL's dummy device, which plays at the real rate.
//
//   brickwalk_realbench [--quick]     run from the repository root
//
// The game runs in a temporary copy of date/, so no save of the checkout is
// touched. Input goes in through xdotool as the end-to-end test sends it; the
// window is seen through the X server: its MapNotify and its pixels.
// --quick shortens every timed span (a smoke run, not figures to keep).
#include "bench_tools.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {

const int picture_width = 600, picture_height = 400;
const int startup_runs = 10;

// The targets the rows are held to.
const double startup_target_ms = 250;      // exec -> first present, either renderer path, median
const double title_ratio_target = 1.15;    // the game's CPU at the title over the minimal loop's
const double worst_frame_target_us = 4000; // a whole worst-case frame, median

struct Spans {
    double settle_s = 2, cpu_s = 10, intervals_s = 60;
} span;

std::string dir;    // where the bench programs are
std::string folder; // temporary working folder holding date/
Display* x = nullptr;
pid_t xvfb = -1;

void sleep_s(double seconds) {
    timespec t{static_cast<time_t>(seconds), static_cast<long>((seconds - long(seconds)) * 1e9)};
    while (nanosleep(&t, &t) == -1 && errno == EINTR) {}
}

// --- child programs ---

bool run(std::vector<std::string> command) {
    int fd = -1;
    Child child{command[0], {command.begin() + 1, command.end()}, {}, ""};
    pid_t pid = spawn_with_pipe(child, &fd);
    if (pid < 0) return false;
    close(fd);
    return exited_cleanly(pid);
}

// SIGTERM reaches SDL as a quit message: the game closes as from its window.
bool stop(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; i++) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status);
        sleep_s(0.05);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
}

// What `fd` gives until its writer closes it, or until `seconds` have passed.
std::string read_for(int fd, double seconds) {
    std::string out;
    int64_t deadline = monotonic_ns() + int64_t(seconds * 1e9);
    char buffer[4096];
    for (;;) {
        int64_t left = deadline - monotonic_ns();
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, int(left / 1000000) + 1) <= 0) continue;
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, size_t(n));
    }
    return out;
}

std::vector<std::string> game_env(const std::string& renderer = "") {
    std::vector<std::string> env{"SDL_AUDIODRIVER=dummy"};
    if (!renderer.empty()) env.push_back("SDL_RENDER_DRIVER=" + renderer);
    return env;
}

// --- the X side ---

// A failed request (a window gone meanwhile) is an answer, not a reason to end.
int ignore_error(Display*, XErrorEvent*) {
    return 0;
}

bool open_display() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        // Xvfb picks a free display and tells its number on fd 3. The screen
        // holds the game and the minimal loop side by side, and is too low
        // for the game to open at twice the size.
        int fd = -1;
        xvfb =
            spawn_with_pipe({"Xvfb",
                             {"-displayfd", "3", "-screen", "0", "1220x420x24", "-nolisten", "tcp"},
                             {},
                             ""},
                            &fd);
        if (xvfb < 0) return false;
        std::string number;
        char c;
        while (read(fd, &c, 1) == 1 && c != '\n') number += c;
        close(fd);
        if (number.empty()) return false;
        setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    x = XOpenDisplay(nullptr);
    if (!x) return false;
    XSetErrorHandler(ignore_error);
    XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
    return true;
}

// The game's visible 600 by 400 window, by the _NET_WM_PID SDL sets on it.
// SDL may replace the first window it maps (a GL renderer asks for another
// kind of window), so this is looked up where it is used.
Window window_of(pid_t pid) {
    Atom pid_atom = XInternAtom(x, "_NET_WM_PID", True);
    Window root_return, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (pid_atom == 0 ||
        !XQueryTree(x, DefaultRootWindow(x), &root_return, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; i++) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(x, children[i], &attributes) ||
            attributes.map_state != IsViewable || attributes.width != picture_width ||
            attributes.height != picture_height)
            continue;
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(x, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &items, &after, &data) == Success &&
            data && items == 1 && format == 32 && pid_t(*reinterpret_cast<long*>(data)) == pid)
            found = children[i];
        if (data) XFree(data);
    }
    if (children) XFree(children);
    return found;
}

// Waits until `pid` shows its window; 0 after `seconds`.
Window wait_for_window(pid_t pid, double seconds) {
    int64_t deadline = monotonic_ns() + int64_t(seconds * 1e9);
    while (monotonic_ns() < deadline) {
        if (Window w = window_of(pid)) return w;
        sleep_s(0.05);
    }
    return 0;
}

void drain_events() {
    while (XPending(x)) {
        XEvent event;
        XNextEvent(x, &event);
    }
}

// Waits for the next top-level window to be mapped: when (monotonic ns), or 0
// after `seconds`.
int64_t wait_for_map(double seconds) {
    int64_t deadline = monotonic_ns() + int64_t(seconds * 1e9);
    for (;;) {
        while (XPending(x)) {
            XEvent event;
            XNextEvent(x, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect) { return monotonic_ns(); }
        }
        int64_t left = deadline - monotonic_ns();
        if (left <= 0) return 0;
        pollfd p{ConnectionNumber(x), POLLIN, 0};
        poll(&p, 1, int(left / 1000000) + 1);
    }
}

struct Picture {
    std::vector<unsigned char> rgb;
};

bool grab(Window window, Picture* picture) {
    XImage* image = XGetImage(x, window, 0, 0, picture_width, picture_height, AllPlanes, ZPixmap);
    if (!image) return false;
    picture->rgb.resize(size_t(picture_width) * picture_height * 3);
    unsigned char* out = picture->rgb.data();
    for (int py = 0; py < picture_height; py++)
        for (int px = 0; px < picture_width; px++) {
            unsigned long pixel = XGetPixel(image, px, py);
            *out++ = static_cast<unsigned char>((pixel & image->red_mask) >> 16);
            *out++ = static_cast<unsigned char>((pixel & image->green_mask) >> 8);
            *out++ = static_cast<unsigned char>(pixel & image->blue_mask);
        }
    XDestroyImage(image);
    return true;
}

bool save_ppm(const Picture& picture, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", picture_width, picture_height);
    bool ok = std::fwrite(picture.rgb.data(), 1, picture.rgb.size(), f) == picture.rgb.size();
    return std::fclose(f) == 0 && ok;
}

int lit_pixels(const Picture& picture, int x0, int y0, int x1, int y1) {
    int lit = 0;
    for (int py = y0; py < y1; py++)
        for (int px = x0; px < x1; px++) {
            const unsigned char* p = &picture.rgb[(size_t(py) * picture_width + px) * 3];
            lit += p[0] > 16 || p[1] > 16 || p[2] > 16;
        }
    return lit;
}

// Without a window manager nothing gives a window the focus. xdotool's
// --sync waits for the focus to arrive; never forever.
void focus(Window window) {
    std::string id = std::to_string(window);
    if (!run({"timeout", "5", "xdotool", "windowfocus", "--sync", id}))
        run({"xdotool", "windowfocus", id});
}

void hold_key(Window window, const char* key, double seconds) {
    focus(window);
    run({"xdotool", "keydown", "--delay", "0", key});
    sleep_s(seconds);
    run({"xdotool", "keyup", "--delay", "0", key});
}

// From the title to stage 1 in play, as a player does: Z, then the status
// panel of the play screen shows. True once it shows.
bool start_stage_one(Window window) {
    for (int attempt = 0; attempt < 3; attempt++) {
        hold_key(window, "z", 0.2);
        for (int i = 0; i < 50; i++) {
            Picture shot;
            if (grab(window, &shot) && lit_pixels(shot, 400, 0, 600, 400) >= 2000) return true;
            sleep_s(0.1);
        }
    }
    return false;
}

// --- /proc ---

// CPU time of every thread of `pid`, from the scheduler's nanosecond
// counts (/proc/PID/task/*/schedstat) rather than clock ticks: a few per
// cent of a core over ten seconds is only some twenty ticks.
// With `only_named`, only the threads whose name begins so.
double cpu_seconds(pid_t pid, const char* only_named = nullptr) {
    std::string folder_name = "/proc/" + std::to_string(pid) + "/task";
    DIR* tasks = opendir(folder_name.c_str());
    if (!tasks) return 0;
    double total = 0;
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        std::string task = folder_name + "/" + entry->d_name;
        if (only_named) {
            char name[64] = "";
            FILE* comm = std::fopen((task + "/comm").c_str(), "r");
            bool named = comm && std::fgets(name, sizeof name, comm) &&
                         std::strncmp(name, only_named, std::strlen(only_named)) == 0;
            if (comm) std::fclose(comm);
            if (!named) continue;
        }
        FILE* f = std::fopen((task + "/schedstat").c_str(), "r");
        if (!f) continue;
        unsigned long long on_cpu_ns = 0;
        if (std::fscanf(f, "%llu", &on_cpu_ns) == 1) total += on_cpu_ns / 1e9;
        std::fclose(f);
    }
    closedir(tasks);
    return total;
}

double resident_mib(pid_t pid) {
    std::string path = "/proc/" + std::to_string(pid) + "/status";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return 0;
    char line[256];
    double kib = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmRSS: %lf kB", &kib) == 1) break;
    std::fclose(f);
    return kib / 1024;
}

// --- the rows ---

struct Row {
    std::string figure, measured, target, verdict, load;
};
std::vector<Row> rows;

std::string text(const char* fmt, double a, double b = 0, double c = 0) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, fmt, a, b, c);
    return buffer;
}

void add_row(std::string figure, std::string measured, std::string target = "",
             std::string verdict = "", std::string load = "") {
    rows.push_back({std::move(figure), std::move(measured), std::move(target), std::move(verdict),
                    std::move(load)});
}

struct LoadSpan {
    std::string start = load_average();
    std::string text() const { return start + " -> " + load_average(); }
};

// Exec to window mapped and to first present, and the split by phase.
std::string game_renderer = "?";
std::string game_renderer_name;

// `renderer`: SDL_RENDER_DRIVER for the game, empty for the game's own choice.
void measure_startup(const std::string& renderer) {
    LoadSpan load;
    std::vector<double> mapped, presented, cpu_used;
    // Per phase, wall and CPU milliseconds of each run.
    std::map<std::string, std::vector<double>> wall, cpu;
    std::vector<std::string> order;
    for (int i = 0; i < startup_runs; i++) {
        drain_events();
        int fd = -1;
        int64_t t0 = monotonic_ns();
        pid_t pid = spawn_with_pipe(
            {dir + "/brickwalk_traced", {"--first"}, game_env(renderer), folder}, &fd);
        if (pid < 0) break;
        int64_t map_time = wait_for_map(20);
        TraceReport report = parse_trace(read_all(fd));
        close(fd);
        if (!exited_cleanly(pid) || report.presents.empty() || map_time == 0) {
            std::fprintf(stderr, "start-up run %d failed\n", i + 1);
            continue;
        }
        mapped.push_back((map_time - t0) / 1e6);
        presented.push_back((report.presents[0] - t0) / 1e6);
        cpu_used.push_back(report.cpu_at_first_present / 1e6);
        if (renderer.empty()) {
            game_renderer_name = report.renderer;
            game_renderer = report.renderer +
                            (report.gl_renderer == "-" ? "" : " (" + report.gl_renderer + ")");
        }
        // Each phase: the sum of its calls in this run.
        std::map<std::string, std::pair<double, double>> run;
        auto add = [&](const std::string& name, double wall_ms, double cpu_ms) {
            if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
            run[name].first += wall_ms;
            run[name].second += cpu_ms;
        };
        add("exec_to_main", (report.main_entered - t0) / 1e6, 0);
        double traced_ms = 0;
        for (const TraceSpan& s : report.spans) {
            add(s.name, (s.end - s.start) / 1e6, s.cpu / 1e6);
            if (s.name.rfind("beside_", 0) != 0) traced_ms += (s.end - s.start) / 1e6;
        }
        add("untraced", (report.presents[0] - report.main_entered) / 1e6 - traced_ms, 0);
        for (auto& [name, ms] : run) {
            wall[name].push_back(ms.first);
            cpu[name].push_back(ms.second);
        }
    }
    Stats m = stats_of(mapped), p = stats_of(presented), c = stats_of(cpu_used);
    std::string path =
        renderer.empty() ? "the game's choice of renderer" : "SDL_RENDER_DRIVER=" + renderer;
    std::string runs = ", " + path + " (" + std::to_string(m.count) + " runs)";
    add_row("exec -> window mapped" + runs, text("median %.0f ms, min %.0f ms", m.median, m.min),
            "(none set)", "", load.text());
    add_row("exec -> first present" + runs, text("median %.0f ms, min %.0f ms", p.median, p.min),
            text("< %.0f ms median", startup_target_ms),
            p.count && p.median < startup_target_ms ? "met" : "NOT met", load.text());
    add_row("   CPU used by then, every thread",
            text("median %.0f ms, min %.0f ms", c.median, c.min), "(none set)");

    std::printf("\nStart-up with %s, exec to first present, by phase: medians of %zu runs; CPU "
                "is the time the phase's thread ran\n(a busy machine stretches wall time far more "
                "than CPU time; medians need not add up to the total's):\n",
                path.c_str(), p.count);
    static const std::map<std::string, std::string> meaning = {
        {"exec_to_main", "exec to main: loading the shared libraries"},
        {"sdl_init", "SDL_Init: X connection, input method, keyboard"},
        {"create_window", "SDL_CreateWindow"},
        {"create_renderer", "SDL_CreateRenderer (GL context when GL)"},
        {"image_init", "IMG_Init"},
        {"font", "font: TTF_Init, fontconfig lookup, open"},
        {"beside_font", "font lookup on its own thread, beside the above"},
        {"audio_device", "audio device open"},
        {"midi_init", "Mix_Init (MIDI)"},
        {"images", "image loads"},
        {"sounds", "sound loads"},
        {"first_frame", "first frame: title drawn, texts rasterised"},
        {"first_present", "first present"},
        {"untraced", "the rest (between traced calls)"},
    };
    std::printf("| %-48s | %9s | %9s |\n", "phase", "wall ms", "CPU ms");
    std::printf("|%s|%s|%s|\n", std::string(50, '-').c_str(), std::string(11, '-').c_str(),
                std::string(11, '-').c_str());
    for (const std::string& name : order) {
        auto found = meaning.find(name);
        bool has_cpu = name != "exec_to_main" && name != "untraced";
        std::printf("| %-48s | %9.1f | %9s |\n",
                    (found == meaning.end() ? name : found->second).c_str(),
                    stats_of(wall[name]).median,
                    has_cpu ? text("%.1f", stats_of(cpu[name]).median).c_str() : "-");
    }
}

// Side by side: the game and the minimal loop run at once, each in its own
// part of the screen, and both are measured over the same span, so a change
// of load on a shared machine reaches both alike.
const int left_x = 0, right_x = picture_width + 10;

void place(Window window, int left) {
    XMoveWindow(x, window, left, 0);
    XSync(x, False);
}

// SDL names the thread that feeds the sound device so.
const char* const sound_thread = "SDLAudio";

struct Pair {
    // Per span, % of one core.
    std::vector<double> game, game_sound, loop, ratio;
    std::string load;
};

// A few per cent of a core swing by a third from one span to the next on a
// virtual machine: the ratio is taken per span, over several spans.
const int cpu_spans = 5;

// The minimal loop showing `picture` beside the running game, both measured.
Pair side_by_side(pid_t game, Window game_window, const std::string& picture) {
    Pair out;
    drain_events();
    int fd = -1;
    pid_t loop = spawn_with_pipe(
        {dir + "/brickwalk_minimal_loop", {picture}, game_env(game_renderer_name), folder}, &fd);
    if (loop < 0) return out;
    close(fd);
    if (Window loop_window = wait_for_window(loop, 20)) {
        place(game_window, left_x);
        place(loop_window, right_x);
        // The game holds while another window has the focus.
        focus(game_window);
        sleep_s(span.settle_s);
        LoadSpan load;
        for (int i = 0; i < cpu_spans; i++) {
            double game_before = cpu_seconds(game), loop_before = cpu_seconds(loop);
            double sound_before = cpu_seconds(game, sound_thread);
            int64_t t0 = monotonic_ns();
            sleep_s(span.cpu_s);
            double elapsed = (monotonic_ns() - t0) / 1e9;
            double game_share = 100.0 * (cpu_seconds(game) - game_before) / elapsed;
            double loop_share = 100.0 * (cpu_seconds(loop) - loop_before) / elapsed;
            out.game.push_back(game_share);
            out.loop.push_back(loop_share);
            out.game_sound.push_back(100.0 * (cpu_seconds(game, sound_thread) - sound_before) /
                                     elapsed);
            if (loop_share > 0) out.ratio.push_back(game_share / loop_share);
        }
        out.load = load.text();
    }
    stop(loop);
    return out;
}

std::string median_and_range(const std::vector<double>& v, const char* unit) {
    Stats s = stats_of(v);
    return text("median %.2f", s.median) + unit + text(" (%.2f to %.2f)", s.min, s.max);
}

// `ratio_target` 0: the ratio has no target.
void add_pair(const std::string& figure, const Pair& pair, double ratio_target) {
    if (pair.ratio.empty()) {
        add_row(figure, "not measured (no loop window)");
        return;
    }
    add_row(figure + ": game", median_and_range(pair.game, " %"), "", "", pair.load);
    add_row("   of which the thread feeding the sound device",
            median_and_range(pair.game_sound, " %"));
    add_row("   minimal sleep-paced loop, same picture, same spans",
            median_and_range(pair.loop, " %"));
    double ratio = stats_of(pair.ratio).median;
    bool has_target = ratio_target > 0;
    add_row("   ratio game / loop, span by span", median_and_range(pair.ratio, " x"),
            has_target ? text("<= %.2f x", ratio_target) : "(none set)",
            !has_target             ? ""
            : ratio <= ratio_target ? "met"
                                    : "NOT met");
}

// The real game at the title, then in stage 1, each beside the minimal loop
// drawing the picture the game showed; memory after the play.
void measure_cpu() {
    std::string title_ppm = folder + "/title.ppm", play_ppm = folder + "/play.ppm";
    std::string cpu = text("CPU, %.0f spans of %.0f s, %% of one core", cpu_spans, span.cpu_s);
    drain_events();
    int fd = -1;
    pid_t game = spawn_with_pipe({dir + "/brickwalk", {}, game_env(), folder}, &fd);
    if (game < 0) return;
    close(fd);
    Window window = wait_for_window(game, 20);
    if (!window) {
        stop(game);
        add_row(cpu, "not measured (no game window)");
        return;
    }
    place(window, left_x);
    focus(window);
    sleep_s(span.settle_s);
    Picture shot;
    if (grab(window, &shot)) save_ppm(shot, title_ppm);
    add_pair(cpu + ", title", side_by_side(game, window, title_ppm), title_ratio_target);
    if (!start_stage_one(window)) {
        add_row(cpu + ", stage 1", "no play screen after Z");
        stop(game);
        return;
    }
    sleep_s(0.5);
    if (grab(window, &shot)) save_ppm(shot, play_ppm);
    add_pair(cpu + ", stage 1", side_by_side(game, window, play_ppm), 0);
    add_row(text("resident memory after %.0f s of stage 1",
                 span.settle_s + cpu_spans * span.cpu_s + 0.5),
            text("%.1f MiB", resident_mib(game)), "(none set)");
    stop(game);
}

// Present intervals of the traced game from the start of stage 1.
void measure_intervals() {
    drain_events();
    int fd = -1;
    pid_t pid = spawn_with_pipe({dir + "/brickwalk_traced", {}, game_env(), folder}, &fd);
    if (pid < 0) return;
    bool played = false;
    int64_t from = 0;
    LoadSpan load;
    if (Window window = wait_for_window(pid, 20)) {
        focus(window);
        sleep_s(1);
        played = start_stage_one(window);
        from = monotonic_ns();
        if (played) sleep_s(span.intervals_s);
    }
    // The game writes its report as it ends, more than a pipe holds: read it
    // while it ends, or the game waits on the pipe until it is killed.
    kill(pid, SIGTERM);
    TraceReport report = parse_trace(read_for(fd, 10));
    close(fd);
    stop(pid);
    std::vector<double> intervals;
    for (size_t i = 1; i < report.presents.size(); i++)
        if (report.presents[i - 1] >= from &&
            report.presents[i] <= from + int64_t(span.intervals_s * 1e9))
            intervals.push_back((report.presents[i] - report.presents[i - 1]) / 1e6);
    std::string figure = text("present interval, %.0f s of stage 1", span.intervals_s);
    if (!played || intervals.empty()) {
        add_row(figure, "not measured (no play screen)");
        return;
    }
    Stats s = stats_of(intervals);
    add_row(figure,
            text("p50 %.2f, p99 %.2f, max %.1f ms", s.median, percentile(intervals, 0.99), s.max),
            "p99 no worse than before", "", load.text());
    double covered_s = 0;
    for (double ms : intervals) covered_s += ms / 1000;
    add_row("   presents a second, while presenting",
            text("%.2f (%.0f intervals over %.1f s)", double(intervals.size()) / covered_s,
                 double(intervals.size()), covered_s),
            "60");
}

// The worst-case frame in this window with each renderer, from the frame
// bench's own --worst-frame mode.
void measure_worst_frames() {
    for (const char* renderer : {"software", "opengl"}) {
        LoadSpan load;
        int fd = -1;
        std::vector<std::string> env = game_env(renderer);
        env.push_back("SDL_VIDEODRIVER=x11");
        if (std::strcmp(renderer, "software") == 0) env.push_back("SDL_FRAMEBUFFER_ACCELERATION=0");
        pid_t pid =
            spawn_with_pipe({dir + "/brickwalk_bench", {"--worst-frame"}, env, "", true}, &fd);
        if (pid < 0) continue;
        std::string out = read_all(fd);
        close(fd);
        exited_cleanly(pid);
        double median = 0, min = 0;
        char name[64] = "?";
        std::string figure = std::string("worst-case frame, ") + renderer + " renderer";
        if (std::sscanf(out.c_str(), "worst_frame_us %lf %lf %*d %63s", &median, &min, name) == 3)
            add_row(figure + " (" + name + ")", text("median %.0f us, min %.0f us", median, min),
                    text("< %.0f us median", worst_frame_target_us),
                    median < worst_frame_target_us ? "met" : "NOT met", load.text());
        else
            add_row(figure, "not measured: " + out.substr(0, out.find('\n')));
    }
}

void print_table() {
    std::printf("\nBrickwalk in a real X window (DISPLAY %s): the game's renderer %s, sound on "
                "SDL's dummy device\n\n",
                std::getenv("DISPLAY"), game_renderer.c_str());
    std::printf("| %-50s | %-34s | %-30s | %-7s | %-12s |\n", "figure", "measured", "target", "",
                "load avg");
    std::printf("|%s|%s|%s|%s|%s|\n", std::string(52, '-').c_str(), std::string(36, '-').c_str(),
                std::string(32, '-').c_str(), std::string(9, '-').c_str(),
                std::string(14, '-').c_str());
    for (const Row& r : rows)
        std::printf("| %-50s | %-34s | %-30s | %-7s | %-12s |\n", r.figure.c_str(),
                    r.measured.c_str(), r.target.c_str(), r.verdict.c_str(), r.load.c_str());
    std::printf("\nload avg: the 1-minute load average at the start and the end of the row's "
                "measurement, %ld cores\n",
                sysconf(_SC_NPROCESSORS_ONLN));
}

} // namespace

int main(int argc, char** argv) {
    // The children run in the temporary folder: their paths must be absolute.
    char* absolute = realpath(program_dir(argv[0]).c_str(), nullptr);
    if (!absolute) return 1;
    dir = absolute;
    std::free(absolute);
    if (argc > 1 && std::strcmp(argv[1], "--quick") == 0) span = {0.5, 2, 5};
    if (access("date", R_OK) != 0) {
        std::fprintf(stderr, "run from the repository root: no date/ here\n");
        return 1;
    }
    char folder_name[] = "/tmp/brickwalk-realbench-XXXXXX";
    if (!mkdtemp(folder_name)) return 1;
    folder = folder_name;
    int status = 1;
    if (run({"cp", "-r", "date", folder + "/date"}) && open_display()) {
        std::remove((folder + "/date/save.dat").c_str());
        measure_startup("");
        measure_startup("software");
        measure_cpu();
        measure_intervals();
        measure_worst_frames();
        print_table();
        status = 0;
    } else {
        std::fprintf(stderr, "no X display and no Xvfb to start\n");
    }
    if (x) XCloseDisplay(x);
    if (xvfb > 0) stop(xvfb);
    run({"rm", "-rf", folder});
    return status;
}
