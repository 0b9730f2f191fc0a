// A started editor over the platform doubles, driven a frame at a time as a
// designer drives the window: keys, the pointer, what the panel says.
#pragma once

#include "editor/editor.h"

#include "content/content.h"
#include "fake_editor_platform.h"
#include "fake_platform.h"
#include "platform/platform.h"
#include "platform/platform_editor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

struct EditorWindow : ::testing::Test {
    std::unique_ptr<Editor> editor = std::make_unique<Editor>(); // too big for the stack

    void SetUp() override {
        game_state_init();
        fake_reset();
        fake_editor_reset();
        load_assets();
    }
    void TearDown() override { editor_end(editor.get()); }

    void start(const std::string& path) {
        std::string why;
        ASSERT_TRUE(editor_start(editor.get(), path, &why)) << why;
        frame();
    }
    // One frame as the program's loop runs it; the texts it drew are kept.
    void frame() {
        fake.calls.clear();
        editor_frame(editor.get());
        platform_present();
        platform_clear();
    }
    void press(int32_t key) {
        fake_editor.keys.push_back(key);
        frame();
    }
    void point_at(int32_t x, int32_t y, int32_t buttons) {
        fake.mouse_x = x;
        fake.mouse_y = y;
        fake.mouse_buttons = buttons;
    }
    // A left click on a board cell: pressed for a frame, then released.
    void paint_cell(int col, int row) {
        point_at(col * CELL_PIXELS + 5, row * CELL_PIXELS + 5, MOUSE_LEFT);
        frame();
        point_at(col * CELL_PIXELS + 5, row * CELL_PIXELS + 5, 0);
        frame();
    }
    // Everything the last frame wrote, one text a line.
    std::string panel_text() const {
        std::string all;
        for (const std::string& text : fake.texts()) all += text + "\n";
        return all;
    }
    // Whether the texts say `part`, read across the lines they wrap into.
    bool panel_says(const std::string& part) const {
        std::string spaced, joined;
        for (const std::string& text : fake.texts()) {
            spaced += text + " ";
            joined += text;
        }
        return spaced.find(part) != std::string::npos || joined.find(part) != std::string::npos;
    }
};
