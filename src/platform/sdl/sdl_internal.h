// What the files of the SDL layer share, grouped by the file that defines it:
// the header is the layer's map. Only src/platform/ sees it.
#pragma once

#include "platform/host/host.h"
#include "platform/platform_tools.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// --- sdl_start.cpp: start-up and shut-down ---
// Cleared at each start and end.
struct SdlLayer {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool started = false;
    int32_t image_file_reads = 0; // since the start (sdl_images.cpp counts)
    int32_t text_renders = 0;     // since the start (sdl_text.cpp counts)
};
extern SdlLayer sdl;
// Before SDL_Init: SDL is told to try no Wayland where none runs.
void leave_out_absent_wayland();

// Files by name. The lookup is heterogeneous: a name from the game is found
// without building a std::string, so the hot path (every particle spawn)
// allocates nothing.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <typename T> using NameMap = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

// --- sdl_gl_probe.cpp: the GL renderer's name, asked of a child ---
// Starts the child, unless the renderer is chosen without it (a driver asked
// for by name, the dummy or offscreen video driver): then no child.
Child start_gl_probe();
// The GL renderer's name as the child saw it; empty when there is none, the
// child failed or took longer than a few seconds. Ends the child.
std::string gl_probe_answer(const Child& probe);
// Ends the child, whether it has answered or not.
void stop_gl_probe(const Child& probe);
// Whether the last start_gl_probe saw no GPU device and so started no child:
// GL there is a software rasteriser, as the child would have answered.
bool gl_probe_found_no_gpu();

// --- sdl_present.cpp: the frame's draw target and present ---
// Makes the two pictures the frames are drawn into; false where the renderer
// has none. `software`: the renderer is SDL's own software renderer.
bool present_open(bool software);
void present_close();
void present_forget(); // clears its state, with the layer
// Before each draw: sets the frame's draw target, and makes the clear the
// game asked for unless the draw `covers` the whole picture, leaving none of
// the cleared pixels showing.
void prepare_draw(bool covers = false);
void clear_before_next_draw(); // the clear the game asked for, made by prepare_draw
// Draws what the frame has asked for so far; a frame without a draw shows
// cleared.
void draw_frame_so_far();
// A window message came: the window's pixels may no longer be the last frame.
void window_disturbed();
// The picture the frame is drawn into and the one holding the frame last
// shown; nullptr without pictures.
SDL_Texture* drawn_picture();
SDL_Texture* shown_picture();
// Whether the last frame shown went straight into the window and is only
// there; forget_window_frame: it no longer is.
bool window_holds_last_frame();
void forget_window_frame();
// The software renderer shows the picture at its own size: the window's
// pixels are the picture's.
bool window_shows_picture_unscaled();
// Makes `picture` the frame's draw target.
void target_picture(SDL_Texture* picture);
// Copies `picture` into the window at its scale, black bars around.
void put_picture_in_window(SDL_Texture* picture);
// The next draw chooses the frame's target afresh.
void release_frame_target();
// After reading the window: the frame's own target again.
void restore_frame_target();

// --- sdl_pacing.cpp: frame pacing ---
void pacing_open();
// After the game was held: a fresh schedule and a fresh vsync check.
void pacing_resume();
// Shows the window's frame, paced as chosen.
void present_paced();

// --- sdl_held_picture.cpp ---
// Shows the last frame dimmed, with a caption, and presents it.
void show_held_picture();

// --- sdl_notice.cpp: a short caption over the window ---
// Shows `caption` (a string that lives for ever) for about a second and a
// half of wall time, from the next present on.
void notice_show(const char* caption);
// Whether a caption is to be shown at this present.
bool notice_due();
// Lays the caption over the window, after the frame is in it.
void notice_over_window();
void notice_forget(); // with the layer

// --- sdl_messages.cpp: window messages and the window's own keys ---
void window_messages_forget(); // clears its state, with the layer
// The stage editor takes Escape, P and M for its own.
void leave_keys_to_editor();
bool window_close_came_from_window(); // the last close: its button, not a signal
void window_keep_open();              // the editor asked instead of closing

// --- sdl_draw_list.cpp: the frame's draws, kept until present ---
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
// Empties the list and sets the blend back to plain, with the layer.
void draw_list_reset();

// --- sdl_images.cpp ---
// Draw at once, with the blend the draw was asked under (BLEND_ADDITIVE, or
// anything else for plain; the strength already clamped to 0..255).
void draw_image_now(int32_t x, int32_t y, int32_t image, int32_t transparent, int32_t blend_mode,
                    int32_t blend_strength);
void draw_image_rotated_now(int32_t cx, int32_t cy, double scale, double angle, int32_t image,
                            int32_t transparent, int32_t mirror, int32_t blend_mode,
                            int32_t blend_strength);
void images_close();
// A PNG of the data folder through the same bounded reader, neither counted
// nor said when missing or damaged; nullptr then. The caller frees it.
SDL_Surface* quiet_png_surface(const char* file_name);

// --- sdl_text.cpp ---
void text_find_font(); // asks fontconfig for the font; text_open opens it
bool text_open();
void text_close();
void draw_text_now(int32_t x, int32_t y, uint32_t colour, std::string_view text);
// Draws `text` with its centre at (cx, cy) of the current draw target.
void text_draw_centred(int cx, int cy, uint32_t colour, const char* text);
// The same into whatever the renderer targets now, nothing prepared first.
void text_put_centred(int cx, int cy, uint32_t colour, const char* text);

// --- sdl_sound.cpp ---
void sound_open();
void sound_close();
// While the game is held: effects and music stand still; muted: silent.
void sound_pause(bool paused);
void sound_mute(bool muted);

// --- sdl_input.cpp ---
void input_open();
void input_close();
// Controllers coming and going; mouse presses, held for the frame.
void input_handle_event(const SDL_Event& event);
// Before the frame's messages, and after a hold: presses of earlier frames
// (or of the hold) are over.
void input_frame_begins();

// --- sdl_editor.cpp ---
// The stage editor's play-test feeds the game a pointer of its own: true
// (with the fields asked for) while it does.
bool steered_mouse(int32_t* x, int32_t* y, int32_t* buttons);

// --- sdl_log.cpp ---
// Routes the libraries' own messages to the log (host.h), each shown once
// per run from here on; before SDL starts.
void logging_open();
// The same for the MIDI synthesiser alone, which may be loaded later.
void synthesiser_logging_open();

// --- sdl_random.cpp ---
void random_seed(); // afresh at each start

// --- sdl_trace.cpp ---
// Tells the tracer, if any, that `step` begins or ends.
void trace_mark(PlatformStep step, bool begins);
