/*
 * Replays a captured list of draws straight through SDL, with all costly preparation done
 * beforehand. floor_open walks the list once, makes three textures for each image and one for each
 * text, and keeps them in file-level maps. floor_draw then walks the ops in order, letting Blend
 * ops change the state that later image draws read, and only looks up and copies. floor_close
 * empties the maps. The calls must come in that order, and floor_draw needs the same op order as
 * the list floor_open saw.
 */
#include "sdl_floor.h"

#include "platform/rules/file_path.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace {

struct FloorImage {
    SDL_Texture* alpha = nullptr;  // with the file's alpha: transparent draws
    SDL_Texture* opaque = nullptr; // the window's format: plain copies (narrow ones padded)
    SDL_Texture* solid = nullptr;  // alpha forced to full: additive opaque draws
    // The image's own size, without the spare column a narrow opaque texture has, so it serves as
    // both source and destination size.
    int width = 0, height = 0;
};

struct FloorText {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
};

// Borrowed from the caller of floor_open; floor_close destroys the textures but leaves the
// renderer alone.
SDL_Renderer* target = nullptr;
std::map<int32_t, FloorImage> images;
std::map<size_t, FloorText> texts; // by index of the text op in the list

// SDL's software renderer copies same-format rows with streaming stores when
// source and destination rows both start on 16 bytes, some twenty times
// slower than a plain copy for a small sprite; a spare column on narrow
// opaque textures keeps their rows off that boundary. Draws then name the
// image's own rectangle.
const int padded_below_width = 64;

SDL_Texture* texture_in(SDL_Surface* source, Uint32 format, SDL_BlendMode mode, bool full_alpha,
                        bool padded = false) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(source, format, 0);
    if (!converted) return nullptr;
    if (full_alpha) {
        for (int y = 0; y < converted->h; y++) {
            Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(converted->pixels) +
                                                    y * converted->pitch);
            // Sets the top byte, which is alpha in ARGB8888. This assumes four-byte pixels, so
            // full_alpha goes only with that format.
            for (int x = 0; x < converted->w; x++) row[x] |= 0xFF000000u;
        }
    }
    // A padded 20-pixel image gets a 21-pixel texture, while one of 64 or more keeps its width.
    // The upload below fills only the image's part, so the extra column holds nothing a draw may
    // show.
    int width = padded && converted->w < padded_below_width ? converted->w + 1 : converted->w;
    SDL_Texture* texture =
        SDL_CreateTexture(target, format, SDL_TEXTUREACCESS_STATIC, width, converted->h);
    if (texture) {
        SDL_Rect image_part{0, 0, converted->w, converted->h};
        SDL_UpdateTexture(texture, &image_part, converted->pixels, converted->pitch);
        SDL_SetTextureBlendMode(texture, mode);
    }
    SDL_FreeSurface(converted);
    return texture;
}

// Asks fontconfig for the best match to a Japanese-language pattern and returns its file path,
// with the face number inside that file in index. An empty path means no match, and index is then
// left as the caller set it.
std::string japanese_font(int* index) {
    std::string path;
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja"));
    // Both substitutions have to run before FcFontMatch, which expects a pattern completed by the
    // configuration's rules and the defaults.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // The string belongs to the match, so it is copied before the match is destroyed.
        path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return path;
}

// Blend state of the list as it is replayed.
int32_t blend_mode = 0;
int32_t blend_strength = 255;

// The texture and its per-draw state, the way the game asks for it: plain
// copies for opaque draws, alpha blending for transparent ones, additive with
// the strength as alpha, nothing at all for a strength of 0.
SDL_Texture* choose(const FloorImage& image, int32_t transparent) {
    // Mode 2 is the additive one; in any other mode the strength is ignored. A null return tells
    // the caller to skip the draw.
    if (blend_mode == 2) {
        if (blend_strength <= 0) return nullptr;
        SDL_Texture* texture = transparent ? image.alpha : image.solid;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
        SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(blend_strength));
        return texture;
    }
    if (transparent) {
        // Both settings are restored on each draw because an earlier additive draw may have left
        // this same texture in ADD mode with a lowered alpha.
        SDL_SetTextureBlendMode(image.alpha, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(image.alpha, 255);
        return image.alpha;
    }
    return image.opaque;
}

} // namespace

bool floor_open(SDL_Renderer* renderer, SDL_Window* window, const DrawCapture& list) {
    target = renderer;
    Uint32 native = SDL_GetWindowPixelFormat(window);
    int font_index = 0;
    std::string font_path = japanese_font(&font_index);
    if (!TTF_WasInit()) TTF_Init();
    TTF_Font* font =
        font_path.empty() ? nullptr : TTF_OpenFontIndex(font_path.c_str(), 16, font_index);
    bool ok = true;
    for (size_t i = 0; i < list.ops.size(); i++) {
        const DrawOp& op = list.ops[i];
        if (op.kind == DrawKind::Text) {
            if (!font) return false;
            // The colour is packed as 0xRRGGBB and each cast keeps the low byte: 0xFF8000 gives
            // 255, 128, 0.
            SDL_Color fg{Uint8(op.colour >> 16), Uint8(op.colour >> 8), Uint8(op.colour), 255};
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, op.text.c_str(), fg);
            if (!surface) return false;
            FloorText text;
            text.texture =
                texture_in(surface, SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, false);
            text.width = surface->w;
            text.height = surface->h;
            SDL_FreeSurface(surface);
            texts[i] = text;
            // A texture that cannot be made does not stop the loop; the rest are still prepared
            // and the result is false.
            ok = ok && text.texture;
            continue;
        }
        // Blend ops have no picture to load, and a handle drawn many times is loaded only once.
        if (op.kind == DrawKind::Blend || images.count(op.image)) continue;
        auto file = list.files.find(op.image);
        if (file == list.files.end()) continue; // a handle that draws nothing
        SDL_Surface* loaded = IMG_Load(native_path(file->second.c_str()).c_str());
        if (!loaded) return false;
        FloorImage image;
        image.width = loaded->w;
        image.height = loaded->h;
        image.alpha = texture_in(loaded, SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, false);
        image.opaque = texture_in(loaded, native, SDL_BLENDMODE_NONE, false, true);
        image.solid = texture_in(loaded, SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_ADD, true);
        SDL_FreeSurface(loaded);
        images[op.image] = image;
        ok = ok && image.alpha && image.opaque && image.solid;
    }
    if (font) TTF_CloseFont(font);
    return ok;
}

void floor_draw(const std::vector<DrawOp>& ops) {
    // The state outlives a call, so each replay starts from the defaults rather than from the last
    // Blend op of the previous one.
    blend_mode = 0;
    blend_strength = 255;
    for (size_t i = 0; i < ops.size(); i++) {
        const DrawOp& op = ops[i];
        switch (op.kind) {
        case DrawKind::Blend:
            blend_mode = op.mode;
            // Clamped to 0..255 because choose casts it to Uint8, where 256 would wrap to 0.
            blend_strength = op.strength < 0 ? 0 : op.strength > 255 ? 255 : op.strength;
            break;
        case DrawKind::Text: {
            const FloorText& text = texts[i];
            SDL_Rect rect{op.x, op.y, text.width, text.height};
            SDL_RenderCopy(target, text.texture, nullptr, &rect);
            break;
        }
        case DrawKind::Image: {
            auto found = images.find(op.image);
            if (found == images.end()) break;
            SDL_Texture* texture = choose(found->second, op.transparent);
            if (!texture) break;
            SDL_Rect source{0, 0, found->second.width, found->second.height};
            SDL_Rect rect{op.x, op.y, found->second.width, found->second.height};
            SDL_RenderCopy(target, texture, &source, &rect);
            break;
        }
        case DrawKind::Rotated: {
            auto found = images.find(op.image);
            if (found == images.end()) break;
            float width = float(found->second.width * op.scale);
            float height = float(found->second.height * op.scale);
            // Written as a negated test so that a NaN size is skipped too, along with zero and
            // negative scales.
            if (!(width > 0 && height > 0)) break;
            SDL_Texture* texture = choose(found->second, op.transparent);
            if (!texture) break;
            // Here x and y are the centre, unlike Image ops, where they are the top left corner. A
            // 20-pixel image at scale 1.5 and x 100 is 30 wide and starts at 85.
            SDL_FRect rect{float(op.x) - width / 2, float(op.y) - height / 2, width, height};
            SDL_Rect source{0, 0, found->second.width, found->second.height};
            // The half turn exactly, which SDL turns without resampling.
            double degrees = op.angle * (180.0 / M_PI);
            double right_angle = std::round(degrees / 90.0) * 90.0;
            // An angle of 3.14159 gives about 179.99985 degrees, within 0.001 of 180, so it
            // becomes exactly 180; 45 degrees stays as it is.
            if (std::fabs(degrees - right_angle) < 1e-3) degrees = right_angle;
            if (degrees == 0.0 && !op.mirror)
                SDL_RenderCopyF(target, texture, &source, &rect);
            else
                SDL_RenderCopyExF(target, texture, &source, &rect, degrees, nullptr,
                                  op.mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
            break;
        }
        }
    }
}

// Call it while the renderer still exists, since destroying an SDL renderer frees its textures
// too. Clearing the maps matters for a later floor_open, which skips handles already present and
// would otherwise keep destroyed textures.
void floor_close() {
    for (auto& [handle, image] : images) {
        SDL_DestroyTexture(image.alpha);
        SDL_DestroyTexture(image.opaque);
        SDL_DestroyTexture(image.solid);
    }
    for (auto& [index, text] : texts) SDL_DestroyTexture(text.texture);
    images.clear();
    texts.clear();
}
