// Runs part of a test in a forked child, for what would end or mark the test
// program itself (a signal, a resource limit) and for what it says on stderr.
#pragma once

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

struct ChildRun {
    int status = -1;  // its exit status, or 128 + the signal that ended it
    std::string said; // all it wrote to stderr
};

// Runs `body` (answering an exit status) in a child that an alarm ends after
// `seconds`; everything it writes to stderr comes back.
template <class Body> ChildRun run_in_child(unsigned seconds, Body body) {
    std::fflush(stdout);
    std::fflush(stderr);
    ChildRun run;
    int told[2];
    if (pipe(told) != 0) return run;
    pid_t pid = fork();
    if (pid == 0) {
        close(told[0]);
        dup2(told[1], STDERR_FILENO);
        alarm(seconds);
        int code = body();
        std::fflush(nullptr);
        _exit(code);
    }
    close(told[1]);
    char buffer[4096];
    ssize_t got;
    while ((got = read(told[0], buffer, sizeof buffer)) > 0) run.said.append(buffer, size_t(got));
    close(told[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return run;
}

// How often `part` occurs in `text`.
inline int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        count++;
    return count;
}
