// A recorded or made-up input stream for the headless game: what the pad,
// the mouse and its buttons hold in every frame from program start, and the
// save file the run starts with. The native program and its WebAssembly
// build replay the same scripts, frame by frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FrameInput {
    int32_t pad = 0;
    int32_t mouse_x = 0, mouse_y = 0;
    int32_t buttons = 0;
    bool operator==(const FrameInput&) const = default;
};

struct InputScript {
    std::string name;
    bool has_save = false; // else the run starts without a save file
    std::string save;      // the save file's bytes, escaped in the text form
    std::vector<FrameInput> frames;
};

// The text form: a "brickwalk-input 1" line, "name NAME", optional
// "save BYTES" (C-style escapes for anything outside printable ASCII), then
// "COUNT PAD X Y BUTTONS" lines, each input held for COUNT frames. '#'
// starts a comment line.
std::string script_text(const InputScript& script);
// False with `error` set when the text is not a script.
bool parse_script(const std::string& text, InputScript& out, std::string& error);
