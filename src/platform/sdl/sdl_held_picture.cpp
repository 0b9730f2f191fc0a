// What a held game shows: the last frame dimmed, with a caption.
#include "platform/platform.h"
#include "platform/platform_tools.h"
#include "platform/rules/window_view.h"
#include "platform/sdl/sdl_internal.h"

#include <vector>

namespace {

const Uint8 hold_dimming = 160; // alpha of the black laid over the frame
const char* const hold_caption = "PAUSE \u2014 Esc: resume";
const uint32_t hold_caption_colour = 0xFFFFFF;

// Copies the last frame, drawn straight into the window, into the shown
// picture, where a frame drawn into a picture would be.
void keep_window_frame() {
    Uint32 format = 0;
    SDL_QueryTexture(shown_picture(), &format, nullptr, nullptr, nullptr);
    int pitch = picture_width * SDL_BYTESPERPIXEL(format);
    std::vector<uint8_t> pixels(static_cast<size_t>(pitch) * picture_height);
    SDL_SetRenderTarget(sdl.renderer, nullptr);
    SDL_Rect area{0, 0, picture_width, picture_height};
    if (SDL_RenderReadPixels(sdl.renderer, &area, format, pixels.data(), pitch) == 0)
        SDL_UpdateTexture(shown_picture(), nullptr, pixels.data(), pitch);
}

// A resize gives the window new pixels at once, even when it comes in the
// same batch of messages as a pause: the last frame, no longer there to read
// back, is drawn again into the shown picture from its draws.
bool redraw_last_frame() {
    target_picture(shown_picture());
    if (!draw_shown_frame()) return false;
    prepare_draw(); // a frame of only a clear shows cleared
    return true;
}

} // namespace

void show_held_picture() {
    if (!drawn_picture()) {
        // Nothing kept to show: present what the window has.
        SDL_RenderPresent(sdl.renderer);
        return;
    }
    if (window_holds_last_frame() && (window_shows_picture_unscaled() || !redraw_last_frame()))
        keep_window_frame();
    forget_window_frame();
    // Composed in the spare picture; the game's next frame starts from a
    // cleared picture as always.
    target_picture(drawn_picture());
    prepare_draw(true);
    SDL_RenderCopy(sdl.renderer, shown_picture(), nullptr, nullptr);
    SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, hold_dimming);
    SDL_RenderFillRect(sdl.renderer, nullptr);
    SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_NONE);
    text_draw_centred(picture_width / 2, picture_height / 2, hold_caption_colour, hold_caption);
    put_picture_in_window(drawn_picture());
    SDL_RenderPresent(sdl.renderer);
    release_frame_target();
    platform_clear();
}

void platform_show_held_picture() {
    if (sdl.started) show_held_picture();
}
