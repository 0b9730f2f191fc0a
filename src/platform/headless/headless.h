// The headless backend: the seam of platform.h played from a record instead
// of a window, as a null video system would. Pad, mouse, window and random
// numbers come from what the program scripts in the record; files live in
// the record (or, for tools that play the real data, in the working
// directory); draws, texts and sounds show nothing, but an observer may hear
// of every call. The tools that play the game without a window link it (the
// stage verifier and depth probe, the soak, the fuzzers, the headless
// bench); the unit tests' recording double is built on it.
#pragma once

#include "platform/platform.h"
#include "platform/platform_packs.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Every call of the seam an observer hears of.
enum class HeadlessOp {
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
    Messages,         // platform_process_messages
    ReadMouse,        // platform_read_mouse
    ReadMouseButtons, // platform_read_mouse_buttons
    ReadFile,         // a data or saved file, whether or not it is there
    WriteFile,        // a saved file replaced
    Random,
};

// One call, with what it was given and what it answered.
struct HeadlessCall {
    HeadlessOp op = HeadlessOp::Start;
    int32_t x = 0, y = 0; // position or centre; map_key: bit and PadKey;
                          // load_sound: buffers; random: n
    int32_t handle = 0;   // image or sound handle; blend: mode
    int32_t transparent = 0;
    int32_t mirror = 0;
    int32_t strength = 0; // blend strength
    double scale = 0, angle = 0;
    uint32_t colour = 0;
    std::string text; // formatted text, or the file name of a load, music or file
    std::string format;
};

struct HeadlessPlatform {
    // What the program scripts.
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
    // The record's disk: contents by name with '/' ("date/save.dat"). Data
    // files and saved files share it. Like a disk it outlives headless_reset
    // (a new run of the program).
    std::map<std::string, std::string> files;
    // Tools that play the real stage files set this: files then live in the
    // working directory instead (plain reads and writes, no crash safety).
    // Kept over headless_reset.
    bool files_on_disk = false;
    bool saves_fail = false; // every write fails and changes nothing

    // A pack played (platform_packs.h), for this run: data files that read
    // as these bytes, by name with '/'; the prefix of the saved files' names
    // on the record's disk ("packs/KEY/"), "" for the game's own saves; and
    // every message that stopped a start. Packs are read from `files` too,
    // a folder being the names below it.
    std::map<std::string, std::string> served;
    std::string pack_saves;
    std::vector<std::string> start_failures;

    // What the run keeps.
    std::map<std::string, int32_t> image_handles; // file name -> handle
    std::map<std::string, int32_t> sound_handles;
    int frames_presented = 0;
    uint32_t lcg = 12345; // fallback random source once `randoms` is empty

    // Hears every call as it is played, when set (the recording double sets
    // it; kept over headless_reset). Texts are formatted only for it.
    void (*observe)(const HeadlessCall& call) = nullptr;
};

// The record the headless platform plays from. A tool's is the backend's own
// (headless_record.cpp); the unit tests' recording double defines `headless`
// as its own record instead, with the recorded calls beside it.
extern HeadlessPlatform& headless;

// Back to a fresh record for a new run of the program: all but the files,
// where they live and the observer.
void headless_reset();
