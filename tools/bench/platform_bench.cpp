// Costs of the SDL layer's hot paths against raw SDL, under the dummy
// drivers: a cached image load (every particle spawn), rotated and plain
// draws, and a cached text.
#include "platform/platform.h"
#include "platform/platform_tools.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

// Counts heap allocations so the cached paths can show they make none.
// (GCC cannot see that these new and delete belong together.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long> allocations{0};
void* operator new(size_t size) {
    allocations++;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

static std::string sprite_path;

static void make_sprite() {
    sprite_path = "/tmp/brickwalk-bench-sprite.png";
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int i = 0; i < 400; i++)
        static_cast<uint32_t*>(s->pixels)[i] = i % 3 ? 0xFFFF8000 : 0x40FFFFFF;
    IMG_SavePNG(s, sprite_path.c_str());
    SDL_FreeSurface(s);
}

static void cached_image_load(benchmark::State& state) {
    platform_load_image(sprite_path.c_str());
    long before = allocations;
    for (auto _ : state) benchmark::DoNotOptimize(platform_load_image(sprite_path.c_str()));
    state.counters["allocs_per_load"] =
        static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(cached_image_load);

static void platform_rotated_draw(benchmark::State& state) {
    int32_t image = platform_load_image(sprite_path.c_str());
    int i = 0;
    long before = allocations;
    for (auto _ : state) {
        platform_draw_image_rotated(100 + i % 300, 200, 1.3, 0.0, image, 1, i & 1);
        if (++i % 1000 == 0) platform_present(); // draws are queued until then
    }
    state.counters["allocs_per_draw"] =
        static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(platform_rotated_draw);

// The sprite as a plain SDL texture of the platform's renderer, for the raw
// SDL side of each pair.
static SDL_Texture* raw_sprite(SDL_Renderer* renderer) {
    SDL_Surface* s = IMG_Load(sprite_path.c_str());
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    return texture;
}

static void raw_sdl_rotated_draw(benchmark::State& state) {
    SDL_Renderer* renderer = SDL_GetRenderer(SDL_GetWindowFromID(platform_window_id()));
    SDL_Texture* texture = raw_sprite(renderer);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    int i = 0;
    for (auto _ : state) {
        SDL_FRect target{100.0f + i % 300 - 13, 200 - 13, 26, 26};
        SDL_RenderCopyExF(renderer, texture, nullptr, &target, 0.0, nullptr,
                          i & 1 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        if (++i % 1000 == 0) platform_present(); // draws are queued until then
    }
    SDL_DestroyTexture(texture);
}
BENCHMARK(raw_sdl_rotated_draw);

static void platform_plain_draw(benchmark::State& state) {
    int32_t image = platform_load_image(sprite_path.c_str());
    int i = 0;
    for (auto _ : state) {
        platform_draw_image(i % 380, 100, image, i & 1);
        if (++i % 1000 == 0) platform_present(); // draws are queued until then
    }
}
BENCHMARK(platform_plain_draw);

static void raw_sdl_plain_draw(benchmark::State& state) {
    SDL_Renderer* renderer = SDL_GetRenderer(SDL_GetWindowFromID(platform_window_id()));
    SDL_Texture* texture = raw_sprite(renderer);
    int i = 0;
    for (auto _ : state) {
        SDL_SetTextureBlendMode(texture, i & 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_Rect target{i % 380, 100, 20, 20};
        SDL_RenderCopy(renderer, texture, nullptr, &target);
        if (++i % 1000 == 0) platform_present(); // draws are queued until then
    }
    SDL_DestroyTexture(texture);
}
BENCHMARK(raw_sdl_plain_draw);

static void cached_text_draw(benchmark::State& state) {
    int32_t renders = platform_text_renders();
    long before = allocations;
    int i = 0;
    for (auto _ : state) {
        platform_draw_text(430, 120, 0, "%d秒", 42);
        if (++i % 1000 == 0) platform_present(); // draws are queued until then
    }
    state.counters["rasterisations"] = platform_text_renders() - renders;
    state.counters["allocs_per_text"] =
        static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(cached_text_draw);

int main(int argc, char** argv) {
    platform_answer_gl_probe(); // ends here in the GL probe's run
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (platform_start() != 0) return 1;
    platform_set_paced(0);
    make_sprite();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform_end();
    std::remove(sprite_path.c_str());
    return 0;
}
