// Reading back what is drawn: the frame being made, as pixels or a PNG file,
// and what the window shows.
#include "platform/platform_tools.h"
#include "platform/rules/window_view.h"
#include "platform/sdl/sdl_internal.h"

#include <SDL_image.h>

#include <string>

namespace {

const int bytes_per_pixel = 4; // 0xAARRGGBB
const uint32_t opaque_alpha = 0xFF000000u;

// A write-only stream into a string, so that the picture is made whole in
// memory before any byte of the file changes.
size_t SDLCALL append_to_string(SDL_RWops* stream, const void* bytes, size_t size, size_t count) {
    auto* out = static_cast<std::string*>(stream->hidden.unknown.data1);
    out->append(static_cast<const char*>(bytes), size * count);
    return count;
}

Sint64 SDLCALL string_position(SDL_RWops* stream, Sint64 offset, int whence) {
    auto* out = static_cast<std::string*>(stream->hidden.unknown.data1);
    // The encoder only asks where it is; it never moves back.
    return offset == 0 && whence != RW_SEEK_SET ? Sint64(out->size()) : -1;
}

int SDLCALL free_string_stream(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

// The frame's PNG bytes into `png`; 0 on success.
int encode_png(SDL_Surface* frame, std::string* png) {
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return -1;
    stream->write = append_to_string;
    stream->seek = string_position;
    stream->close = free_string_stream;
    stream->hidden.unknown.data1 = png;
    return IMG_SavePNG_RW(frame, stream, 1) == 0 ? 0 : -1;
}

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
        // Made whole, then put in place like a save: a full disk leaves
        // the old picture, and says so.
        std::string png;
        if (encode_png(frame, &png) == 0)
            result = replace_file(path, png.data(), png.size()) == 0 ? 0 : -1;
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
