// Plays the real game frame by frame against the recording platform double:
// stage files written into a scratch folder, a script of timed inputs, and a
// record of the frames on which the phase changed. Small on purpose, so that
// a stage-solution checker can reuse it as it is.
#pragma once

#include "content/content.h"
#include "content/stage_format.h"
#include "core/game_state.h"
#include "fake_platform.h"
#include "shell/shell.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

// One input held from `frame` (0 = the first frame run) for `frames` frames.
// Inputs that overlap add their pad bits and buttons; the later one in the
// script sets the mouse position.
struct ScenarioInput {
    int frame = 0;
    int frames = 1;
    int32_t pad = 0;
    int32_t mouse_x = 0, mouse_y = 0;
    int32_t buttons = 0; // 1 left, 2 right
};

inline ScenarioInput press_confirm(int frame) {
    return {frame, 1, PAD_CONFIRM, 0, 0, 0};
}

// Left button held for one frame over the centre of cell (col, row).
inline ScenarioInput click_cell(int frame, int col, int row) {
    return {frame, 1, 0, col * CELL_PIXELS + CELL_PIXELS / 2, row * CELL_PIXELS + CELL_PIXELS / 2,
            1};
}

// A stage drawn as it shows on screen in the stage sources' legend: 20
// strings of 20 characters, top row first. Turned into the file's layout,
// which lists the board column by column. Characters outside the legend are
// a test error.
inline std::string stage_from_picture(const std::vector<std::string>& rows) {
    if (rows.size() != BOARD_SIZE) throw std::invalid_argument("a stage has 20 rows");
    int32_t cells[BOARD_SIZE][BOARD_SIZE];
    for (int r = 0; r < BOARD_SIZE; r++) {
        if (rows[r].size() != BOARD_SIZE) throw std::invalid_argument("a row has 20 cells");
        for (int c = 0; c < BOARD_SIZE; c++) {
            const LegendEntry* e = legend_by_symbol(rows[r][c]);
            if (!e) throw std::invalid_argument("unknown cell character");
            cells[c][r] = e->code;
        }
    }
    return stage_file_text(cells);
}

// The double's disk holding date/stages/brocksN.txt for the given texts
// (stage 1 first) for the life of the object; the game's save lands there too.
struct ScenarioFolder {
    FakeFiles files;
    explicit ScenarioFolder(const std::vector<std::string>& stage_texts) {
        for (size_t i = 0; i < stage_texts.size(); i++)
            files.write("date/stages/" + stage_file_name(static_cast<int>(i) + 1), stage_texts[i]);
    }
};

// Frames (0-based) on which the phase first ended up as each value; -1 if
// it never did.
struct ScenarioRun {
    int frames_run = 0;
    int first_play_frame = -1; // first frame that ended in Play
    int clear_frame = -1;      // first frame that ended in Clear
    int miss_frame = -1;       // first frame that ended in Ready after play began
    int game_over_frame = -1;  // first frame that ended in GameOver
};

// Starts the program's state as at start-up (assets included, the platform
// double fresh and not recording), then runs up to `max_frames` frames with
// the inputs of `script`. Stops after the first clear when asked to.
inline ScenarioRun run_scenario(const std::vector<ScenarioInput>& script, int max_frames,
                                bool stop_at_clear = false) {
    fake_reset();
    fake.recording = false;
    game_state_init();
    load_assets();

    ScenarioRun run;
    for (int f = 0; f < max_frames; f++) {
        fake.pad = 0;
        fake.mouse_buttons = 0;
        for (const ScenarioInput& in : script) {
            if (f < in.frame || f >= in.frame + in.frames) continue;
            fake.pad |= in.pad;
            fake.mouse_buttons |= in.buttons;
            fake.mouse_x = in.mouse_x;
            fake.mouse_y = in.mouse_y;
        }
        run_frame();
        run.frames_run = f + 1;

        auto first = [f](int& slot) {
            if (slot < 0) slot = f;
        };
        if (game.phase == Play) first(run.first_play_frame);
        if (game.phase == Clear) first(run.clear_frame);
        if (game.phase == Ready && run.first_play_frame >= 0) first(run.miss_frame);
        if (game.phase == GameOver) first(run.game_over_frame);
        if (stop_at_clear && run.clear_frame >= 0) break;
    }
    return run;
}
