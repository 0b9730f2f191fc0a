// brickwalk-edit FILE: the stage editor, in a window like the game's.
#include "content/content.h"
#include "core/command_line.h"
#include "editor/editor.h"
#include "platform/platform.h"
#include "platform/platform_editor.h"

#include <cstdio>
#include <vector>

// As the editor's desktop entry names it (dist/org.brickwalk.brickwalk_edit.desktop.in).
static const char* const EDITOR_WINDOW_CLASS = "org.brickwalk.brickwalk_edit";

static const ProgramHelp EDITOR_HELP = {
    "brickwalk-edit",
    "[--help] [--version] [--] STAGE_FILE|PACK",
    "The stage editor of Brickwalk, in a window like the game's.\n"
    "STAGE_FILE is a stage file of the game (date/stages/brocksN.txt) or a\n"
    "stage source (tools/stages/src/stageNN.txt); a file that is not there\n"
    "starts as an empty board. PACK is a stage pack's folder or its pack.txt,\n"
    "opened at its first stage. F1 in the window lists the keys; see also\n"
    "brickwalk-edit(6).\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "  --         what follows is a file name, even if it starts with '-'\n",
};

int main(int argc, char** argv) {
    platform_answer_gl_probe(); // ends here in the GL probe's run, which has no arguments
    std::vector<const char*> operands;
    int status = read_command_line(argc, argv, EDITOR_HELP, &operands);
    if (status != KEEP_RUNNING) return status;
    if (operands.size() != 1)
        return refuse_command_line(EDITOR_HELP, "takes one stage file or pack");
    const char* file = operands[0];
    std::string why;
    if (!editor_can_open(file, &why)) {
        std::fprintf(stderr, "%s: cannot open %s: %s\n", EDITOR_HELP.name, file, why.c_str());
        return 1;
    }
    static Editor editor; // the saved record inside is large
    game_state_init();
    platform_editor_window_class(EDITOR_WINDOW_CLASS);
    if (platform_start() == -1) {
        std::fprintf(stderr, "%s: the window could not open\n", EDITOR_HELP.name);
        return 1;
    }
    platform_editor_input_start();
    load_assets();
    if (!editor_start(&editor, file, &why)) {
        platform_end();
        std::fprintf(stderr, "%s: cannot open %s: %s\n", EDITOR_HELP.name, file, why.c_str());
        return 1;
    }
    while (!editor.quit) {
        // A close is the editor's to answer: unsaved work is asked about first.
        if (platform_process_messages() != 0) {
            editor_close_asked(&editor, platform_close_came_from_window() != 0);
            if (editor.quit) break;
            platform_keep_window_open();
        }
        editor_frame(&editor);
        platform_present();
        platform_clear();
    }
    editor_end(&editor);
    platform_end();
    return 0;
}
