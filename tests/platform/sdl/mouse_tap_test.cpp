// A mouse press shorter than a frame (a touchpad tap can be) once did
// nothing: the game reads the buttons once per frame, after the press was
// already over.
#include "sdl_fixtures.h"

#include <chrono>
#include <thread>

namespace {

void push_button(Uint32 type, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = platform_window_id();
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = 100;
    event.button.y = 100;
    SDL_PushEvent(&event);
}

} // namespace

using MouseTaps = StartedPlatform;

TEST_F(MouseTaps, APressAndReleaseWithinOneFrameHoldTheButtonForThatFrameOnly) {
    const struct {
        const char* what;
        Uint8 button;
        int32_t bit;
    } cases[] = {
        {"left", SDL_BUTTON_LEFT, MOUSE_LEFT},
        {"right", SDL_BUTTON_RIGHT, MOUSE_RIGHT},
        {"middle: no button of the game", SDL_BUTTON_MIDDLE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(platform_process_messages(), 0);
        ASSERT_EQ(platform_read_mouse_buttons(), 0);
        push_button(SDL_MOUSEBUTTONDOWN, c.button);
        push_button(SDL_MOUSEBUTTONUP, c.button);
        ASSERT_EQ(platform_process_messages(), 0);
        EXPECT_EQ(platform_read_mouse_buttons(), c.bit);
        EXPECT_EQ(platform_read_mouse_buttons(), c.bit) << "a second read in the same frame";
        ASSERT_EQ(platform_process_messages(), 0);
        EXPECT_EQ(platform_read_mouse_buttons(), 0) << "still held a frame later";
    }
}

// A click on the paused picture, before the game goes on, is not the game's.
TEST_F(MouseTaps, ATapDuringAPauseIsNotGivenToTheGameAfterIt) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = platform_window_id();
    key.key.state = SDL_PRESSED;
    key.key.keysym.sym = SDLK_p;
    key.key.keysym.scancode = SDL_SCANCODE_P;
    SDL_PushEvent(&key);
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    // P again once the game is held.
    std::thread later([key] {
        while (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        SDL_Event again = key;
        SDL_PushEvent(&again);
    });
    ASSERT_EQ(platform_process_messages(), 0);
    later.join();
    EXPECT_EQ(platform_read_mouse_buttons(), 0);
}
