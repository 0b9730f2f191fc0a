#include "render/render.h"

#include "play/bursts.h"

#include "game_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A particle in use that moves by exactly what the test gives it.
Particle resting(float x, float y, int32_t life) {
    Particle p{};
    p.x = x;
    p.y = y;
    p.scale = 1.0f;
    p.life = life;
    p.image = 77;
    return p;
}

int used_slots() {
    int n = 0;
    for (const Particle& p : game.particles) n += p.life > 0;
    return n;
}

} // namespace

TEST(SpawnBurst, TakesTheLowestFreeSlotEvenBetweenUsedOnes) {
    fresh_game();
    for (int i = 0; i < 6; i++) game.particles[i].life = 5;
    game.particles[2].life = 0;
    game.particles[4].life = -3; // below zero is free as well

    spawn_burst(1, 0, 10, 10, 3);
    EXPECT_EQ(game.particles[2].life, 40);
    EXPECT_EQ(game.particles[4].life, -3);

    spawn_burst(1, 0, 10, 10, 3);
    EXPECT_EQ(game.particles[4].life, 40);
    EXPECT_EQ(game.particles[6].life, 0);

    spawn_burst(1, 0, 10, 10, 3);
    EXPECT_EQ(game.particles[6].life, 40);
    EXPECT_EQ(used_slots(), 7);
}

TEST(SpawnBurst, EmptyPoolBurstFillsTheFirstSlotsAtTheCentre) {
    fresh_game();
    spawn_burst(20, 0, 100, 50, 3);
    for (int i = 0; i < 20; i++) {
        const Particle& p = game.particles[i];
        EXPECT_EQ(p.x, 100.0f) << i;
        EXPECT_EQ(p.y, 50.0f) << i;
        EXPECT_EQ(p.life, 40) << i;
        EXPECT_EQ(p.gravity, 0.01f) << i;
    }
    EXPECT_EQ(game.particles[20].life, 0);
    EXPECT_EQ(fake.image_loads["date\\chip3.png"], 20);
}

TEST(SpawnBurst, FullPoolDropsTheRepetitionsThatFindNoSlot) {
    fresh_game();
    for (int i = 0; i < 995; i++) game.particles[i].life = 1;
    spawn_burst(20, 0, 100, 100, 1);
    EXPECT_EQ(used_slots(), 1000);
    for (int i = 995; i < 1000; i++) EXPECT_EQ(game.particles[i].life, 50) << i;
    // Only the five spawned particles drew random numbers and loaded images.
    EXPECT_EQ(fake.random_limits.size(), 5u * 6u);
    EXPECT_EQ(fake.image_loads["date\\chip.png"], 5);

    // A burst into a full pool changes nothing and draws nothing.
    std::vector<Particle> before(game.particles, game.particles + PARTICLE_COUNT);
    fake_reset();
    spawn_burst(3, 60, 100, 100, 4);
    EXPECT_TRUE(fake.random_limits.empty());
    EXPECT_EQ(std::memcmp(before.data(), game.particles, sizeof game.particles), 0);
}

// Which random draws a particle makes, with which limits, per type.
TEST(SpawnBurst, RandomDrawsComeInTheOrderOfEachType) {
    struct Case {
        int type;
        int spread;
        std::vector<int32_t> limits;
    } cases[] = {
        {1, 10, {10, 10, 1, 1, 360, 360}}, {2, 0, {0, 0, 1, 1, 360, 360}},
        {3, 60, {60, 60, 1, 1, 360, 360}}, {4, 60, {60, 60, 3, 1}},
        {5, 7, {7, 7, 1, 1, 360, 360}},
    };
    for (const Case& c : cases) {
        fresh_game();
        spawn_burst(2, c.spread, 100, 100, c.type);
        std::vector<int32_t> twice = c.limits;
        twice.insert(twice.end(), c.limits.begin(), c.limits.end());
        EXPECT_EQ(fake.random_limits, twice) << "type " << c.type;
    }
}

// Scripted draws against values worked out by hand from the rules: angles
// in radians as floats, sine and cosine in double then float, products in
// float. The 90 and 360 degree cases catch an angle kept in double, which
// gives a cosine of about +6e-17 instead of the float angle's -4.4e-8.
TEST(SpawnBurst, ScriptedDrawsGiveExactFields) {
    struct Case {
        int type, spread, x, y;
        std::vector<int32_t> randoms;
        const char* file;
        float px, py, speed, scale, gravity;
        int32_t life;
        float vx, vy;
    } cases[] = {
        // clang-format off
        // type spread x y  draws                 file               px   py  speed scale gravity life  vx  vy
        {1, 10, 100, 50,  {3, 7, 1, 0, 90, 360},  "date\\chip.png",  102, 48,  1.5f, 0.5f, 0.08f, 50,
         -0x1.199bc4p-24f, 0x1.199bc4p-22f},
        {2, 0, 0, 0,      {0, 0, 0, 1, 60, 30},   "date\\chip2.png", 0,   0,   0.8f, 1.5f, 0.03f, 40,
         0x1.999998p-2f, 0x1.99999ap-2f},
        {3, 60, 200, 200, {60, 0, 1, 1, 180, 270}, "date\\chip3.png", 170, 230, 1.8f, 1.5f, 0.01f, 40,
         -0x1.ccccccp+0f, -0x1.ccccccp+0f},
        {4, 60, 200, 200, {0, 60, 3, 1},          "date\\chip4.png", 230, 170, 4.0f, 1.3f, 0.01f, 10,
         0.0f, -4.0f},
        {4, 60, 200, 200, {30, 30, 0, 0},         "date\\chip4.png", 200, 200, 1.0f, 0.3f, 0.01f, 10,
         0.0f, -1.0f},
        {5, 7, 10, 10,    {7, 0, 0, 0, 45, 135},  "date\\chip5.png", 6,   13,  0.5f, 0.5f, 0.08f, 50,
         0x1.6a09e6p-2f, 0x1.6a09e6p-2f},
        {1, 0, 5, 5,      {0, 0, 1, 1, 0, 90},    "date\\chip.png",  5,   5,   1.5f, 1.5f, 0.08f, 50,
         1.5f, 1.5f},
        // Angles where keeping the radians or the sine or cosine in double
        // would change the last bit of the velocity.
        {2, 0, 9, 9,      {0, 0, 0, 0, 17, 7},    "date\\chip2.png", 9,   9,   0.8f, 0.5f, 0.03f, 40,
         0x1.87b3d4p-1f, 0x1.8f576cp-4f},
        // clang-format on
    };
    int n = 0;
    for (const Case& c : cases) {
        fresh_game();
        fake.randoms.assign(c.randoms.begin(), c.randoms.end());
        spawn_burst(1, c.spread, c.x, c.y, c.type);
        const Particle& p = game.particles[0];
        SCOPED_TRACE("case " + std::to_string(n++));
        EXPECT_TRUE(fake.randoms.empty()); // every scripted draw was used
        EXPECT_EQ(p.x, c.px);
        EXPECT_EQ(p.y, c.py);
        EXPECT_EQ(p.speed, c.speed);
        EXPECT_EQ(p.scale, c.scale);
        EXPECT_EQ(p.gravity, c.gravity);
        EXPECT_EQ(p.life, c.life);
        EXPECT_EQ(p.vx, c.vx);
        EXPECT_EQ(p.vy, c.vy);
        ASSERT_EQ(fake.image_loads[c.file], 1);
        EXPECT_EQ(p.image, fake.image_handles[c.file]);
    }
}

TEST(SpawnBurst, TypeFourStartsStraightUpWithinTheSpreadSquare) {
    fresh_game();
    spawn_burst(200, 60, 200, 200, 4); // unscripted draws
    for (int i = 0; i < 200; i++) {
        const Particle& p = game.particles[i];
        EXPECT_GE(p.x, 170.0f);
        EXPECT_LE(p.x, 230.0f);
        EXPECT_GE(p.y, 170.0f);
        EXPECT_LE(p.y, 230.0f);
        EXPECT_EQ(p.vx, 0.0f);
        EXPECT_EQ(p.vy, -p.speed);
        EXPECT_TRUE(p.vy == -1 || p.vy == -2 || p.vy == -3 || p.vy == -4) << p.vy;
    }
}

TEST(UpdateParticles, MovesInOrderAndDrawsAtTheTruncatedCentre) {
    fresh_game();
    Particle p = resting(-0.5f, 20.7f, 5);
    p.vx = 0;
    p.vy = 0;
    p.scale = 0.3f;
    game.particles[3] = p;
    Particle q = resting(10.0f, 100.0f, 5);
    q.vx = 0.9f;
    q.vy = -1.0f;
    q.gravity = 0.25f;
    game.particles[1] = q;

    update_and_draw_particles();

    const auto draws = fake.of(FakeOp::DrawRotated);
    ASSERT_EQ(draws.size(), 2u);
    // Slot order: slot 1 first. vy takes the gravity before y moves.
    EXPECT_EQ(game.particles[1].vy, -0.75f);
    EXPECT_EQ(game.particles[1].y, 99.25f);
    EXPECT_EQ(game.particles[1].x, 10.9f);
    EXPECT_EQ(draws[0].x, 10);
    EXPECT_EQ(draws[0].y, 99);
    // x = -0.5 truncates toward zero, to 0 rather than -1.
    EXPECT_EQ(draws[1].x, 0);
    EXPECT_EQ(draws[1].y, 20);
    EXPECT_EQ(draws[1].scale, 0x1.2e147cp-2); // 0.295 as a float
    EXPECT_EQ(draws[1].angle, 0.0);
    EXPECT_EQ(draws[1].handle, 77);
    EXPECT_EQ(draws[1].transparent, 1);
    EXPECT_EQ(draws[1].mirror, 0);
    EXPECT_EQ(game.particles[3].life, 4);
}

// The vertical limits: exactly 0 and 400 stay; beyond them the particle is
// drawn in that pass and freed.
TEST(UpdateParticles, LeavingAtTopOrBottomIsDrawnOnceMoreThenFree) {
    struct Case {
        float y, vy, gravity;
        bool alive_after;
    } cases[] = {
        {399.0f, 0.5f, 0.5f, true},    // lands on exactly 400
        {1.0f, -1.5f, 0.5f, true},     // lands on exactly 0
        {400.001f, 0, 0, false},       //
        {-0.001f, 0, 0, false},        //
        {399.5f, 0.0f, 1.0f, false},   // needs the new vy: 400.5, not 399.5
        {0.5f, 0.0f, -1.0f, false},    // same going up: -0.5
        {250.0f, 200.0f, 0.0f, false}, // passes 400 in one step
    };
    for (const Case& c : cases) {
        fresh_game();
        Particle p = resting(50, c.y, 30);
        p.vy = c.vy;
        p.gravity = c.gravity;
        game.particles[0] = p;
        update_and_draw_particles();
        EXPECT_EQ(fake.of(FakeOp::DrawRotated).size(), 1u) << c.y;
        EXPECT_EQ(game.particles[0].life > 0, c.alive_after) << c.y;
        fake_reset();
        update_and_draw_particles();
        EXPECT_EQ(fake.of(FakeOp::DrawRotated).size(), c.alive_after ? 1u : 0u) << c.y;
    }
}

TEST(UpdateParticles, SidewaysNeverEndsAParticleEarly) {
    fresh_game();
    Particle p = resting(-300.0f, 200.0f, 3);
    p.vx = -50;
    game.particles[0] = p;
    Particle q = resting(900.0f, 200.0f, 3);
    q.vx = 50;
    game.particles[1] = q;
    for (int i = 0; i < 3; i++) update_and_draw_particles();
    EXPECT_EQ(fake.of(FakeOp::DrawRotated).size(), 6u);
    EXPECT_EQ(fake.of(FakeOp::DrawRotated)[4].x, -450);
}

TEST(UpdateParticles, LifeOneIsDrawnOnceMoreAndALifeOfLDrawsLTimes) {
    fresh_game();
    game.particles[0] = resting(50, 50, 1);
    update_and_draw_particles();
    EXPECT_EQ(fake.of(FakeOp::DrawRotated).size(), 1u);
    EXPECT_EQ(game.particles[0].life, 0);
    update_and_draw_particles();
    EXPECT_EQ(fake.of(FakeOp::DrawRotated).size(), 1u);

    // A whole type-4 life: ten draws, shrinking from 1.3 to 1.25.
    fresh_game();
    fake.randoms = {30, 30, 0, 1};
    spawn_burst(1, 60, 200, 200, 4);
    fake.calls.clear();
    for (int i = 0; i < 12; i++) update_and_draw_particles();
    const auto draws = fake.of(FakeOp::DrawRotated);
    ASSERT_EQ(draws.size(), 10u);
    EXPECT_EQ(draws.back().scale, 1.25);
    EXPECT_EQ(draws[0].scale, 0x1.4b851ep+0); // 1.295 as a float
    // vy -1 + 0.01 each frame: after ten frames y has risen by about 9.45.
    EXPECT_EQ(draws[0].y, 199); // 200 - 0.99
    EXPECT_EQ(draws.back().y, 190);
    EXPECT_EQ(game.particles[0].life, 0);
}

TEST(SpawnBurst, UnknownTypeSpawnsNothing) {
    fresh_game();
    spawn_burst(5, 10, 100, 100, 0);
    spawn_burst(5, 10, 100, 100, 6);
    EXPECT_EQ(used_slots(), 0);
    EXPECT_TRUE(fake.random_limits.empty());
}
