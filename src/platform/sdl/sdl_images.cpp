// Images: one texture per file name, drawn plain, transparent, rotated,
// mirrored, or added with a strength.
#include "platform/rules/media_check.h"
#include "platform/platform.h"
#include "platform/platform_tools.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/rules/window_view.h"

#include <SDL_image.h>

#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

struct Image {
    SDL_Texture* texture = nullptr; // with its alpha channel
    SDL_Texture* opaque = nullptr;  // no alpha, window format: draws that ignore alpha
    int width = 0, height = 0;
};

std::vector<Image> images; // handle - 1
NameMap<int32_t> by_name;  // -1 remembers a failure

const Image* image_of(int32_t handle) {
    if (handle < 1 || handle > static_cast<int32_t>(images.size())) return nullptr;
    return &images[handle - 1];
}

// The image without its alpha channel, in the window's own pixel format, for
// every draw that ignores the alpha: a plain copy is then a straight row copy,
// and a turned or mirrored copy takes SDL's short path for opaque surfaces
// instead of building and turning a mask on every draw.
//
// SDL's software renderer copies such rows with streaming stores whenever the
// source and destination rows both start on 16 bytes, and for a sprite of
// 20 by 20 that costs some twenty times a plain copy (8 us against 0.4 us).
// A narrow image is therefore kept one pixel wider than it is, so that its
// rows never line up, and is always drawn through a source rectangle. Wide
// images (the backgrounds) copy fastest as they are.
const int padded_below_width = 64;

// A PNG of at most 4096 by 4096 pixels is far smaller than this; a larger
// file is not one of the game's pictures.
const size_t image_file_limit = 64 << 20;

SDL_Texture* opaque_copy(SDL_Surface* argb) {
    Uint32 format = SDL_GetWindowPixelFormat(sdl.window);
    if (SDL_ISPIXELFORMAT_ALPHA(format) || SDL_BITSPERPIXEL(format) != 32)
        format = SDL_PIXELFORMAT_RGB888;
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(argb, format, 0);
    if (!copy) return nullptr;
    int width = copy->w < padded_below_width ? copy->w + 1 : copy->w;
    SDL_Texture* texture =
        SDL_CreateTexture(sdl.renderer, format, SDL_TEXTUREACCESS_STATIC, width, copy->h);
    SDL_Rect image_part{0, 0, copy->w, copy->h};
    if (texture) SDL_UpdateTexture(texture, &image_part, copy->pixels, copy->pitch);
    SDL_FreeSurface(copy);
    return texture;
}

// Only a PNG whose header declares a sane size reaches the decoder, which
// would otherwise allocate whatever the header claims (gigabytes) and spend
// minutes filling it. `the_games`: one of the game's images, counted, and
// said once when damaged (else the window's icon: cosmetic, silent).
SDL_Surface* decode_png(const std::string& path, bool the_games) {
    std::vector<uint8_t> bytes;
    if (!read_whole_file(path, image_file_limit, &bytes)) return nullptr;
    if (the_games) sdl.image_file_reads++;
    uint32_t width = 0, height = 0;
    if (const char* fault = png_size_fault(bytes.data(), bytes.size(), &width, &height)) {
        if (the_games)
            log_message(LogRepeat::Once, "brickwalk: image %s not loaded: %s", path.c_str(), fault);
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!source) return nullptr;
    SDL_Surface* loaded = IMG_LoadPNG_RW(source);
    SDL_RWclose(source);
    return loaded;
}

int32_t load_from_disk(const char* file_name) {
    SDL_Surface* loaded = decode_png(data_file_path(file_name), true);
    if (!loaded) return -1;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return -1;
    Image image;
    image.width = argb->w;
    image.height = argb->h;
    // The renderer picks its own pixel format here, once; draws convert nothing.
    image.texture = SDL_CreateTextureFromSurface(sdl.renderer, argb);
    image.opaque = image.texture ? opaque_copy(argb) : nullptr;
    SDL_FreeSurface(argb);
    if (!image.texture || !image.opaque) {
        if (image.opaque && image.opaque != image.texture) SDL_DestroyTexture(image.opaque);
        if (image.texture) SDL_DestroyTexture(image.texture);
        return -1;
    }
    images.push_back(image);
    return static_cast<int32_t>(images.size());
}

// Picks the texture and sets its blend state for one draw; nullptr when the
// draw would show nothing. `opaque`, when given, tells whether the draw
// replaces the pixels under it.
SDL_Texture* prepare(const Image& image, int32_t transparent, int32_t blend_mode,
                     int32_t blend_strength, bool* opaque = nullptr) {
    SDL_Texture* texture = transparent ? image.texture : image.opaque;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    Uint8 alpha = 255;
    if (blend_mode == BLEND_ADDITIVE) {
        if (blend_strength <= 0) return nullptr;
        mode = SDL_BLENDMODE_ADD;
        alpha = static_cast<Uint8>(blend_strength);
    } else if (!transparent) {
        mode = SDL_BLENDMODE_NONE;
    }
    SDL_SetTextureBlendMode(texture, mode);
    SDL_SetTextureAlphaMod(texture, alpha);
    if (opaque) *opaque = mode == SDL_BLENDMODE_NONE;
    return texture;
}

int32_t load_image(const char* file_name) {
    if (!sdl.started || !file_name) return -1;
    auto found = by_name.find(std::string_view(file_name));
    if (found != by_name.end()) return found->second;
    int32_t handle = load_from_disk(file_name);
    by_name.emplace(file_name, handle);
    return handle;
}

} // namespace

int32_t platform_load_image(const char* file_name) {
    trace_mark(StepImageLoad, true);
    int32_t handle = load_image(file_name);
    trace_mark(StepImageLoad, false);
    return handle;
}

const char* platform_image_file_name(int32_t image) {
    if (!image_of(image)) return nullptr;
    for (const auto& [name, handle] : by_name)
        if (handle == image) return name.c_str();
    return nullptr;
}

void draw_image_now(int32_t x, int32_t y, int32_t image, int32_t transparent, int32_t blend_mode,
                    int32_t blend_strength) {
    const Image* img = image_of(image);
    if (!img || !sdl.started) return;
    bool opaque = false;
    SDL_Texture* texture = prepare(*img, transparent, blend_mode, blend_strength, &opaque);
    if (!texture) return;
    prepare_draw(opaque && x <= 0 && y <= 0 && x + img->width >= picture_width &&
                 y + img->height >= picture_height);
    SDL_Rect source{0, 0, img->width, img->height};
    SDL_Rect target{x, y, img->width, img->height};
    SDL_RenderCopy(sdl.renderer, texture, &source, &target);
}

void draw_image_rotated_now(int32_t cx, int32_t cy, double scale, double angle, int32_t image,
                            int32_t transparent, int32_t mirror, int32_t blend_mode,
                            int32_t blend_strength) {
    const Image* img = image_of(image);
    if (!img || !sdl.started) return;
    float width = static_cast<float>(img->width * scale);
    float height = static_cast<float>(img->height * scale);
    if (!(width > 0 && height > 0)) return;
    SDL_Texture* texture = prepare(*img, transparent, blend_mode, blend_strength);
    if (!texture) return;
    prepare_draw();
    SDL_FRect target{static_cast<float>(cx) - width / 2, static_cast<float>(cy) - height / 2, width,
                     height};
    // SDL turns clockwise in degrees, as the game's radians turn on screen.
    // The game's half turn is the float nearest to pi, a few millionths of a
    // degree past 180: snapped to the right angle, SDL turns the pixels
    // exactly instead of resampling them a pixel askew.
    double degrees = angle * (180.0 / std::numbers::pi);
    double right_angle = std::round(degrees / 90.0) * 90.0;
    if (std::fabs(degrees - right_angle) < 1e-3) degrees = right_angle;
    SDL_Rect source{0, 0, img->width, img->height};
    SDL_RenderCopyExF(sdl.renderer, texture, &source, &target, degrees, nullptr,
                      mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void platform_draw_image(int32_t x, int32_t y, int32_t image, int32_t transparent) {
    if (sdl.started) record_image(x, y, image, transparent);
}

void platform_draw_image_rotated(int32_t cx, int32_t cy, double scale, double angle, int32_t image,
                                 int32_t transparent, int32_t mirror) {
    if (sdl.started) record_rotated_image(cx, cy, scale, angle, image, transparent, mirror);
}

void images_close() {
    for (const Image& image : images) {
        if (image.opaque != image.texture) SDL_DestroyTexture(image.opaque);
        SDL_DestroyTexture(image.texture);
    }
    images.clear();
    by_name.clear();
}

int32_t platform_image_file_reads() {
    return sdl.image_file_reads;
}

SDL_Surface* quiet_png_surface(const char* file_name) {
    return decode_png(data_file_path(file_name), false);
}
