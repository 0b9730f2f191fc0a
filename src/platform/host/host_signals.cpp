// The signals that would end the game without its last save: a closed
// terminal (SIGHUP) closes the game like TERM and INT do, and a file size
// limit (SIGXFSZ) makes a save fail like a full disk instead of killing us.
#include "platform/host/host.h"

#include <csignal>

namespace {

volatile sig_atomic_t hung_up = 0;

void note_hang_up(int) {
    hung_up = 1;
}

// Whether nobody has chosen what `signal` does: a player's nohup or trap wins.
bool left_to_default(int signal) {
    struct sigaction current {};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL;
}

} // namespace

void file_size_limit_fails_writes() {
    if (left_to_default(SIGXFSZ)) std::signal(SIGXFSZ, SIG_IGN);
}

void hang_up_closes() {
    hung_up = 0;
    if (!left_to_default(SIGHUP)) return; // ours from an earlier start, or the player's
    struct sigaction action {};
    action.sa_handler = note_hang_up;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // a save under way goes on to its end
    sigaction(SIGHUP, &action, nullptr);
}

bool hang_up_received() {
    return hung_up != 0;
}
