#include "draw_list.h"

#include <cstdarg>
#include <cstdio>

DrawCapture capture;

// The real operations and their stand-ins, declared in pairs and joined by
// the linker's --wrap on the mangled names (listed in cmake/perf.cmake).
#define WRAPPED(ret, name, mangled, params)                                                        \
    ret real_##name params __asm__("__real_" mangled);                                             \
    ret wrap_##name params __asm__("__wrap_" mangled);
WRAPPED(int32_t, load_image, "_Z19platform_load_imagePKc", (const char* file_name))
WRAPPED(void, draw_image, "_Z19platform_draw_imageiiii",
        (int32_t x, int32_t y, int32_t image, int32_t transparent))
WRAPPED(void, draw_image_rotated, "_Z27platform_draw_image_rotatediiddiii",
        (int32_t cx, int32_t cy, double scale, double angle, int32_t image, int32_t transparent,
         int32_t mirror))
WRAPPED(void, set_blend_mode, "_Z23platform_set_blend_modeii", (int32_t mode, int32_t strength))
WRAPPED(void, draw_text, "_Z18platform_draw_textiijPKcz",
        (int32_t x, int32_t y, uint32_t colour, const char* format, ...))

int32_t wrap_load_image(const char* file_name) {
    int32_t handle = real_load_image(file_name);
    if (handle > 0 && file_name) capture.files.emplace(handle, file_name);
    return handle;
}

void wrap_draw_image(int32_t x, int32_t y, int32_t image, int32_t transparent) {
    capture.draws_seen++;
    if (capture.on) {
        DrawOp op;
        op.kind = DrawKind::Image;
        op.x = x;
        op.y = y;
        op.image = image;
        op.transparent = transparent;
        capture.ops.push_back(op);
    }
    real_draw_image(x, y, image, transparent);
}

void wrap_draw_image_rotated(int32_t cx, int32_t cy, double scale, double angle, int32_t image,
                             int32_t transparent, int32_t mirror) {
    capture.draws_seen++;
    if (capture.on) {
        DrawOp op;
        op.kind = DrawKind::Rotated;
        op.x = cx;
        op.y = cy;
        op.scale = scale;
        op.angle = angle;
        op.image = image;
        op.transparent = transparent;
        op.mirror = mirror;
        capture.ops.push_back(op);
    }
    real_draw_image_rotated(cx, cy, scale, angle, image, transparent, mirror);
}

void wrap_set_blend_mode(int32_t mode, int32_t strength) {
    if (capture.on) {
        DrawOp op;
        op.kind = DrawKind::Blend;
        op.mode = mode;
        op.strength = strength;
        capture.ops.push_back(op);
    }
    real_set_blend_mode(mode, strength);
}

// A variadic call cannot be forwarded as it is: the text is formatted here
// and handed on whole (the layer then formats "%s" of it, a copy of a few
// bytes).
void wrap_draw_text(int32_t x, int32_t y, uint32_t colour, const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    capture.draws_seen++;
    if (capture.on) {
        DrawOp op;
        op.kind = DrawKind::Text;
        op.x = x;
        op.y = y;
        op.colour = colour;
        op.text = buffer;
        capture.ops.push_back(op);
    }
    real_draw_text(x, y, colour, "%s", buffer);
}

void replay_through_layer(const std::vector<DrawOp>& ops) {
    for (const DrawOp& op : ops) {
        switch (op.kind) {
        case DrawKind::Image: real_draw_image(op.x, op.y, op.image, op.transparent); break;
        case DrawKind::Rotated:
            real_draw_image_rotated(op.x, op.y, op.scale, op.angle, op.image, op.transparent,
                                    op.mirror);
            break;
        case DrawKind::Blend: real_set_blend_mode(op.mode, op.strength); break;
        case DrawKind::Text: real_draw_text(op.x, op.y, op.colour, "%s", op.text.c_str()); break;
        }
    }
}

std::map<std::string, std::vector<DrawOp>> split_by_part(const std::vector<DrawOp>& ops,
                                                         int32_t player_image) {
    std::map<std::string, std::vector<DrawOp>> parts;
    int32_t mode = 0;
    for (const DrawOp& op : ops) {
        std::string part;
        switch (op.kind) {
        case DrawKind::Blend:
            mode = op.mode;
            part = "glow";
            break;
        case DrawKind::Text: part = "panel texts"; break;
        case DrawKind::Image:
            if (mode == 2)
                part = "glow";
            else if (op.x == 0 && op.y == 0)
                part = "background";
            else if (op.x == 400 && op.y == 0)
                part = "panel image";
            else if (op.x >= 400)
                part = "panel icons";
            else
                part = "cells";
            break;
        case DrawKind::Rotated:
            if (!op.transparent)
                part = "enemies";
            else if (op.image == player_image && op.scale == 1.0)
                part = "player";
            else
                part = "particles";
            break;
        }
        parts[part].push_back(op);
    }
    return parts;
}
