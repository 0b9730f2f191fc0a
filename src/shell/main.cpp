#include "core/command_line.h"
#include "platform/platform.h"
#include "shell/shell.h"

#include <vector>

static const ProgramHelp GAME_HELP = {
    "brickwalk",
    "[--help] [--version] [PACK | STAGE.txt]",
    "A puzzle-platformer: a walker crosses the board by itself; change the\n"
    "board under the mouse and flip its gravity to bring it to the goal.\n"
    "The keys and the mouse are described in brickwalk(6).\n"
    "\n"
    "With no file it plays its own twenty stages. PACK (a stage pack's\n"
    "folder or its pack.txt) plays the pack's stages instead, and STAGE.txt\n"
    "(a stage file or a stage source) plays that one stage; each keeps its\n"
    "own save, apart from the game's.\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n",
};

// A start that failed (no display, no window, a pack that cannot be played)
// ends with the usual failure status, 1; the player has been told why.
int main(int argc, char** argv) {
    platform_answer_gl_probe(); // ends here in the GL probe's run, which has no arguments
    std::vector<const char*> operands;
    int status = read_command_line(argc, argv, GAME_HELP, &operands);
    if (status != KEEP_RUNNING) return status;
    if (operands.size() > 1) return refuse_command_line(GAME_HELP, "takes one pack or stage file");
    if (!prepare_play(operands.empty() ? nullptr : operands[0])) return 1;
    return game_main() == 0 ? 0 : 1;
}
