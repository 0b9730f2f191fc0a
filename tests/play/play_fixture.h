// Tiny boards and actors for the play-rule tests.
#pragma once

#include "game_fixture.h"
#include "play/play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Distinct handles so a test can tell the sounds apart.
enum TestSound : int32_t {
    DoorOpenSound = 11,
    GoalSound,
    GetSound,
    DamageSound,
    BreakSound,
    PlaceSound,
    RemoveSound,
    FlipSound,
    WarpSound,
};

inline Actor make_actor(float x, float y, float vx, int kind) {
    Actor a{};
    a.x = x;
    a.y = y;
    a.vx = vx;
    a.kind = kind;
    a.alive = kind == PLAYER_KIND ? 0 : 1;
    a.width = a.height = a.hit_width = a.hit_height = 20;
    return a;
}

// Puts a cell with the solid flag the play step's refresh would give it.
inline void put(int col, int row, int32_t kind) {
    Cell* c = board_cell(col, row);
    ASSERT_NE(c, nullptr);
    c->kind = kind;
    c->solid = always_solid(kind) ? 1 : 0;
}

inline void put_row(int row, int32_t kind, int from_col = 0, int to_col = 19) {
    for (int col = from_col; col <= to_col; col++) put(col, row, kind);
}

inline int32_t kind_at(int col, int row) {
    return board_cell(col, row)->kind;
}
inline int32_t solid_at(int col, int row) {
    return board_cell(col, row)->solid;
}

// Sound handles in the order they were played.
inline std::vector<int32_t> sounds_played() {
    std::vector<int32_t> out;
    for (const auto& c : fake.of(FakeOp::PlaySound)) out.push_back(c.handle);
    return out;
}

inline int times_played(int32_t sound) {
    auto s = sounds_played();
    return static_cast<int>(std::count(s.begin(), s.end(), sound));
}

// A burst as the particle pool shows it: the play rules spawn 20 particles with
// no spread, so each burst fills 20 free slots at one point with one image.
struct Burst {
    int x, y;
    std::string image; // file name of the sprite, which tells the burst type
    bool operator==(const Burst&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Burst& b) {
    return out << "{" << b.x << ", " << b.y << ", " << b.image << "}";
}

inline std::string image_file(int32_t handle) {
    for (const auto& [name, h] : fake.image_handles)
        if (h == handle) return name;
    return "?";
}

// Bursts spawned into an empty pool, in order.
inline std::vector<Burst> bursts_spawned() {
    std::vector<Burst> out;
    for (int i = 0; i + 20 <= PARTICLE_COUNT; i += 20) {
        const Particle& p = game.particles[i];
        if (p.life <= 0) break;
        out.push_back({static_cast<int>(p.x), static_cast<int>(p.y), image_file(p.image)});
    }
    return out;
}

// Burst types by their sprite.
inline const std::string CHIP1 = "date\\chip.png";  // broken brick
inline const std::string CHIP2 = "date\\chip2.png"; // death, broken placed block, rotator
inline const std::string CHIP3 = "date\\chip3.png"; // pick-up, warp, door, switch
inline const std::string CHIP5 = "date\\chip5.png"; // broken hard brick

class PlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fresh_game();
        game.snd_door_open = DoorOpenSound;
        game.snd_goal = GoalSound;
        game.snd_get = GetSound;
        game.snd_damage = DamageSound;
        game.snd_break = BreakSound;
        game.snd_place = PlaceSound;
        game.snd_remove = RemoveSound;
        game.snd_flip = FlipSound;
        game.snd_warp = WarpSound;
        game.phase = Play;
        game.lives = 3;
        game.time_left = 50;
        game.player = make_actor(100, 340, 1, PLAYER_KIND);
    }
};
