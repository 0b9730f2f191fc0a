#include "core/command_line.h"
#include "platform/platform.h"
#include "shell/shell.h"

#include <vector>

static const ProgramHelp GAME_HELP = {
    "brickwalk",
    "[--help] [--version]",
    "A puzzle-platformer: a walker crosses the board by itself; change the\n"
    "board under the mouse and flip its gravity to bring it to the goal.\n"
    "The keys and the mouse are described in brickwalk(6).\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n",
};

// A start that failed (no display, no window) ends with the usual failure
// status, 1; the platform has said why on stderr.
int main(int argc, char** argv) {
    platform_answer_gl_probe(); // ends here in the GL probe's run, which has no arguments
    std::vector<const char*> operands;
    int status = read_command_line(argc, argv, GAME_HELP, &operands);
    if (status != KEEP_RUNNING) return status;
    if (!operands.empty()) return refuse_command_line(GAME_HELP, "takes no file or argument");
    return game_main() == 0 ? 0 : 1;
}
