// The messages of SDL, its companions and the libraries under them go to the
// platform's log (host_log.cpp), each shown once per run.
#include "platform/sdl/sdl_internal.h"

#include <SDL.h>

#include <dlfcn.h>

namespace {

const char* priority_name(SDL_LogPriority priority) {
    switch (priority) {
    case SDL_LOG_PRIORITY_VERBOSE: return "VERBOSE";
    case SDL_LOG_PRIORITY_DEBUG: return "DEBUG";
    case SDL_LOG_PRIORITY_INFO: return "INFO";
    case SDL_LOG_PRIORITY_WARN: return "WARN";
    case SDL_LOG_PRIORITY_ERROR: return "ERROR";
    case SDL_LOG_PRIORITY_CRITICAL: return "CRITICAL";
    default: return "LOG";
    }
}

void sdl_output(void*, int, SDL_LogPriority priority, const char* message) {
    log_message(LogRepeat::Once, "%s: %s", priority_name(priority), message ? message : "");
}

// The MIDI synthesiser behind the mixer (FluidSynth) prints to stderr by
// itself. It is found at run time, so the game neither needs its headers nor
// fails where the mixer plays MIDI another way.
using FluidLogFunction = void (*)(int level, const char* message, void* data);
using FluidSetLogFunction = FluidLogFunction (*)(int level, FluidLogFunction function, void* data);
// Panic, error, warning and information: the levels it prints by default;
// its debug messages stay off.
constexpr int FLUID_LOG_LEVELS = 4;
const char* const FLUID_LEVEL_NAMES[FLUID_LOG_LEVELS] = {"panic", "error", "warning", "info"};

void fluid_output(int level, const char* message, void*) {
    log_message(LogRepeat::Once, "fluidsynth: %s: %s",
                level >= 0 && level < FLUID_LOG_LEVELS ? FLUID_LEVEL_NAMES[level] : "log",
                message ? message : "");
}

} // namespace

void logging_open() {
    log_forget_shown();
    SDL_LogSetOutputFunction(sdl_output, nullptr);
    synthesiser_logging_open();
}

void synthesiser_logging_open() {
#ifdef __EMSCRIPTEN__
    return; // a page has no synthesiser, and no dynamic linking to look one up
#endif
    auto set_fluid_log =
        reinterpret_cast<FluidSetLogFunction>(dlsym(RTLD_DEFAULT, "fluid_set_log_function"));
    if (set_fluid_log)
        for (int level = 0; level < FLUID_LOG_LEVELS; level++)
            set_fluid_log(level, fluid_output, nullptr);
}
