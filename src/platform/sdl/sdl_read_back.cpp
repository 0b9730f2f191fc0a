// Reading back what is drawn: the frame being made, as pixels or a PNG file,
// and what the window shows.
#include "platform/platform_tools.h"
#include "platform/rules/window_view.h"
#include "platform/sdl/sdl_internal.h"

#include <SDL_image.h>

namespace {

const int bytes_per_pixel = 4; // 0xAARRGGBB
const uint32_t opaque_alpha = 0xFF000000u;

} // namespace

int platform_read_frame(uint32_t* pixels) {
    if (!sdl.started || !pixels) return -1;
    draw_frame_so_far();
    SDL_Rect area{0, 0, picture_width, picture_height};
    return SDL_RenderReadPixels(sdl.renderer, &area, SDL_PIXELFORMAT_ARGB8888, pixels,
                                picture_width * bytes_per_pixel) == 0
               ? 0
               : -1;
}

int platform_save_frame_png(const char* path) {
    if (!sdl.started || !path) return -1;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, picture_width, picture_height, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!frame) return -1;
    int result = -1;
    auto* pixels = static_cast<uint32_t*>(frame->pixels);
    if (platform_read_frame(pixels) == 0 && frame->pitch == picture_width * bytes_per_pixel) {
        // The screen shows no alpha; a draw target that keeps one (opaque
        // draws copy the source alpha) must not punch holes in the picture.
        for (int i = 0; i < picture_width * picture_height; i++) pixels[i] |= opaque_alpha;
        result = IMG_SavePNG(frame, path) == 0 ? 0 : -1;
    }
    SDL_FreeSurface(frame);
    return result;
}

// What the window shows now: between frames, the last frame shown.
int platform_read_window(uint32_t* pixels, int width, int height) {
    if (!sdl.started || !pixels) return -1;
    SDL_SetRenderTarget(sdl.renderer, nullptr);
    SDL_Rect area{0, 0, width, height};
    int result = SDL_RenderReadPixels(sdl.renderer, &area, SDL_PIXELFORMAT_ARGB8888, pixels,
                                      width * bytes_per_pixel);
    restore_frame_target();
    return result == 0 ? 0 : -1;
}
