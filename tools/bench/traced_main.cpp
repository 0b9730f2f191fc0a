// The game itself, its own game_main unchanged, with time stamps taken by the
// platform's tracer (image and sound loads, message handling, presents) and
// at the link seam: --wrap on the C library calls the start-up makes (see
// cmake/perf.cmake). The bench reads them from fd 3, so the game keeps no
// command line and no switch of its own for this.
//
//   brickwalk_traced --first   ends right after its first present
//   brickwalk_traced           runs until its window is closed (or SIGTERM)
//
// Lines on fd 3, times in nanoseconds of CLOCK_MONOTONIC (the bench's
// steady_clock), written when the game ends so that writing costs no frame:
//   main T                      main() entered
//   cpu_at_first_present C      CPU time of every thread from exec to then
//   span NAME START END CPU     one call of a traced start-up step, with the
//                               CPU time its thread spent in it
//   renderer NAME GL_RENDERER   the renderer the game drew with ("-": no GL)
//   present T                   end of each present (the first one is the
//                               first picture on screen)
#include "platform/platform.h"
#include "platform/platform_tools.h"
#include "shell/shell.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

int64_t clock_ns(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

int64_t now_ns() {
    return clock_ns(CLOCK_MONOTONIC);
}

// CPU time, which a busy machine stretches far less than wall time.
int64_t thread_cpu_ns() {
    return clock_ns(CLOCK_THREAD_CPUTIME_ID);
}

struct Span {
    std::string name;
    int64_t start, end;
    int64_t cpu = 0; // the calling thread's CPU time in the call
};

bool first_only = false;
bool presented = false;
int64_t main_entered = 0;
int64_t process_cpu_at_first_present = 0; // every thread, from exec
// The first frame runs from the message check before it to its present.
int64_t frame_start = 0, frame_cpu_start = 0;
std::vector<Span> spans;
std::vector<int64_t> presents;
std::string renderer_line = "renderer ? -";

// A traced call made inside another one is its part, not a span of its own.
thread_local int depth = 0;
std::mutex spans_lock;
const std::thread::id main_thread = std::this_thread::get_id();

// One traced call under way.
struct OpenSpan {
    bool traced = false; // false: inside another, or after the first picture
    int64_t start = 0, cpu_start = 0;
};

// Only the start-up is split: calls after the first picture are left out.
OpenSpan begin_span() {
    if (presented || depth > 0) return OpenSpan{};
    depth++;
    return OpenSpan{true, now_ns(), thread_cpu_ns()};
}

// Calls on another thread than main's are named "beside_...": they overlap
// the main thread's own steps.
void end_span(const OpenSpan& open, const char* name) {
    if (!open.traced) return;
    int64_t end = now_ns();
    int64_t cpu = thread_cpu_ns() - open.cpu_start;
    depth--;
    std::lock_guard<std::mutex> hold(spans_lock);
    if (std::this_thread::get_id() == main_thread)
        spans.push_back({name, open.start, end, cpu});
    else
        spans.push_back({std::string("beside_") + name, open.start, end, cpu});
}

template <typename Call> auto traced(const char* name, Call call) {
    OpenSpan open = begin_span();
    auto result = call();
    end_span(open, name);
    return result;
}

// The renderer the game kept: the last one created outside another
// SDL_CreateRenderer (SDL's software renderer may make one of its own inside).
SDL_Renderer* kept_renderer = nullptr;

void note_renderer() {
    SDL_Renderer* renderer = kept_renderer;
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return;
    const char* gl = "-";
    if (std::strncmp(info.name, "opengl", 6) == 0) {
        using GetString = const unsigned char* (*)(unsigned);
        const unsigned gl_renderer = 0x1F01;
        auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = get ? get(gl_renderer) : nullptr;
        if (name) gl = reinterpret_cast<const char*>(name);
    }
    // The GL name may hold spaces: the bench reads the rest of the line.
    renderer_line = std::string("renderer ") + info.name + " " + gl;
}

void write_report() {
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "main %lld\n", static_cast<long long>(main_entered));
    out += line;
    std::snprintf(line, sizeof line, "cpu_at_first_present %lld\n",
                  static_cast<long long>(process_cpu_at_first_present));
    out += line;
    for (const Span& s : spans) {
        std::snprintf(line, sizeof line, "span %s %lld %lld %lld\n", s.name.c_str(),
                      static_cast<long long>(s.start), static_cast<long long>(s.end),
                      static_cast<long long>(s.cpu));
        out += line;
    }
    out += renderer_line + "\n";
    for (int64_t t : presents) {
        std::snprintf(line, sizeof line, "present %lld\n", static_cast<long long>(t));
        out += line;
    }
    // Nobody listens on fd 3 when this is run by hand; the game still ends.
    size_t at = 0;
    while (at < out.size()) {
        ssize_t n = write(3, out.data() + at, out.size() - at);
        if (n <= 0) break;
        at += size_t(n);
    }
}

// The present under way, and the image or sound load.
int64_t present_start = 0, present_cpu_start = 0;
OpenSpan load;

void present_ended() {
    int64_t end = now_ns();
    if (!presented) {
        spans.push_back(
            {"first_frame", frame_start, present_start, present_cpu_start - frame_cpu_start});
        spans.push_back({"first_present", present_start, end, thread_cpu_ns() - present_cpu_start});
        process_cpu_at_first_present = clock_ns(CLOCK_PROCESS_CPUTIME_ID);
        note_renderer();
        presents.reserve(60 * 60 * 10);
        // --first: the game ends at its next look at the window's messages.
        if (first_only) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
    presented = true;
    presents.push_back(end);
}

// The platform's tracer.
void mark(PlatformStep step, int begins) {
    switch (step) {
    case StepPresent:
        if (begins) {
            present_cpu_start = thread_cpu_ns();
            present_start = now_ns();
        } else {
            present_ended();
        }
        return;
    case StepMessages:
        // The first frame runs from here to its present.
        if (!begins) {
            frame_start = now_ns();
            frame_cpu_start = thread_cpu_ns();
        }
        return;
    case StepImageLoad:
    case StepSoundLoad:
        if (begins)
            load = begin_span();
        else
            end_span(load, step == StepImageLoad ? "images" : "sounds");
        return;
    }
}

} // namespace

// The library calls of the start-up, C names.
extern "C" {
int __real_SDL_Init(Uint32);
int __real_SDL_InitSubSystem(Uint32);
SDL_Window* __real_SDL_CreateWindow(const char*, int, int, int, int, Uint32);
SDL_Renderer* __real_SDL_CreateRenderer(SDL_Window*, int, Uint32);
int __real_IMG_Init(int);
int __real_TTF_Init();
FcConfig* __real_FcInitLoadConfigAndFonts();
FcFontSet* __real_FcFontSort(FcConfig*, FcPattern*, FcBool, FcCharSet**, FcResult*);
TTF_Font* __real_TTF_OpenFontIndex(const char*, int, long);
int __real_Mix_Init(int);
int __real_Mix_OpenAudio(int, Uint16, int, int);

int __wrap_SDL_Init(Uint32 flags) {
    return traced("sdl_init", [&] { return __real_SDL_Init(flags); });
}
int __wrap_SDL_InitSubSystem(Uint32 flags) {
    return traced("audio_device", [&] { return __real_SDL_InitSubSystem(flags); });
}
SDL_Window* __wrap_SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    return traced("create_window",
                  [&] { return __real_SDL_CreateWindow(title, x, y, w, h, flags); });
}
SDL_Renderer* __wrap_SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
    bool outermost = depth == 0;
    SDL_Renderer* renderer =
        traced("create_renderer", [&] { return __real_SDL_CreateRenderer(window, index, flags); });
    if (outermost && renderer) kept_renderer = renderer;
    return renderer;
}
int __wrap_IMG_Init(int flags) {
    return traced("image_init", [&] { return __real_IMG_Init(flags); });
}
int __wrap_TTF_Init() {
    return traced("font", [&] { return __real_TTF_Init(); });
}
FcConfig* __wrap_FcInitLoadConfigAndFonts() {
    return traced("font", [&] { return __real_FcInitLoadConfigAndFonts(); });
}
FcFontSet* __wrap_FcFontSort(FcConfig* config, FcPattern* pattern, FcBool trim, FcCharSet** charset,
                             FcResult* result) {
    return traced("font",
                  [&] { return __real_FcFontSort(config, pattern, trim, charset, result); });
}
TTF_Font* __wrap_TTF_OpenFontIndex(const char* file, int size, long index) {
    return traced("font", [&] { return __real_TTF_OpenFontIndex(file, size, index); });
}
int __wrap_Mix_Init(int flags) {
    return traced("midi_init", [&] { return __real_Mix_Init(flags); });
}
int __wrap_Mix_OpenAudio(int rate, Uint16 format, int channels, int chunk) {
    return traced("audio_device",
                  [&] { return __real_Mix_OpenAudio(rate, format, channels, chunk); });
}
}

int main(int argc, char** argv) {
    platform_answer_gl_probe(); // ends here in the GL probe's run
    main_entered = now_ns();
    first_only = argc > 1 && std::strcmp(argv[1], "--first") == 0;
    platform_set_tracer(mark);
    int status = game_main();
    write_report();
    return status;
}
