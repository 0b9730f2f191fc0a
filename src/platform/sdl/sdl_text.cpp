// Formatted text in a Japanese-capable font found through fontconfig, with a
// small cache of rendered texts so an unchanged text is not rasterised every
// frame.
#include "platform/platform.h"
#include "platform/platform_tools.h"
#include "platform/sdl/sdl_internal.h"

#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

const int font_pixels = 16;
const int cache_size = 64;

struct CachedText {
    std::string text;
    uint32_t colour = 0;
    SDL_Texture* texture = nullptr; // nullptr: slot unused
    int width = 0, height = 0;
    uint64_t last_used = 0;
};

TTF_Font* font = nullptr;
bool ttf_started = false;
CachedText cache[cache_size];
uint64_t use_clock = 0;

#ifndef __EMSCRIPTEN__
bool covers_japanese(FcPattern* font_pattern) {
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(font_pattern, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
    // Hiragana "a", a kanji and a full-width exclamation mark of the game's texts.
    return FcCharSetHasChar(chars, 0x3042) && FcCharSetHasChar(chars, 0x9762) &&
           FcCharSetHasChar(chars, 0xFF01);
}

// Asks fontconfig for the best font for Japanese and checks that it really
// has the glyphs: fontconfig answers with some font even when none fits.
// Without any Japanese font the best other font still shows the Latin texts.
bool find_font(std::string* path, int* index) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return false;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja"));
    bool found = false;
    if (pattern) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcFontSet* fonts = FcFontSort(config, pattern, FcTrue, nullptr, &result);
        for (int pass = 0; pass < 2 && !found; pass++) {
            for (int i = 0; fonts && i < fonts->nfont && !found; i++) {
                FcPattern* candidate = fonts->fonts[i];
                FcChar8* file = nullptr;
                if ((pass == 0 && !covers_japanese(candidate)) ||
                    FcPatternGetString(candidate, FC_FILE, 0, &file) != FcResultMatch)
                    continue;
                *path = reinterpret_cast<const char*>(file);
                if (FcPatternGetInteger(candidate, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
                found = true;
            }
        }
        if (fonts) FcFontSetDestroy(fonts);
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return found;
}
#else
// A page has no fontconfig: the web build packs the very font file the
// desktop finds through it, at BRICKWALK_WEB_FONT.
bool find_font(std::string* path, int* index) {
    *path = BRICKWALK_WEB_FONT;
    *index = 0;
    return true;
}
#endif

struct FontChoice {
    bool found = false;
    std::string path;
    int index = 0;
};

FontChoice choose_font() {
    FontChoice choice;
    choice.found = find_font(&choice.path, &choice.index);
    return choice;
}

FontChoice font_choice; // found by text_find_font, opened by text_open

void drop_cache() {
    for (CachedText& entry : cache) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        entry = CachedText{};
    }
    use_clock = 0;
}

// The cached texture of (text, colour), rasterising it into the least
// recently used slot when it is not there.
const CachedText* rendered(std::string_view text, uint32_t colour) {
    CachedText* oldest = &cache[0];
    for (CachedText& entry : cache) {
        if (entry.texture && entry.colour == colour && entry.text == text) {
            entry.last_used = ++use_clock;
            return &entry;
        }
        if (!entry.texture || (oldest->texture && entry.last_used < oldest->last_used))
            oldest = &entry;
    }
    SDL_Color fg{static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8),
                 static_cast<Uint8>(colour), 255};
    std::string owned(text);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, owned.c_str(), fg);
    sdl.text_renders++;
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl.renderer, surface);
    int width = surface->w, height = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (oldest->texture) SDL_DestroyTexture(oldest->texture);
    *oldest = CachedText{std::move(owned), colour, texture, width, height, ++use_clock};
    return oldest;
}

} // namespace

// fontconfig reads its whole configuration and font cache to answer. It runs
// on the game's only thread: see platform_start for why not beside SDL_Init.
void text_find_font() {
    font_choice = choose_font();
}

bool text_open() {
    const FontChoice& choice = font_choice;
    if (TTF_Init() != 0) return false;
    ttf_started = true;
    if (!choice.found) {
        log_message(LogRepeat::Always, "brickwalk: fontconfig finds no font; texts are not shown");
        return false;
    }
    font = TTF_OpenFontIndex(choice.path.c_str(), font_pixels, choice.index);
    if (!font)
        log_message(LogRepeat::Always,
                    "brickwalk: cannot open the font %s (%s); texts are not shown",
                    choice.path.c_str(), TTF_GetError());
    return font != nullptr;
}

void text_close() {
    drop_cache();
    if (font) TTF_CloseFont(font);
    font = nullptr;
    if (ttf_started) TTF_Quit();
    ttf_started = false;
}

uint32_t platform_make_colour(int32_t red, int32_t green, int32_t blue) {
    auto channel = [](int32_t v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    return channel(red) << 16 | channel(green) << 8 | channel(blue);
}

void platform_draw_text(int32_t x, int32_t y, uint32_t colour, const char* format, ...) {
    if (!sdl.started || !font || !format) return;
    char buffer[256];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::string long_text;
    std::string_view text;
    if (length < 0) {
        va_end(again);
        return;
    }
    if (static_cast<size_t>(length) < sizeof buffer) {
        text = std::string_view(buffer, length);
    } else {
        long_text.resize(length + 1);
        std::vsnprintf(long_text.data(), long_text.size(), format, again);
        long_text.resize(length);
        text = long_text;
    }
    va_end(again);
    if (!text.empty()) record_text(x, y, colour & 0xFFFFFF, text);
}

void draw_text_now(int32_t x, int32_t y, uint32_t colour, std::string_view text) {
    if (!sdl.started || !font || text.empty()) return;
    const CachedText* entry = rendered(text, colour);
    if (!entry) return;
    prepare_draw();
    SDL_Rect target{x, y, entry->width, entry->height};
    SDL_RenderCopy(sdl.renderer, entry->texture, nullptr, &target);
}

void text_draw_centred(int cx, int cy, uint32_t colour, const char* text) {
    prepare_draw();
    text_put_centred(cx, cy, colour, text);
}

void text_put_centred(int cx, int cy, uint32_t colour, const char* text) {
    if (!sdl.started || !font || !text || !*text) return;
    const CachedText* entry = rendered(text, colour & 0xFFFFFF);
    if (!entry) return;
    SDL_Rect target{cx - entry->width / 2, cy - entry->height / 2, entry->width, entry->height};
    SDL_RenderCopy(sdl.renderer, entry->texture, nullptr, &target);
}

int32_t platform_text_renders() {
    return sdl.text_renders;
}
