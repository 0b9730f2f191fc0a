// The headless replay, natively and as the WebAssembly test build.
// Natively: brickwalk_replay DATA_FOLDER SCRIPT... prints each script's
// replay (see replay.h) in turn. In the browser the test page calls
// replay_run with a script's text; the stage files are packed under /date.
#include "replay.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

static std::string last_output;

extern "C" EMSCRIPTEN_KEEPALIVE const char* replay_run(const char* text) {
    static bool loaded = load_stage_files("/date") > 0;
    if (!loaded) return "error no stage files under /date\n";
    InputScript script;
    std::string error;
    if (!parse_script(text ? text : "", script, error)) {
        last_output = "error " + error + "\n";
        return last_output.c_str();
    }
    last_output = replay_script(script);
    return last_output.c_str();
}

int main() {
    return 0;
}
#else
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: brickwalk_replay DATA_FOLDER SCRIPT...\n");
        return 2;
    }
    if (load_stage_files(argv[1]) == 0) {
        std::fprintf(stderr, "brickwalk_replay: no stage files under %s/stages\n", argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; i++) {
        std::ifstream in(argv[i], std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        InputScript script;
        std::string error;
        if (!in || !parse_script(text.str(), script, error)) {
            std::fprintf(stderr, "brickwalk_replay: %s: %s\n", argv[i],
                         in ? error.c_str() : "cannot read");
            return 1;
        }
        std::string out = replay_script(script);
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    return 0;
}
#endif
