// The editor's platform extras for unit tests: files held in memory, keys
// and wheel steps scripted, children never started.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

struct FakeEditorPlatform {
    std::map<std::string, std::string> files; // host path -> bytes
    std::map<std::string, bool> unreadable;   // paths that exist but cannot be read
    bool fail_writes = false;
    int writes = 0;
    std::deque<int32_t> keys;
    int32_t wheel = 0;
    int steered = 0;
    int32_t steer_x = 0, steer_y = 0, steer_buttons = 0;
};

extern FakeEditorPlatform fake_editor;
void fake_editor_reset();
