/*
 * Turns timing samples into figures and runs helper programs whose results come back as text over
 * a pipe. A caller notes monotonic_ns, starts the program with spawn_with_pipe, drains the pipe
 * with read_all, and then reaps the process with exited_cleanly. Reading comes before waiting,
 * because a child blocked on a full pipe would not exit. For a traced run, parse_trace turns the
 * text into a TraceReport.
 */
#include "bench_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

Stats stats_of(std::vector<double> v) {
    Stats s;
    s.count = v.size();
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.min = v.front();
    s.max = v.back();
    // An even count takes the mean of the two middle samples: 1, 2, 4, 9 gives (2 + 4) / 2 = 3.
    s.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    return s;
}

double percentile(std::vector<double> v, double fraction) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Ranks count from 1: half of 5 samples is 2.5, rounded up to rank 3, which is v[2]. Rank 0
    // falls back to the smallest sample, and a rank past the end to the largest.
    size_t rank = static_cast<size_t>(std::ceil(fraction * double(v.size())));
    return v[rank == 0 ? 0 : std::min(rank, v.size()) - 1];
}

std::string load_average() {
    char buffer[128] = {0};
    FILE* f = std::fopen("/proc/loadavg", "r");
    if (!f) return "?";
    if (!std::fgets(buffer, sizeof buffer, f)) buffer[0] = 0;
    std::fclose(f);
    std::string s = buffer;
    return s.substr(0, s.find(' '));
}

std::string program_dir(const char* argv0) {
    std::string self = argv0;
    size_t slash = self.rfind('/');
    // The result is joined with "/name", so a bare program name gives "." and "build/bench" gives
    // "build".
    return slash == std::string::npos ? "." : self.substr(0, slash);
}

int64_t monotonic_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

pid_t spawn_with_pipe(const Child& child, int* read_end) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Close the read end first: it may itself be fd 3.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    if (child.pipe_on_stdout) posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    if (!child.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, child.folder.c_str());
    // The argument and environment strings are copied because the spawn call wants writable char
    // pointers. These copies must stay unchanged until it returns.
    std::vector<std::string> args = child.args;
    std::vector<char*> argv{const_cast<char*>(child.path.c_str())};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_text = child.env;
    std::vector<char*> env;
    for (auto& e : env_text) env.push_back(e.data());
    for (char** e = environ; *e; e++) {
        std::string name(*e, std::string(*e).find('='));
        bool replaced = false;
        // The "=" is part of the comparison, so a new PATH=x replaces an inherited PATH but leaves
        // PATHEXT alone.
        for (auto& mine : child.env) replaced |= mine.compare(0, name.size() + 1, name + "=") == 0;
        if (!replaced) env.push_back(*e);
    }
    env.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, child.path.c_str(), &actions, nullptr, argv.data(), env.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end, or read_all would never see the end of the pipe.
    close(fds[1]);
    *read_end = fds[0];
    return pid;
}

// Reads until every write end is closed; a read error also ends it, returning what has arrived so
// far.
std::string read_all(int fd) {
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, size_t(n));
    return out;
}

bool exited_cleanly(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TraceReport parse_trace(const std::string& text) {
    TraceReport report;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "main") {
            in >> report.main_entered;
        } else if (kind == "cpu_at_first_present") {
            in >> report.cpu_at_first_present;
        } else if (kind == "span") {
            TraceSpan span;
            in >> span.name >> span.start >> span.end >> span.cpu;
            // A span line with a missing or malformed field is dropped whole.
            if (in) report.spans.push_back(span);
        } else if (kind == "renderer") {
            in >> report.renderer;
            // This name may contain spaces, so it takes the rest of the line.
            std::getline(in >> std::ws, report.gl_renderer);
        } else if (kind == "present") {
            int64_t t = 0;
            if (in >> t) report.presents.push_back(t);
        }
    }
    return report;
}
