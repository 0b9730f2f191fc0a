// Renders a stage as the player first sees it, with the real art and the real
// play-screen drawing, and saves the frame as a PNG.
//
//   preview_stage N OUT.png                 stage N from date/stages
//   preview_stage N OUT.png STAGE_FILE      any stage file, drawn as stage N
//
// Run it from the repository root (the art lies under date/). Under the dummy
// SDL drivers no window appears: SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy.
#include "content/content.h"
#include "content/stage_format.h"
#include "core/game_state.h"
#include "platform/platform.h"
#include "platform/platform_tools.h"
#include "render/render.h"
#include "screens/screens.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// The game reads its files under the working directory. To draw a stage file
// from elsewhere, play in a scratch folder whose date/ mirrors the real one
// except that the stage's own file is the one given.
static std::string scratch_with_stage(int number, const std::string& stage_file) {
    fs::path data = fs::absolute("date");
    fs::path file = fs::absolute(stage_file);
    char pattern[] = "/tmp/brickwalk-preview-XXXXXX";
    if (!mkdtemp(pattern)) return "";
    fs::path scratch = pattern;
    fs::create_directories(scratch / "date" / "stages");
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename() != "stages")
            fs::create_symlink(entry.path(), scratch / "date" / entry.path().filename());
    fs::create_symlink(file, scratch / "date" / "stages" / stage_file_name(number));
    fs::current_path(scratch);
    return scratch.string();
}

int main(int argc, char** argv) {
    platform_answer_gl_probe(); // ends here in the GL probe's run
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s N OUT.png [STAGE_FILE]\n", argv[0]);
        return 2;
    }
    int number = std::atoi(argv[1]);
    std::string out = fs::absolute(argv[2]).string();
    std::string scratch;
    if (argc == 4) {
        scratch = scratch_with_stage(number, argv[3]);
        if (scratch.empty()) return 1;
    }

    game_state_init();
    if (platform_start() == -1) {
        std::fprintf(stderr, "the platform did not start\n");
        return 1;
    }
    platform_set_paced(0);
    load_assets();
    reset_new_game(); // the player's image and start values, as a new game has them
    game.stage = number;
    load_stage();
    game.phase = Play;
    game.glow_angle = 80.0f; // the next draw adds 10: the glow at its brightest
    draw_play_screen();
    int saved = platform_save_frame_png(out.c_str());
    platform_end();
    if (!scratch.empty()) fs::remove_all(scratch);
    if (saved != 0) {
        std::fprintf(stderr, "could not save %s\n", out.c_str());
        return 1;
    }
    return 0;
}
