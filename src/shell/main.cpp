#include "platform/platform.h"
#include "shell/shell.h"

// A start that failed (no display, no window) ends with the usual failure
// status, 1; the platform has said why on stderr.
int main() {
    platform_answer_gl_probe(); // ends here in the GL probe's run
    return game_main() == 0 ? 0 : 1;
}
