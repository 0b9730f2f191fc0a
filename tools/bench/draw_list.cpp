#include "draw_list.h"

#include <cstdarg>
#include <cstdio>

DrawCapture capture;

// The real operations and their stand-ins, joined by the linker's --wrap on
// the mangled names (listed in cmake/perf.cmake).
#define SYMBOL(name) __asm__(name)
int32_t real_load_image(const char* file_name) SYMBOL("__real__Z19platform_load_imagePKc");
void real_draw_image(int32_t x, int32_t y, int32_t image, int32_t transparent)
    SYMBOL("__real__Z19platform_draw_imageiiii");
void real_draw_image_rotated(int32_t cx, int32_t cy, double scale, double angle, int32_t image,
                             int32_t transparent, int32_t mirror)
    SYMBOL("__real__Z27platform_draw_image_rotatediiddiii");
void real_set_blend_mode(int32_t mode, int32_t strength)
    SYMBOL("__real__Z23platform_set_blend_modeii");
void real_draw_text(int32_t x, int32_t y, uint32_t colour, const char* format, ...)
    SYMBOL("__real__Z18platform_draw_textiijPKcz");

int32_t wrap_load_image(const char* file_name) SYMBOL("__wrap__Z19platform_load_imagePKc");
void wrap_draw_image(int32_t x, int32_t y, int32_t image, int32_t transparent)
    SYMBOL("__wrap__Z19platform_draw_imageiiii");
void wrap_draw_image_rotated(int32_t cx, int32_t cy, double scale, double angle, int32_t image,
                             int32_t transparent, int32_t mirror)
    SYMBOL("__wrap__Z27platform_draw_image_rotatediiddiii");
void wrap_set_blend_mode(int32_t mode, int32_t strength)
    SYMBOL("__wrap__Z23platform_set_blend_modeii");
void wrap_draw_text(int32_t x, int32_t y, uint32_t colour, const char* format, ...)
    SYMBOL("__wrap__Z18platform_draw_textiijPKcz");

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
