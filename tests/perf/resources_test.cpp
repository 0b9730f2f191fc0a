// Long play must cost nothing that grows: images asked for on every spawn are
// read from disk once, memory stays flat over an hour of frames, and a text
// that does not change is rasterised once. These run the game's own play step
// and drawing through the real SDL layer (dummy drivers, unpaced) and check
// counts, never times.
#include "worst_case.h"

#include "content/content.h"
#include "platform/platform.h"
#include "platform/platform_tools.h"
#include "play/play.h"
#include "render/render.h"
#include "shell/game_state.h"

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

TEST_F(LongPlay, AnUnchangedStatusTextIsRasterisedOnceNotEveryFrame) {
    WorstCase worst;
    build_worst_case(&worst);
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
    EXPECT_EQ(platform_text_renders(), after_first + 1) << "only the changed score is new";
}

} // namespace
