// The GL probe. Making a GL context only to read its renderer's name would
// leave Mesa's rasteriser loaded, with its threads and some 60 MB, for as
// long as the X connection lives. A child run of this same program asks
// instead, while the game opens its window; the game itself then never
// touches GL unless it draws with it.
#include "platform/platform.h"
#include "platform/rules/window_view.h"
#include "platform/sdl/sdl_internal.h"

#ifndef __EMSCRIPTEN__
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <unistd.h>

namespace {

// Set in the child's environment: this run only answers.
const char* const gl_probe_variable = "BRICKWALK_GL_PROBE";
const char* const this_program = "/proc/self/exe";
// How long the child may take to answer.
const int gl_probe_patience_ms = 3000;
const unsigned int gl_renderer_string = 0x1F01; // GL_RENDERER

bool found_no_gpu = false; // at the last start_gl_probe

// Whether a GPU device is there for GL to draw with.
bool gpu_device_visible() {
    for (const char* folder : {"/dev/dri", "/dev"}) {
        DIR* dir = opendir(folder);
        if (!dir) continue;
        bool found = false;
        while (dirent* entry = readdir(dir))
            if ((found = is_gpu_device(folder, entry->d_name))) break;
        closedir(dir);
        if (found) return true;
    }
    return false;
}

const char* gl_renderer_name(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return nullptr;
    using GetString = const unsigned char* (*)(unsigned int);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    return get_string ? reinterpret_cast<const char*>(get_string(gl_renderer_string)) : nullptr;
}

} // namespace

// The answer on standard output, then an immediate exit: nothing of the
// program the child is a copy of runs, not even its destructors.
void platform_answer_gl_probe() {
    if (!std::getenv(gl_probe_variable)) return;
    const char* name = nullptr;
    leave_out_absent_wayland();
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        SDL_Window* window =
            SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        SDL_Renderer* renderer =
            window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (renderer) name = gl_renderer_name(renderer);
        std::printf("%s\n", name ? name : "");
        std::fflush(stdout);
    }
    _exit(0);
}

// Started when the choice depends on its answer: before SDL opens the
// display, so that the child's GL set-up runs beside the game's own.
Child start_gl_probe() {
    const char* requested = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const char* video = SDL_getenv("SDL_VIDEODRIVER");
    auto is = [](const char* value, const char* name) {
        return value && std::strcmp(value, name) == 0;
    };
    found_no_gpu = false;
    if ((requested && *requested) || is(video, "dummy") || is(video, "offscreen")) return Child{};
    // Without a GPU device GL could only answer with a software rasteriser;
    // asking would cost every start the child's ~190 ms.
    if (!gpu_device_visible()) {
        found_no_gpu = true;
        return Child{};
    }
    ChildSpawn spawn;
    spawn.program = this_program;
    spawn.added_variable = std::string(gl_probe_variable) + "=1";
    spawn.output_piped = true;
    return start_child(spawn);
}

// Ends the child, whether it has answered or not.
void stop_gl_probe(const Child& probe) {
    end_child(probe, SIGKILL); // gone already, unless it hung
}

std::string gl_probe_answer(const Child& probe) {
    if (probe.pid < 0) return "";
    std::string name = read_child_output(probe, gl_probe_patience_ms);
    stop_gl_probe(probe);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    return name;
}

bool gl_probe_found_no_gpu() {
    return found_no_gpu;
}
#else
// A page has no child processes to ask and one renderer, WebGL, to choose.
void platform_answer_gl_probe() {}

Child start_gl_probe() {
    return Child{};
}

void stop_gl_probe(const Child&) {}

std::string gl_probe_answer(const Child&) {
    return "";
}


bool gl_probe_found_no_gpu() {
    return false;
}
#endif
