// State shared by the files of the SDL layer. Only src/platform/ sees it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SdlLayer {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // The game draws into one of two 600 by 400 pictures while the other
    // holds the frame last shown, which a pause keeps on screen. Both null
    // when the renderer has no target textures: the game then draws straight
    // into the window, unscaled.
    SDL_Texture* pictures[2] = {nullptr, nullptr};
    int drawing = 0; // index of the picture the game draws into
    // SDL's software renderer copies each picture into the window pixel by
    // pixel: where the window shows the picture at its own size, the game
    // draws straight into the window instead, and a pause reads the frame
    // back from there.
    bool software = false;
    bool target_chosen = false;    // for the frame being drawn
    bool into_window = false;      // that frame goes straight into the window
    bool window_has_frame = false; // the last frame shown is only in the window
    // A clear asked for and not yet made: made before the next draw, unless
    // that draw covers the whole picture anyway (the title does, each frame).
    bool clear_pending = false;
    // A window message came since the last present: the window's pixels may
    // no longer be the last frame's (resized, exposed, a device reset).
    bool window_disturbed = false;
    bool started = false;
    bool closed = false;     // the user has closed the window: stays so
    bool focus_lost = false; // set by an explicit focus-lost event only
    bool minimised = false;
    bool paused = false; // by the player's key; the window's focus pauses as well
    bool muted = false;
    bool editor_keys = false;     // the stage editor takes Escape, P and M for its own
    int32_t blend_mode = 0;       // BLEND_ADDITIVE, or anything else for plain
    int32_t blend_strength = 255; // already clamped to 0..255
    int32_t image_file_reads = 0;
    int32_t text_renders = 0;
};

extern SdlLayer sdl;

// Files by name. The lookup is heterogeneous: a name from the game is found
// without building a std::string, so the hot path (every particle spawn)
// allocates nothing.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <typename T> using NameMap = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

// Each concern opens and closes its own part; platform_start and
// platform_end call these in order.
void images_close();
void text_find_font(); // asks fontconfig for the font; text_open opens it
bool text_open();
void text_close();
void sound_open();
void sound_close();
void input_open();
void input_close();
void pacing_open();

// --- sdl_files.cpp: host files, for every part of the layer ---
// An open descriptor of the regular file at `path` (a host path), its size
// in `size` when given; -1 with errno set when it is missing or not a
// regular file. Never waits for a writer: a pipe or a device is refused.
int open_regular_file(const std::string& path, int64_t* size);
// Reads the regular file at `path` whole into `bytes`; false, with `bytes`
// empty, when it is missing, not a regular file or longer than `limit` bytes.
bool read_whole_file(const std::string& path, size_t limit, std::vector<uint8_t>* bytes);
// Replaces the file at `path` with `bytes` through a fresh temporary beside
// it, synced and renamed over it, so that no crash, full disk, link or second
// writer leaves a broken file; 0 or an errno value.
int replace_file(const std::string& path, const char* bytes, size_t size);
// The folder of the running program; "" when it cannot be told.
std::string executable_folder();

// Routes the libraries' own messages through log_once, each shown once per
// run from here on; before SDL starts.
void logging_open();
// The same for the MIDI synthesiser alone, which may be loaded later.
void synthesiser_logging_open();
// Writes `text` and a newline to stderr the first time it is given in this
// run, never again; past a few dozen distinct texts, nothing more.
void log_once(const char* text);

// While the game is held: effects and music stand still; muted: silent.
void sound_pause(bool paused);
void sound_mute(bool muted);
// Before each draw: sets the frame's draw target, and makes the clear the
// game asked for unless the draw `covers` the whole picture, leaving none of
// the cleared pixels showing.
void prepare_draw(bool covers = false);
// Draws `text` with its centre at (cx, cy) of the current draw target.
void text_draw_centred(int cx, int cy, uint32_t colour, const char* text);

// --- sdl_draw_list.cpp: the frame's draws, kept until present ---
// The game's draw calls only record; these draw for real, at once.
void draw_image_now(int32_t x, int32_t y, int32_t image, int32_t transparent);
void draw_image_rotated_now(int32_t cx, int32_t cy, double scale, double angle, int32_t image,
                            int32_t transparent, int32_t mirror);
void draw_text_now(int32_t x, int32_t y, uint32_t colour, std::string_view text);
void record_clear();
void record_image(int32_t x, int32_t y, int32_t image, int32_t transparent);
void record_rotated_image(int32_t cx, int32_t cy, double scale, double angle, int32_t image,
                          int32_t transparent, int32_t mirror);
void record_text(int32_t x, int32_t y, uint32_t colour, std::string_view text);
// Draws what the frame has recorded and not yet drawn.
void draw_recorded();
// True when the frame asks for exactly the draws of the frame last presented
// and nothing of it is drawn yet: with `window_holds_last_frame`, the window
// already shows it.
bool frame_unchanged(bool window_holds_last_frame);
// After each present: the frame becomes the last frame; `kept` when it was
// shown again without drawing.
void frame_presented(bool kept);
// Draws the frame last presented again, from its draws, into the current
// target; false, drawing nothing, where they do not make the whole picture
// (no clear first).
bool draw_shown_frame();
void draw_list_reset();

// The stage editor's play-test feeds the game a pointer of its own: true
// (with the fields asked for) while it does.
bool steered_mouse(int32_t* x, int32_t* y, int32_t* buttons);
// Finds the data folder afresh (sdl_files.cpp). False, after telling the
// player on stderr and in a message box, when no folder holds the data.
bool files_open();
// The host path of a game file name: under the data folder found, or under
// the working directory before one is (a host path stays as it is).
std::string data_file_path(const char* file_name);
