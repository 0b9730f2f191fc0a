// Random numbers for the game, seeded afresh at each start.
#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"

#include <random>

namespace {

std::mt19937 random_source;

} // namespace

void random_seed() {
    random_source.seed(std::random_device{}());
}

int32_t platform_random(int32_t n) {
    if (n <= 0) return 0;
    return std::uniform_int_distribution<int32_t>(0, n)(random_source);
}
