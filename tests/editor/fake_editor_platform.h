// The editor's platform extras for unit tests: files held in memory, keys
// and wheel steps scripted, children never started.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

struct FakeEditorPlatform {
    std::map<std::string, std::string> files; // host path -> bytes
    std::map<std::string, bool> unreadable;   // paths that exist but cannot be read
    bool fail_writes = false;
    int writes = 0;
    std::deque<int32_t> keys;
    int32_t wheel = 0;
    int steered = 0;
    int32_t steer_x = 0, steer_y = 0, steer_buttons = 0;
    bool typing = false;
    std::string typed; // what the designer types while typing is on
    std::string clipboard;
    bool close_from_window = true;
    int kept_open = 0;                 // closes the editor answered with a question
    std::vector<std::string> programs; // paths that are programs
    std::vector<std::string> scratch_made, scratch_removed;
    struct StartedChild {
        std::string program;
        std::vector<std::string> args;
        std::string output_path;
    };
    std::vector<StartedChild> children;
    std::map<int, int> child_status; // id -> exit status once it has ended
    std::vector<int> stopped;        // children stopped
};

extern FakeEditorPlatform fake_editor;
void fake_editor_reset();
