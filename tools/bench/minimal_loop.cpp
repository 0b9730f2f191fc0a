// The floor the game's CPU share is held against: about the least an SDL
// program can do to show one picture at 60 frames a second, sleeping to each
// frame's deadline.
//
//   brickwalk_minimal_loop PICTURE    (any file SDL_image reads; a screenshot)
//
// The renderer is SDL's default, or SDL_RENDER_DRIVER, as for the game; the
// software renderer draws straight to the X window, not through GL.
#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

const int width = 600, height = 400;
const int64_t frame_ns = 1000000000 / 60;

timespec to_timespec(int64_t ns) {
    return timespec{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

int64_t now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PICTURE\n", argv[0]);
        return 2;
    }
    const char* driver = SDL_getenv("SDL_RENDER_DRIVER");
    if (driver && std::strcmp(driver, "software") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("minimal loop", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Surface* picture = IMG_Load(argv[1]);
    SDL_Texture* texture =
        renderer && picture ? SDL_CreateTextureFromSurface(renderer, picture) : nullptr;
    if (picture) SDL_FreeSurface(picture);
    if (!texture) {
        std::fprintf(stderr, "minimal loop: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    int64_t deadline = now_ns();
    for (bool open = true; open;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) open = false;
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        deadline += frame_ns;
        if (now_ns() > deadline + frame_ns) deadline = now_ns();
        timespec until = to_timespec(deadline);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {}
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
