// A recording double of the platform for unit tests: scripted pad, mouse,
// window state and random numbers; every draw, blend change, text, sound and
// music call recorded with its arguments.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

enum class FakeOp {
    Start,
    End,
    MapKey,
    Present,
    Clear,
    LoadImage,
    DrawImage,
    DrawRotated,
    Blend,
    Text,
    LoadSound,
    PlaySound,
    PlayMusic,
};

struct FakeCall {
    FakeOp op = FakeOp::Start;
    int32_t x = 0, y = 0; // position or centre; map_key: bit and PadKey
    int32_t handle = 0;   // image or sound handle; blend: mode
    int32_t transparent = 0;
    int32_t mirror = 0;
    int32_t strength = 0; // blend strength
    double scale = 0, angle = 0;
    uint32_t colour = 0;
    std::string text; // formatted text, or the file name of a load or music
    std::string format;
};

struct FakePlatform {
    // What the test scripts.
    int start_result = 0;
    int32_t pad = 0;
    int32_t mouse_x = 0, mouse_y = 0;
    int32_t mouse_buttons = 0;
    bool window_closed = false;
    std::deque<int32_t> randoms;            // next values of platform_random
    std::vector<std::string> missing_files; // loads of these names fail with -1
    // Called at every process-messages call, before it answers; it sees how
    // many frames have run and may change the inputs or close the window.
    std::function<void(int frames_run)> on_messages;
    bool recording = true; // off for long headless runs

    // What the double saw.
    std::vector<FakeCall> calls;
    std::map<std::string, int32_t> image_handles; // file name -> handle
    std::map<std::string, int32_t> sound_handles;
    std::map<std::string, int> image_loads; // file name -> number of load calls
    int frames_presented = 0;
    int messages_calls = 0;
    int mouse_position_reads = 0;
    int mouse_button_reads = 0;
    uint32_t lcg = 12345;               // fallback random source once `randoms` is empty
    std::vector<int32_t> random_limits; // n of each platform_random call while recording

    std::vector<FakeCall> of(FakeOp op) const; // recorded calls of one kind
    std::vector<std::string> texts() const;    // formatted texts in order
};

extern FakePlatform fake;

// Back to a fresh double (and nothing else: the game state is the test's).
void fake_reset();
