// What the bench programs share: figures from samples, child programs with a
// pipe on fd 3, the load average, and the report brickwalk_traced writes.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

struct Stats {
    double median = 0, min = 0, max = 0;
    size_t count = 0;
};

Stats stats_of(std::vector<double> v);
// The value below which `fraction` of the samples lie (nearest rank).
double percentile(std::vector<double> v, double fraction);

// The 1-minute load average as /proc/loadavg shows it, "?" when unreadable.
std::string load_average();
std::string program_dir(const char* argv0);
int64_t monotonic_ns(); // the clock brickwalk_traced stamps with

struct Child {
    std::string path;
    std::vector<std::string> args;
    std::vector<std::string> env; // NAME=value, on top of this process's own
    std::string folder;           // working folder; empty: this one
    bool pipe_on_stdout = false;  // the pipe is the child's stdout as well
};

// Starts `child` (a bare name is looked up on PATH); returns its pid (-1 on failure) and the read
// end of a pipe whose write end the child finds as fd 3.
pid_t spawn_with_pipe(const Child& child, int* read_end);
std::string read_all(int fd);
// Waits for `pid`; true when it exited with status 0.
bool exited_cleanly(pid_t pid);

struct TraceSpan {
    std::string name;
    int64_t start = 0, end = 0, cpu = 0;
};

struct TraceReport {
    int64_t main_entered = 0;
    int64_t cpu_at_first_present = 0;
    std::vector<TraceSpan> spans;
    std::string renderer, gl_renderer;
    std::vector<int64_t> presents;
};

TraceReport parse_trace(const std::string& text);
