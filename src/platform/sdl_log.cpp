// Every message from SDL, its companions and the libraries under them reaches
// stderr through one gate that lets each distinct message through once: a
// library that fails the same way thousands of times a second (the MIDI
// synthesiser does, on a file it cannot read) must not fill the terminal or
// the player's disk.
#include "platform/sdl_internal.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <set>
#include <string>

namespace {

// Past this many distinct messages the rest are dropped, so a library whose
// message changes each time (a counter, an address) still cannot flood.
constexpr size_t DISTINCT_MESSAGES_SHOWN = 32;
// A longer message is cut: the first part names the cause.
constexpr size_t MESSAGE_CHARS_SHOWN = 300;

std::mutex gate_lock; // the audio thread logs too
std::set<std::string> shown;
bool dropping_told = false;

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
    std::string line = priority_name(priority);
    line += ": ";
    line += message ? message : "";
    log_once(line.c_str());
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
    std::string line = "fluidsynth: ";
    line += level >= 0 && level < FLUID_LOG_LEVELS ? FLUID_LEVEL_NAMES[level] : "log";
    line += ": ";
    line += message ? message : "";
    log_once(line.c_str());
}

} // namespace

void log_once(const char* text) {
    std::string line(text, std::min(std::strlen(text), MESSAGE_CHARS_SHOWN));
    std::lock_guard<std::mutex> hold(gate_lock);
    if (shown.count(line)) return;
    if (shown.size() >= DISTINCT_MESSAGES_SHOWN) {
        if (!dropping_told)
            std::fputs("brickwalk: too many different library messages; the rest are not shown\n",
                       stderr);
        dropping_told = true;
        return;
    }
    shown.insert(line);
    std::fprintf(stderr, "%s\n", line.c_str());
}

void logging_open() {
    {
        std::lock_guard<std::mutex> hold(gate_lock);
        shown.clear();
        dropping_told = false;
    }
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
