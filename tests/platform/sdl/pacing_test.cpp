// The SDL layer's present driven by a made-up clock, by the frame schedule
// of rules/frame_pacer.h (whose rules rules/frame_pacer_test.cpp checks).
#include "platform/rules/frame_pacer.h"
#include "sdl_fixtures.h"

#include <chrono>
#include <vector>

namespace {

const int64_t ms = 1000000; // nanoseconds
const int64_t frame = nanoseconds_per_second / 60;

int64_t fake_time = 0;
std::vector<int64_t> sleeps; // every time present slept until

int64_t fake_now() {
    return fake_time;
}
void fake_sleep_until(int64_t time) {
    sleeps.push_back(time);
    if (time > fake_time) fake_time = time;
}

class PacedPresent : public StartedPlatform {
  protected:
    void SetUp() override {
        StartedPlatform::SetUp();
        fake_time = 1000 * ms;
        sleeps.clear();
        platform_set_pacing_clock(fake_now, fake_sleep_until);
    }
    void TearDown() override {
        platform_set_pacing_clock(nullptr, nullptr);
        StartedPlatform::TearDown();
    }
};

} // namespace

TEST_F(PacedPresent, TheScheduleStartsAtTheFirstPresentNotWhenPacingIsTurnedOn) {
    EXPECT_STREQ(platform_pacing_rule(), "timer"); // the dummy driver has no vsync
    platform_set_paced(1);
    fake_time += 700 * ms; // loading, or a busy machine, between the two
    platform_present();
    EXPECT_TRUE(sleeps.empty());
    int64_t first = fake_time;
    for (int i = 1; i <= 30; i++) {
        fake_time += ms;
        platform_present();
        ASSERT_EQ(sleeps.size(), static_cast<size_t>(i));
        EXPECT_EQ(sleeps.back(), first + i * nanoseconds_per_second / 60) << i;
    }
}

TEST_F(PacedPresent, UnpacedPresentsNeverSleep) {
    platform_set_paced(0);
    for (int i = 0; i < 30; i++) platform_present();
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(PacedPresent, AVsyncThatDoesNotWaitFallsBackToTheTimer) {
    platform_set_paced(1);
    platform_assume_vsync();
    EXPECT_STREQ(platform_pacing_rule(), "vsync");
    // The dummy renderer never waits: a second's worth of presents 1 ms
    // apart, and the pacing takes the timer.
    for (int i = 0; i < 60; i++) {
        fake_time += ms;
        platform_present();
    }
    EXPECT_TRUE(sleeps.empty());
    EXPECT_STREQ(platform_pacing_rule(), "timer");
    for (int i = 0; i < 12; i++) {
        fake_time += ms;
        platform_present();
    }
    EXPECT_EQ(sleeps.size(), 11u);
}

TEST_F(PacedPresent, AVsyncThatWaitsKeepsPacingAlone) {
    platform_set_paced(1);
    platform_assume_vsync();
    for (int i = 0; i < 180; i++) {
        fake_time += frame;
        platform_present();
    }
    EXPECT_STREQ(platform_pacing_rule(), "vsync");
    EXPECT_TRUE(sleeps.empty());
}

// The one check on the real clock: the system's sleep really waits. Only a
// lower bound, which no load can break.
TEST_F(PacedPresent, OnTheSystemClockThirtyFramesTakeAtLeastHalfASecond) {
    platform_set_pacing_clock(nullptr, nullptr);
    platform_set_paced(1);
    platform_present();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 30; i++) platform_present();
    double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(elapsed, 29.0 / 60);
}
