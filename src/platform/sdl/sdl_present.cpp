// The frame's draw target and present: the game draws into one of two 600 by
// 400 pictures, and present copies it into the window at its scale, paced.
// Where the renderer has no target pictures, or the software renderer shows
// the picture at its own size, the game draws straight into the window.
#include "platform/platform.h"
#include "platform/rules/window_view.h"
#include "platform/sdl/sdl_internal.h"

namespace {

// Cleared with the layer (present_forget): at each start and end.
struct Present {
    // The game draws into one picture while the other holds the frame last
    // shown, which a pause keeps on screen. Both null when the renderer has
    // no target textures.
    SDL_Texture* pictures[2] = {nullptr, nullptr};
    int drawing = 0; // index of the picture the game draws into
    // SDL's software renderer copies each picture into the window pixel by
    // pixel: where the window shows the picture at its own size, the game
    // draws straight into the window instead, and a pause reads the frame
    // back from there.
    bool software = false;
    bool target_chosen = false;    // for the frame being drawn
    bool into_window = false;      // that frame goes straight into the window
    bool window_has_frame = false; // the last frame shown is only in the window
    // A clear asked for and not yet made: made before the next draw, unless
    // that draw covers the whole picture anyway (the title does, each frame).
    bool clear_pending = false;
    // A window message came since the last present: the window's pixels may
    // no longer be the last frame's (resized, exposed, a device reset).
    bool window_disturbed = false;
};

Present present;

bool open_pictures() {
    Uint32 format = SDL_GetWindowPixelFormat(sdl.window);
    if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_ARGB8888;
    for (SDL_Texture*& picture : present.pictures) {
        picture = SDL_CreateTexture(sdl.renderer, format, SDL_TEXTUREACCESS_TARGET, picture_width,
                                    picture_height);
        if (!picture) return false;
        // The screen shows no alpha: a copy to the window ignores it.
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
    }
    present.drawing = 0;
    return SDL_SetRenderTarget(sdl.renderer, drawn_picture()) == 0;
}

// Chosen at the frame's first draw, after the window's messages: a resize
// comes between frames, never inside one.
void choose_target() {
    if (present.target_chosen) return;
    present.target_chosen = true;
    present.into_window = !drawn_picture() || window_shows_picture_unscaled();
    SDL_SetRenderTarget(sdl.renderer, present.into_window ? nullptr : drawn_picture());
}

} // namespace

bool present_open(bool software) {
    present.software = software;
    return open_pictures();
}

void present_close() {
    SDL_SetRenderTarget(sdl.renderer, nullptr);
    for (SDL_Texture*& picture : present.pictures) {
        if (picture) SDL_DestroyTexture(picture);
        picture = nullptr;
    }
}

void present_forget() {
    present = Present{};
}

SDL_Texture* drawn_picture() {
    return present.pictures[present.drawing];
}
SDL_Texture* shown_picture() {
    return present.pictures[present.drawing ^ 1];
}

// The software renderer draws into the window's own pixels, as many as the
// window has.
bool window_shows_picture_unscaled() {
    if (!present.software || !drawn_picture()) return false;
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(sdl.window, &width, &height);
    return width == picture_width && height == picture_height;
}

// Copies `picture` into the window at its scale, black bars around.
void put_picture_in_window(SDL_Texture* picture) {
    SDL_SetRenderTarget(sdl.renderer, nullptr);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(sdl.renderer, &width, &height);
    PictureRect rect = picture_rect(width, height);
    SDL_Rect target{rect.x, rect.y, rect.width, rect.height};
    // The picture is copied without blending: where it fills the window,
    // clearing first would only be painted over.
    if (rect.x != 0 || rect.y != 0 || rect.width != width || rect.height != height) {
        SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
        SDL_RenderClear(sdl.renderer);
    }
    SDL_RenderCopy(sdl.renderer, picture, nullptr, &target);
}

void target_picture(SDL_Texture* picture) {
    SDL_SetRenderTarget(sdl.renderer, picture);
    present.target_chosen = true;
    present.into_window = false;
}

void release_frame_target() {
    present.target_chosen = false;
}

void restore_frame_target() {
    if (present.target_chosen && !present.into_window)
        SDL_SetRenderTarget(sdl.renderer, drawn_picture());
}

bool window_holds_last_frame() {
    return present.window_has_frame;
}
void forget_window_frame() {
    present.window_has_frame = false;
}
void window_disturbed() {
    present.window_disturbed = true;
}

void clear_before_next_draw() {
    present.clear_pending = true;
}

void prepare_draw(bool covers) {
    choose_target();
    if (!present.clear_pending) return;
    present.clear_pending = false;
    if (covers) return;
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl.renderer);
}

// Draws what the frame has asked for so far; a frame without a draw shows
// cleared.
void draw_frame_so_far() {
    draw_recorded();
    prepare_draw();
}

void platform_present() {
    if (!sdl.started) return;
    trace_mark(StepPresent, true);
    choose_target();
    // A caption over the window leaves it not holding the bare frame.
    bool noticed = notice_due();
    bool kept = !noticed && present.into_window &&
                frame_unchanged(present.window_has_frame && !present.window_disturbed);
    if (!kept) draw_frame_so_far();
    if (!present.into_window) put_picture_in_window(drawn_picture());
    if (noticed) notice_over_window();
    present_paced();
    present.window_has_frame = present.into_window;
    present.window_disturbed = noticed;
    if (!present.into_window) present.drawing ^= 1;
    present.target_chosen = false;
    frame_presented(kept);
    trace_mark(StepPresent, false);
}

// Clearing 600 by 400 pixels costs about as much as drawing the title over
// them, so the clear waits for the first draw of the frame.
void platform_clear() {
    if (sdl.started) record_clear();
}
