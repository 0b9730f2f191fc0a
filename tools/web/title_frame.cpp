// The desktop game's title picture, for the web test to hold the page's
// canvas against: the real SDL layer (dummy video driver, software
// renderer) draws the first frames from the data folder in the working
// directory, and the last one is saved as a PNG.
// Usage: web_title_frame OUT.png [FRAMES]
#include "platform/platform.h"
#include "platform/platform_tools.h"
#include "shell/shell.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: web_title_frame OUT.png [FRAMES]\n");
        return 2;
    }
    int frames = argc > 2 ? std::atoi(argv[2]) : 10;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (game_start() != 0) return 1;
    platform_set_paced(0);
    for (int i = 0; i < frames; i++) frame_step();
    // The frame after the last one presented, drawn but not yet shown.
    run_frame();
    int status = platform_save_frame_png(argv[1]) == 0 ? 0 : 1;
    game_end();
    return status;
}
