// A short caption over the window after a key of the window itself (M: the
// sound on or off), laid over the game's frame at present and never drawn
// into it: the game's frames and draws stay its own.
#include "platform/rules/window_view.h"
#include "platform/sdl/sdl_internal.h"

namespace {

const int64_t notice_shown_ns = 1500000000; // wall time, whatever the game's pace
const uint32_t notice_colour = 0xFFFFFF;
const Uint8 notice_backing_alpha = 160; // the black band under the caption
const int notice_band_height = 32;      // picture pixels

// Cleared with the layer (notice_forget).
struct Notice {
    const char* caption = nullptr; // nullptr: none
    int64_t until = 0;             // monotonic_now() time it goes
};

Notice notice;

} // namespace

void notice_show(const char* caption) {
    notice.caption = caption;
    notice.until = monotonic_now() + notice_shown_ns;
}

bool notice_due() {
    if (notice.caption && monotonic_now() >= notice.until) notice = Notice{};
    return notice.caption != nullptr;
}

void notice_over_window() {
    if (!notice_due()) return;
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(sdl.renderer, &width, &height);
    PictureRect rect = picture_rect(width, height);
    int band = notice_band_height * rect.height / picture_height;
    SDL_Rect backing{rect.x, rect.y + rect.height - 2 * band, rect.width, band};
    SDL_SetRenderTarget(sdl.renderer, nullptr);
    SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, notice_backing_alpha);
    SDL_RenderFillRect(sdl.renderer, &backing);
    SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_NONE);
    text_put_centred(width / 2, backing.y + band / 2, notice_colour, notice.caption);
}

void notice_forget() {
    notice = Notice{};
}
