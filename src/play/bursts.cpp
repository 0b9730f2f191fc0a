// Bursts fill free slots of the particle pool; the play screen moves and
// draws them.
#include "play/bursts.h"

#include "core/angles.h"
#include "core/game_state.h"
#include "platform/platform.h"

#include <cmath>
#include <cstdint>

namespace {

// What each burst type starts with. A two-way choice is the smaller value
// plus a random 0 or 1; the trail's speed is 1 plus a random 0..3.
struct BurstLook {
    const char* image_file;
    int32_t life;
    double speed_base;
    int32_t speed_range; // random integer 0..range added to speed_base
    double scale_base;   // plus a random 0 or 1
    float gravity;
    bool straight_up; // the trail: no random angles, vy = -speed
};

// Indexed by BurstType - 1.
const BurstLook burst_looks[] = {
    {"date\\chip.png", 50, 0.5, 1, 0.5, 0.08f, false},
    {"date\\chip2.png", 40, 0.8, 1, 0.5, 0.03f, false},
    {"date\\chip3.png", 40, 0.8, 1, 0.5, 0.01f, false},
    {"date\\chip4.png", 10, 1.0, 3, 0.3, 0.01f, true},
    {"date\\chip5.png", 50, 0.5, 1, 0.5, 0.08f, false},
};
constexpr int BURST_TYPE_COUNT = sizeof burst_looks / sizeof burst_looks[0];
constexpr int RULE_BURST_COUNT = 20;

// Three halves of pi as the nearest 32-bit float; its sine stored as a float
// is exactly -1, so a trail particle starts straight up at its speed.
constexpr double THREE_HALVES_PI_FLOAT = 4.71238899230957;

// A whole number of degrees to radians, kept as a 32-bit float the way the
// velocities were always formed; handed on as a double so that the
// double-precision sine and cosine run, not the float overloads.
double degrees_to_radians(int32_t degrees) {
    return static_cast<float>(degrees * PI_APPROX / 180);
}

Particle* first_free_particle() {
    for (Particle& p : game.particles)
        if (p.life <= 0) return &p;
    return nullptr;
}

} // namespace

void spawn_burst(int count, int spread, int x, int y, int type) {
    // Callers only ever pass the five types; anything else spawns nothing
    // rather than reading past the table.
    if (type < 1 || type > BURST_TYPE_COUNT) return;
    const BurstLook& t = burst_looks[type - 1];
    const int half = spread / 2;

    for (int n = 0; n < count; n++) {
        Particle* p = first_free_particle();
        if (!p) continue; // a full pool drops the rest silently

        // x is drawn before y: the order of random draws is part of the
        // game's replayable behaviour.
        p->x = static_cast<float>(x + half - platform_random(spread));
        p->y = static_cast<float>(y + half - platform_random(spread));
        p->vx = 0;
        p->vy = 0;

        p->speed = static_cast<float>(t.speed_base + platform_random(t.speed_range));
        p->life = t.life;
        p->gravity = t.gravity;
        p->scale = static_cast<float>(t.scale_base + platform_random(1));
        p->image = platform_load_image(t.image_file);

        if (t.straight_up) {
            const float s = static_cast<float>(std::sin(THREE_HALVES_PI_FLOAT));
            p->vy = static_cast<float>(static_cast<double>(p->speed) * s);
        } else {
            // Two independent angles: the start velocities fill a square,
            // not a circle.
            const float c = static_cast<float>(std::cos(degrees_to_radians(platform_random(360))));
            p->vx = static_cast<float>(static_cast<double>(p->speed) * c);
            const float s = static_cast<float>(std::sin(degrees_to_radians(platform_random(360))));
            p->vy = static_cast<float>(static_cast<double>(p->speed) * s);
        }
    }
}

void burst_at(int x, int y, BurstType type) {
    spawn_burst(RULE_BURST_COUNT, 0, x, y, type);
}
