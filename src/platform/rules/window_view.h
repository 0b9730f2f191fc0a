// Where the game's 600 by 400 picture sits in a window of any size, how the
// mouse maps back onto it, and which renderer draws it. Plain functions of
// sizes and names, no SDL, so that each rule is checked on its own.
#pragma once

const int picture_width = 600; // the game draws in these pixels only
const int picture_height = 400;

// The picture's place in the window, in window pixels.
struct PictureRect {
    int x = 0, y = 0;
    int width = picture_width, height = picture_height;
};

// The picture at the largest whole factor that fits the window, centred, with
// black bars around it: crisp pixels at every size. A window smaller than the
// picture (a tiny screen, a window manager that ignores the minimum size)
// shows it shrunk to fit rather than cut off.
PictureRect picture_rect(int window_width, int window_height);

// A window position in picture pixels. Positions over the bars fall outside
// 0..599 and 0..399, as positions outside the window do.
void window_to_picture(const PictureRect& rect, int window_x, int window_y, int* picture_x,
                       int* picture_y);

// The largest whole factor (at least 1) at which the window fits the usable
// desktop area.
int start_scale(int usable_width, int usable_height);

// Measured: with a software GL rasteriser (Mesa's llvmpipe, softpipe,
// swrast) SDL's own software renderer draws a frame several times cheaper and
// starts faster; on a GPU the accelerated renderer scales the picture for
// free. `requested_driver` is SDL_RENDER_DRIVER (nullptr or empty: not set),
// which always wins; `gl_renderer` is the GL renderer's name, nullptr when
// the renderer is not GL.
bool prefer_software_renderer(const char* requested_driver, const char* gl_renderer);

// Whether `entry` of the device folder `folder` is a GPU a GL driver could
// draw with (/dev/dri/renderD*, /dev/dri/card*, /dev/nvidia*). Where none is
// there GL can only be a software rasteriser: the renderer is chosen without
// asking GL.
bool is_gpu_device(const char* folder, const char* entry);
