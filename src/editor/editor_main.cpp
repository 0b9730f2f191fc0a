// brickwalk-edit FILE: the stage editor, in a window like the game's.
#include "content/content.h"
#include "editor/editor.h"
#include "platform/platform.h"
#include "platform/platform_editor.h"

#include <cstdio>

int main(int argc, char** argv) {
    platform_answer_gl_probe(); // ends here in the GL probe's run, which has no arguments
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: %s STAGE_FILE\n"
                     "  a stage file (date/stages/brocksN.txt) or a stage source\n"
                     "  (tools/stages/src/stageNN.txt); a missing file starts empty\n",
                     argv[0]);
        return 2;
    }
    static Editor editor; // the saved record inside is large
    game_state_init();
    if (platform_start() == -1) {
        std::fprintf(stderr, "%s: the window could not open\n", argv[0]);
        return 1;
    }
    platform_editor_input_start();
    load_assets();
    if (!editor_start(&editor, argv[1])) {
        platform_end();
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    while (platform_process_messages() == 0) {
        editor_frame(&editor);
        platform_present();
        platform_clear();
    }
    editor_end(&editor);
    platform_end();
    return 0;
}
