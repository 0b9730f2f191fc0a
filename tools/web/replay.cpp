/*
 * Runs the game without a display by writing input into the shared headless state and stepping the
 * global game record. Stage files are put into headless.files by load_stage_files, which should
 * run before the first replay_script. A replay sets up the save, resets and starts the game, then
 * for each frame sets the input, steps and appends a digest.
 */
#include "replay.h"

#include "game_digest.h"

#include "core/game_state.h"
#include "platform/headless/headless.h"
#include "shell/shell.h"

#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <set>
#include <sstream>

int load_stage_files(const std::string& data_folder) {
    std::string folder = data_folder + "/stages";
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    int loaded = 0;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // The length test keeps size() - 4 from wrapping on short names and also skips a bare
        // ".txt".
        if (name.size() < 5 || name.substr(name.size() - 4) != ".txt") continue;
        std::ifstream in(folder + "/" + name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        if (!in) continue;
        headless.files["date/stages/" + name] = bytes.str();
        loaded++;
    }
    closedir(dir);
    return loaded;
}

std::string replay_script(const InputScript& script) {
    // headless.files outlives a replay, so a save left by an earlier script must go before this
    // one starts.
    headless.files.erase("date/save.dat");
    if (script.has_save) headless.files["date/save.dat"] = script.save;
    headless_reset();
    std::string out =
        "name " + script.name + "\nframes " + std::to_string(script.frames.size()) + "\n";
    // A digest line is 16 hex digits and a newline, 17 bytes, so 600 frames take 10200.
    out.reserve(out.size() + script.frames.size() * 17 + 128);
    // The clear phase can last many frames; the set keeps each stage once and lists them in
    // ascending order.
    std::set<int32_t> cleared;
    // A failed start returns the two header lines and this summary, with no digests.
    if (game_start() != 0) return out + "summary start failed\n";
    for (const FrameInput& f : script.frames) {
        headless.pad = f.pad;
        headless.mouse_x = f.mouse_x;
        headless.mouse_y = f.mouse_y;
        headless.mouse_buttons = f.buttons;
        frame_step();
        // The clear screen has already moved the stage on.
        if (game.phase == Clear) cleared.insert(game.stage - 1);
        char line[24];
        std::snprintf(line, sizeof line, "%016llx\n",
                      static_cast<unsigned long long>(game_digest(game)));
        out += line;
    }
    // The summary below reads game after this call, not at the last digest.
    game_end();
    char summary[200];
    std::snprintf(summary, sizeof summary,
                  "summary phase=%d stage=%d score=%d hi=%d continue=%d lives=%d", int(game.phase),
                  game.stage, game.score, game.hi_score, game.continue_stage, game.lives);
    out += summary;
    out += " cleared=";
    bool first = true;
    for (int32_t s : cleared) {
        if (!first) out += ',';
        out += std::to_string(s);
        first = false;
    }
    return out + "\n";
}
