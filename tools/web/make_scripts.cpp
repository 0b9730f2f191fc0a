// Writes the input scripts the web build is checked with: each stage's
// solution as a player enters and plays it (recorded from the native game,
// frame by frame, from program start), and random scripts of pad, mouse and
// button input over random, damaged or missing saves.
// Usage: web_scripts STAGE_SOURCES STAGE_FILES OUT_FOLDER RANDOM_COUNT FRAMES SEED
#include "input_script.h"

#include "stage_play.h"

#include "core/game_state.h"
#include "platform/headless/headless.h"
#include "shell/shell.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Frames after the clear: the clear screen and what follows it.
static const int frames_after_clear = 180;

static FrameInput current_input() {
    return FrameInput{headless.pad, headless.mouse_x, headless.mouse_y, headless.mouse_buttons};
}

// The inputs enter_stage and play_from_here give the game, recorded.
static bool record_stage(const StageSource& s, InputScript& script) {
    script = InputScript{};
    char name[32];
    std::snprintf(name, sizeof name, "stage%02d", s.number);
    script.name = name;
    script.has_save = true;
    script.save = "0," + std::to_string(s.number);
    if (!enter_stage(s.number)) return false;
    script.frames.push_back(FrameInput{PAD_CONFIRM, 0, 0, 0}); // enter_stage's one frame
    InputDriver drive = solution_driver(s.solution);
    bool cleared = false;
    for (int f = 0; f < MAX_FRAMES && !cleared; f++) {
        drive(f);
        script.frames.push_back(current_input());
        run_frame();
        cleared = game.phase == Clear && !game.dead;
        if (game.dead) return false;
    }
    if (!cleared) return false;
    release_mouse();
    headless.pad = 0;
    for (int f = 0; f < frames_after_clear; f++) script.frames.push_back(current_input());
    return true;
}

static InputScript random_script(int number, int frames, std::mt19937& rng) {
    InputScript script;
    char name[32];
    std::snprintf(name, sizeof name, "random%02d", number);
    script.name = name;
    auto below = [&](int n) { return int(rng() % uint32_t(n)); };
    switch (below(3)) {
    case 0: break; // no save yet
    case 1:
        script.has_save = true;
        script.save = std::to_string(below(100000)) + "," + std::to_string(below(23));
        break;
    default: { // damaged: random bytes, sometimes after a good start
        script.has_save = true;
        if (below(2)) script.save = std::to_string(below(5000));
        int length = below(12);
        for (int i = 0; i < length; i++) script.save += char(below(256));
    }
    }
    FrameInput in;
    int pad_left = 0, mouse_left = 0;
    for (int f = 0; f < frames; f++) {
        if (pad_left-- <= 0) {
            pad_left = 1 + below(40);
            in.pad = 0;
            if (below(100) < 35) in.pad |= PAD_CONFIRM;
            if (below(100) < 10) in.pad |= PAD_X;
            if (below(100) < 8) in.pad |= PAD_RETRY;
            if (below(100) < 15) in.pad |= PAD_LEFT;
            if (below(100) < 15) in.pad |= PAD_RIGHT;
            if (below(100) < 15) in.pad |= PAD_UP;
            if (below(100) < 15) in.pad |= PAD_DOWN;
        }
        if (mouse_left-- <= 0) {
            mouse_left = 1 + below(25);
            in.mouse_x = below(660) - 30; // over the bars now and then
            in.mouse_y = below(460) - 30;
            int b = below(100);
            in.buttons = b < 50 ? 0 : b < 80 ? 1 : b < 95 ? 2 : 3;
        }
        script.frames.push_back(in);
    }
    return script;
}

static bool write_script(const fs::path& folder, const InputScript& script) {
    std::ofstream out(folder / (script.name + ".txt"), std::ios::binary);
    out << script_text(script);
    return bool(out);
}

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: web_scripts STAGE_SOURCES STAGE_FILES OUT_FOLDER "
                             "RANDOM_COUNT FRAMES SEED\n");
        return 2;
    }
    fs::path out = fs::absolute(argv[3]);
    int random_count = std::atoi(argv[4]), frames = std::atoi(argv[5]);
    std::mt19937 rng(uint32_t(std::strtoul(argv[6], nullptr, 10)));
    std::error_code error;
    fs::create_directories(out, error);
    std::vector<StageSource> stages;
    if (!read_stage_sources(argv[1], argv[2], FIRST_STAGE, LAST_STAGE, stages)) return 1;
    std::string scratch = enter_scratch_folder(argv[2]);
    if (scratch.empty()) return 1;
    int status = 0;
    for (const StageSource& s : stages) {
        InputScript script;
        if (!record_stage(s, script)) {
            std::fprintf(stderr, "web_scripts: stage %d's solution does not clear it\n", s.number);
            status = 1;
            continue;
        }
        if (!write_script(out, script)) status = 1;
    }
    leave_scratch_folder(scratch);
    for (int i = 1; i <= random_count; i++)
        if (!write_script(out, random_script(i, frames, rng))) status = 1;
    std::printf("web_scripts: %zu stage scripts, %d random scripts of %d frames in %s\n",
                stages.size(), random_count, frames, out.c_str());
    return status;
}
