// The particle pool in play: every play frame moves and draws each particle
// in use; bursts fill the pool (play/bursts.cpp).
#include "render/render.h"

#include "core/game_state.h"
#include "platform/platform.h"

#include <cstdint>

void update_and_draw_particles() {
    for (Particle& p : game.particles) {
        if (p.life <= 0) continue;
        p.life = p.life - 1;
        p.x = static_cast<float>(static_cast<double>(p.x) + p.vx);
        p.vy = static_cast<float>(static_cast<double>(p.vy) + p.gravity);
        p.y = static_cast<float>(static_cast<double>(p.y) + p.vy);
        p.scale = static_cast<float>(p.scale - 0.005);
        // Only leaving at the top or bottom ends a particle early; sideways it
        // flies on until its life runs out. It is still drawn this once.
        if (p.y > 400 || p.y < 0) p.life = 0;
        platform_draw_image_rotated(trunc_to_int(p.x), trunc_to_int(p.y), p.scale, 0, p.image,
                                    DRAW_TRANSPARENT, DRAW_UNMIRRORED);
    }
}
