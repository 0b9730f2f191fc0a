// Child processes, for the GL probe of the start-up and the editor's depth
// probe: started with posix_spawn (no fork of a program that may hold
// threads), read from, asked after without waiting, and ended.
#include "platform/host/host.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts a program, reads what it prints and collects its end, with the Child record from
// start_child carrying the pid and the pipe's read end between the steps. Piped output has to be
// read before end_child, which closes that descriptor. A pid is good until its exit is collected,
// by child_status returning 1 or by end_child; after that the system may give the number to
// another process.
extern char** environ;

namespace {

// Ours, with `added` ("NAME=value") at the end.
std::vector<std::string> environment_with(const std::string& added) {
    std::vector<std::string> variables;
    for (char** v = environ; *v; v++) variables.emplace_back(*v);
    variables.push_back(added);
    return variables;
}

// The pointers borrow from `texts`, which must outlive them unchanged; the closing null ends the
// list for posix_spawn.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

Child start_child(const ChildSpawn& spawn) {
    Child child;
    int pipe_ends[2] = {-1, -1};
    // Close-on-exec keeps both ends out of the child, except for the copy dup2 makes as its
    // standard output.
    if (spawn.output_piped && pipe2(pipe_ends, O_CLOEXEC) != 0) return child;
    std::vector<std::string> arguments = {spawn.program};
    arguments.insert(arguments.end(), spawn.args.begin(), spawn.args.end());
    std::vector<char*> argv = pointers_to(arguments);
    std::vector<std::string> variables;
    if (!spawn.added_variable.empty()) variables = environment_with(spawn.added_variable);
    std::vector<char*> added_environment = pointers_to(variables);
    char** environment = spawn.added_variable.empty() ? environ : added_environment.data();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (spawn.output_piped) {
        posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    } else if (!spawn.output_path.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, spawn.output_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Duplicated after the open, so both streams share one file offset and do not overwrite
        // each other.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    pid_t pid = 0;
    if (posix_spawn(&pid, spawn.program.c_str(), &actions, nullptr, argv.data(), environment) == 0)
        child = Child{pid, pipe_ends[0]};
    else if (spawn.output_piped)
        close(pipe_ends[0]);
    posix_spawn_file_actions_destroy(&actions);
    // While our copy of the write end stays open, the reader would never see the output end.
    if (spawn.output_piped) close(pipe_ends[1]);
    return child;
}

std::string read_child_output(const Child& child, int patience_ms) {
    std::string output;
    if (child.output < 0) return output;
    pollfd ready{child.output, POLLIN, 0};
    char buffer[256];
    // The patience starts anew with each chunk: at 100 ms, a child writing every 50 ms is read
    // until it closes.
    while (poll(&ready, 1, patience_ms) > 0) {
        ssize_t got = read(child.output, buffer, sizeof buffer);
        if (got <= 0) break;
        output.append(buffer, static_cast<size_t>(got));
    }
    return output;
}

// A child ended by SIGKILL (9) gives 137.
int child_status(int pid, int* status) {
    if (pid <= 0) return -1;
    int raw = 0;
    pid_t got = waitpid(pid, &raw, WNOHANG);
    if (got == 0) return 0;
    if (got != pid) return -1;
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
    return 1;
}

void end_child(const Child& child, int signal) {
    if (child.pid <= 0) return;
    if (child.output >= 0) close(child.output);
    kill(child.pid, signal);
    int raw = 0;
    // Collects the exit, so no zombie stays behind; the status is dropped.
    waitpid(child.pid, &raw, 0);
}
