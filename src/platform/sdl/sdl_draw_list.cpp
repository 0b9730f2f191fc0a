// A frame's draws, kept as a list until present. Where the last frame is
// still in the window and the new frame asks for exactly the same draws, the
// window already shows it: present shows it again without drawing a pixel.
// Still screens (the title above all) then cost a present a frame, not a
// redraw of 240,000 pixels and their texts.
#include "platform/platform.h"
#include "platform/platform_tools.h"
#include "platform/sdl/sdl_internal.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using DrawKind = FrameDrawKind;
using DrawCommand = FrameDraw; // two equal commands draw the same pixels

// Cleared with the layer (draw_list_reset), but for keep_unchanged.
struct DrawList {
    // The frame being made: the first `made` entries (the rest keep their
    // strings' storage for the next frames). `drawn` of them are drawn.
    std::vector<DrawCommand> making;
    size_t made = 0;
    size_t drawn = 0;
    // Something of this frame reached the draw target before the frame's
    // last clear: the target no longer holds the last frame.
    bool touched = false;
    // The frame last presented, as made.
    std::vector<DrawCommand> shown;
    size_t shown_count = 0;
    bool keep_unchanged = true;
    int32_t frames_kept = 0;
    // The blend the game set last, which the images it draws next are
    // recorded with.
    int32_t blend_mode = BLEND_PLAIN;
    int32_t blend_strength = BLEND_FULL_STRENGTH; // already clamped to 0..255
};

DrawList list;

DrawCommand& next_command(DrawKind kind) {
    if (list.made == list.making.size()) list.making.emplace_back();
    DrawCommand& command = list.making[list.made++];
    command.text.clear(); // its storage serves the next frames' texts
    command = DrawCommand{.kind = kind, .text = std::move(command.text)};
    return command;
}

void record_blend(DrawCommand* command) {
    command->blend_mode = list.blend_mode;
    command->blend_strength = list.blend_strength;
}

void run(const DrawCommand& command) {
    switch (command.kind) {
    case DrawKind::Clear: clear_before_next_draw(); return;
    case DrawKind::Text: draw_text_now(command.x, command.y, command.colour, command.text); return;
    case DrawKind::Image:
        draw_image_now(command.x, command.y, command.image, command.transparent, command.blend_mode,
                       command.blend_strength);
        return;
    case DrawKind::RotatedImage:
        draw_image_rotated_now(command.x, command.y, command.scale, command.angle, command.image,
                               command.transparent, command.mirror, command.blend_mode,
                               command.blend_strength);
        return;
    }
}

bool same_as_shown() {
    if (list.made != list.shown_count) return false;
    for (size_t i = 0; i < list.made; i++)
        if (!(list.making[i] == list.shown[i])) return false;
    return true;
}

} // namespace

void draw_list_reset() {
    bool keep_unchanged = list.keep_unchanged;
    list = DrawList{};
    list.keep_unchanged = keep_unchanged;
}

void platform_set_blend_mode(int32_t mode, int32_t strength) {
    list.blend_mode = mode;
    list.blend_strength = strength < 0                     ? 0
                          : strength > BLEND_FULL_STRENGTH ? BLEND_FULL_STRENGTH
                                                           : strength;
}

void record_clear() {
    // A clear hides everything drawn before it: the frame's picture is the
    // clear and what follows.
    if (list.drawn > 0) list.touched = true;
    list.made = list.drawn = 0;
    next_command(DrawKind::Clear);
}

void record_image(int32_t x, int32_t y, int32_t image, int32_t transparent) {
    DrawCommand& command = next_command(DrawKind::Image);
    command.x = x;
    command.y = y;
    command.image = image;
    command.transparent = transparent;
    record_blend(&command);
}

void record_rotated_image(int32_t cx, int32_t cy, double scale, double angle, int32_t image,
                          int32_t transparent, int32_t mirror) {
    DrawCommand& command = next_command(DrawKind::RotatedImage);
    command.x = cx;
    command.y = cy;
    command.scale = scale;
    command.angle = angle;
    command.image = image;
    command.transparent = transparent;
    command.mirror = mirror;
    record_blend(&command);
}

void record_text(int32_t x, int32_t y, uint32_t colour, std::string_view text) {
    DrawCommand& command = next_command(DrawKind::Text);
    command.x = x;
    command.y = y;
    command.colour = colour;
    command.text.assign(text);
}

void draw_recorded() {
    while (list.drawn < list.made) run(list.making[list.drawn++]);
}

// The window shows the last frame only where that frame went straight into
// it and no window message came since; the frame must start with a clear, or
// its picture would depend on what lay under it.
bool frame_unchanged(bool window_holds_last_frame) {
    return list.keep_unchanged && window_holds_last_frame && !list.touched && list.drawn == 0 &&
           list.made > 0 && list.making[0].kind == DrawKind::Clear && same_as_shown();
}

void frame_presented(bool kept) {
    if (kept) list.frames_kept++;
    std::swap(list.making, list.shown);
    list.shown_count = list.made;
    list.made = list.drawn = 0;
    list.touched = false;
}

bool draw_shown_frame() {
    if (list.shown_count == 0 || list.shown[0].kind != DrawKind::Clear) return false;
    for (size_t i = 0; i < list.shown_count; i++) run(list.shown[i]);
    return true;
}

void platform_draw_now() {
    if (sdl.started) draw_recorded();
}

void platform_keep_unchanged_frames(int on) {
    list.keep_unchanged = on != 0;
}

int32_t platform_frames_kept() {
    return list.frames_kept;
}

const FrameDraw* platform_frame_draws(int32_t* count) {
    *count = static_cast<int32_t>(list.made);
    return list.making.data();
}
