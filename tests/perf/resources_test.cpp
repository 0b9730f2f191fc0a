// Long play must cost nothing that grows: images asked for on every spawn are
// read from disk once, memory stays flat over an hour of frames, and a text
// that does not change is rasterised once. These run the game's own play step
// and drawing through the real SDL layer (dummy drivers, unpaced) and check
// counts, never times.
#include "worst_case.h"

#include "content/content.h"
#include "core/game_state.h"
#include "platform/platform.h"
#include "platform/platform_tools.h"
#include "play/bursts.h"
#include "play/play.h"
#include "render/render.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace {

const char* const particle_files[] = {"date/chip.png", "date/chip2.png", "date/chip3.png",
                                      "date/chip4.png", "date/chip5.png"};

void empty_particle_pool() {
    for (Particle& p : game.particles) p.life = 0;
}

int particles_alive() {
    int n = 0;
    for (const Particle& p : game.particles) n += p.life > 0;
    return n;
}

long resident_bytes() {
    long size = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = -1;
    std::fclose(f);
    return resident * sysconf(_SC_PAGESIZE);
}

void frame() {
    play_step();
    draw_play_screen();
    platform_present();
    platform_clear();
    platform_process_messages();
}

// A reversed player walking to and fro under a row of walls across the
// middle of the board (so that its rising trail stays on the board), nothing
// else on it: it stays alive, reversed and in play for ever. The two
// full-window pictures (background and status panel) get no handle: they are
// loaded at start-up like every other picture and cost the same fixed copy in
// every frame, and leaving them out keeps an hour of frames within a minute.
void set_up_reversed_walker() {
    game.img_background1 = -1;
    game.img_background2 = -1;
    game.img_status_panel = -1;
    game.phase = Play;
    game.stage = 1;
    game.lives = 3;
    game.dead = 0;
    game.time_left = 50;
    for (int c = 0; c < BOARD_SIZE; c++)
        for (int r = 0; r < BOARD_SIZE; r++) {
            Cell* cell = board_cell(c, r);
            cell->kind = r == 9 ? Wall : Empty;
            cell->solid = r == 9;
        }
    for (Actor& e : game.enemies) e.alive = 0;
    empty_particle_pool();
    Actor& p = game.player;
    p = Actor{};
    p.x = 0.0f;
    p.y = 200.0f;
    p.vx = 1.0f;
    p.kind = PLAYER_KIND;
    p.ceiling = 1;
    p.grounded = 1;
    p.image = platform_load_image("date\\char.png");
    p.height = p.width = p.hit_height = p.hit_width = CELL_PIXELS;
}

class LongPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* file : particle_files)
            ASSERT_EQ(access(file, R_OK), 0) << file << " is missing from the data folder";
        game_state_init();
        ASSERT_EQ(platform_start(), 0);
        platform_set_paced(0);
        load_assets();
    }
    void TearDown() override { platform_end(); }
};

TEST_F(LongPlay, TenThousandBurstsReadEachParticleImageFileOnce) {
    int32_t reads_before = platform_image_file_reads();
    std::map<int, int32_t> image_of_type;
    long spawned = 0;
    for (int b = 0; b < 10000; b++) {
        if (b % 50 == 0) empty_particle_pool(); // room for every particle to ask for its image
        int type = 1 + b % 5;
        int before = particles_alive();
        spawn_burst(20, 0, 200, 200, type);
        spawned += particles_alive() - before;
        const Particle& last = game.particles[(b % 50) * 20 + 19];
        ASSERT_GT(last.image, 0) << "burst " << b;
        auto seen = image_of_type.emplace(type, last.image).first;
        ASSERT_EQ(seen->second, last.image) << "type " << type << " changed its image";
    }
    EXPECT_EQ(spawned, 200000);
    EXPECT_EQ(platform_image_file_reads() - reads_before, 5)
        << "each of the five particle images read once for 200,000 spawns";
}

TEST_F(LongPlay, AnHourOfReversedPlayWithABurstEverySecondKeepsMemoryFlat) {
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed blocks back in its quarantine, so resident
    // memory grows with any allocation churn (SDL's own included) and says
    // nothing here; the normal build runs this test.
    GTEST_SKIP() << "resident memory is not comparable under AddressSanitizer";
#endif
    set_up_reversed_walker();
    int32_t reads_before = platform_image_file_reads();
    const int frames_per_hour = 60 * 60 * 60;
    long resident_at_600 = 0;
    int32_t reads_at_600 = 0;
    float x_at_start = game.player.x;
    for (int f = 1; f <= frames_per_hour; f++) {
        frame();
        if (f % 60 == 0) spawn_burst(20, 0, 200, 300, 1 + (f / 60) % 5);
        if (f == 30) {
            // The trail: one particle a frame, ten frames of life each.
            ASSERT_GE(particles_alive(), 9) << "no trail behind the reversed player";
            ASSERT_NE(game.player.x, x_at_start) << "the player does not walk";
        }
        if (f == 600) {
            resident_at_600 = resident_bytes();
            reads_at_600 = platform_image_file_reads();
        }
    }
    ASSERT_EQ(game.phase, Play);
    ASSERT_EQ(game.dead, 0);
    ASSERT_EQ(game.player.ceiling, 1);
    long resident_at_end = resident_bytes();
    std::printf("resident memory: %ld KiB after 600 frames, %ld KiB after %d\n",
                resident_at_600 / 1024, resident_at_end / 1024, frames_per_hour);
    EXPECT_LE(resident_at_end - resident_at_600, 1024L * 1024L);
    EXPECT_EQ(platform_image_file_reads(), reads_at_600)
        << "images read from disk again during play";
    EXPECT_EQ(platform_image_file_reads() - reads_before, 5)
        << "the five particle images, each read once for the whole hour";
}

TEST_F(LongPlay, AnUnchangedStatusTextIsRasterisedOnceNotEveryFrame) {
    WorstCase worst;
    build_worst_case(&worst);
    // Every frame drawn, as in play, where the board moves: the texts are
    // drawn each frame, not a kept frame shown again.
    platform_keep_unchanged_frames(0);
    int32_t before = platform_text_renders();
    draw_play_screen();
    platform_present();
    platform_clear();
    int32_t after_first = platform_text_renders();
    EXPECT_EQ(after_first - before, 3) << "stage, time and score, each once";
    for (int f = 0; f < 300; f++) {
        draw_play_screen();
        platform_present();
        platform_clear();
    }
    EXPECT_EQ(platform_text_renders(), after_first) << "unchanged texts rasterised again";
    game.score += 100;
    draw_play_screen();
    platform_draw_now();
    EXPECT_EQ(platform_text_renders(), after_first + 1) << "only the changed score is new";
    platform_keep_unchanged_frames(1);
}

} // namespace
