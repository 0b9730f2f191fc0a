// Every message of the platform reaches stderr here, one line each. Those of
// SDL, its companions and the libraries under them pass a gate that lets each
// distinct message through once: a library that fails the same way thousands
// of times a second (the MIDI synthesiser does, on a file it cannot read) must
// not fill the terminal or the player's disk.
#include "platform/host/host.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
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

void write_line(const std::string& text) {
    std::string line = text + "\n";
    std::fputs(line.c_str(), stderr);
}

std::string formatted(const char* format, va_list args) {
    va_list again;
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, format, args);
    std::string text(length > 0 ? size_t(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

// Whether `line` passes the gate: cut to its first part, the first time.
bool first_time(std::string* line) {
    line->resize(std::min(line->size(), MESSAGE_CHARS_SHOWN));
    std::lock_guard<std::mutex> hold(gate_lock);
    if (shown.count(*line)) return false;
    if (shown.size() >= DISTINCT_MESSAGES_SHOWN) {
        if (!dropping_told)
            write_line("brickwalk: too many different library messages; the rest are not shown");
        dropping_told = true;
        return false;
    }
    shown.insert(*line);
    return true;
}

} // namespace

void log_message(LogRepeat repeat, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = formatted(format, args);
    va_end(args);
    if (repeat == LogRepeat::Once && !first_time(&line)) return;
    write_line(line);
}

void log_forget_shown() {
    std::lock_guard<std::mutex> hold(gate_lock);
    shown.clear();
    dropping_told = false;
}
