// A recording double of the platform for unit tests: the headless backend
// (src/platform/headless/: scripted pad, mouse, window state and random
// numbers, files held in memory, so no test of the game touches the disk)
// with every draw, blend change, text, sound and music call recorded with its
// arguments, and counts of what the game read.
#pragma once

#include "platform/headless/headless.h"
#include "platform/platform.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

using FakeOp = HeadlessOp;
using FakeCall = HeadlessCall;

// What the test scripts is the headless record's (pad, mouse_x, randoms,
// files, on_messages, ...); what the double saw is below.
struct FakePlatform : HeadlessPlatform {
    FakePlatform(); // listens to every call of the headless platform

    bool recording = true; // off for long headless runs

    // What the double saw.
    // Every call while recording but those counted below: mouse and file
    // reads, writes, messages and random numbers.
    std::vector<FakeCall> calls;
    std::map<std::string, int> image_loads; // file name -> number of load calls
    int file_reads = 0;                     // read calls, whether or not the file was there
    int file_writes = 0;                    // writes that replaced a file
    int messages_calls = 0;
    int mouse_position_reads = 0;
    int mouse_button_reads = 0;
    std::vector<int32_t> random_limits; // n of each platform_random call while recording

    std::vector<FakeCall> of(FakeOp op) const; // recorded calls of one kind
    std::vector<std::string> texts() const;    // formatted texts in order
};

// The headless platform's record in the tests.
extern FakePlatform fake;

// Back to a fresh double (and nothing else: the game state is the test's).
// The files stay, as a disk outlives a run of the program.
void fake_reset();

// An empty disk of the double for the life of the object: what a test
// writes there is gone afterwards. Names with '/' ("date/save.dat").
struct FakeFiles {
    FakeFiles() { fake.files.clear(); }
    ~FakeFiles() { fake.files.clear(); }
    FakeFiles(const FakeFiles&) = delete;
    FakeFiles& operator=(const FakeFiles&) = delete;

    static void write(const std::string& name, const std::string& contents) {
        fake.files[name] = contents;
    }
    static bool exists(const std::string& name) { return fake.files.count(name) != 0; }
    static std::string read(const std::string& name) { // "" when absent
        auto it = fake.files.find(name);
        return it == fake.files.end() ? "" : it->second;
    }
    static void remove(const std::string& name) { fake.files.erase(name); }
};
