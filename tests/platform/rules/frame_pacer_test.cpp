// The frame schedule of present against a made-up clock: the rules as plain
// functions (the SDL layer's present on the same clock: sdl/pacing_test.cpp).
#include "platform/rules/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const int64_t ms = 1000000; // nanoseconds
const int64_t frame = nanoseconds_per_second / 60;

// A game loop against the timer: each frame works for `work(i)` and then
// waits for its deadline. Returns the time each frame is presented at.
template <typename Work> std::vector<int64_t> run_timer(int frames, int64_t start, Work work) {
    FrameTimer timer;
    std::vector<int64_t> presents;
    int64_t now = start;
    for (int i = 0; i < frames; i++) {
        now += work(i);
        int64_t deadline = frame_timer_deadline(&timer, now);
        if (deadline > now) now = deadline;
        presents.push_back(now);
    }
    return presents;
}

} // namespace

TEST(FrameTimer, TheFirstPresentStartsTheScheduleAndTheRestFollowAtSixtyASecond) {
    // However long ago the timer was made, the first present goes at once.
    auto presents = run_timer(31, 5 * nanoseconds_per_second, [](int) { return ms; });
    int64_t first = 5 * nanoseconds_per_second + ms;
    EXPECT_EQ(presents[0], first);
    for (int i = 1; i <= 30; i++)
        EXPECT_EQ(presents[i], first + i * nanoseconds_per_second / 60) << i;
}

TEST(FrameTimer, SlowFramesAreCaughtUpSoTheAverageStaysAtSixty) {
    // Every sixth frame stalls for 80 ms; the five after it are quick.
    auto presents = run_timer(31, 0, [](int i) { return i % 6 == 1 ? 80 * ms : ms; });
    int64_t first = presents[0];
    // Frames 1, 7, 13, ... are late; the quick ones after each stall go at
    // once until the schedule is met again, and every frame from then on is
    // on it.
    for (int i = 1; i <= 30; i++) {
        int64_t on_schedule = first + i * nanoseconds_per_second / 60;
        EXPECT_GE(presents[i], on_schedule) << i;
        if (i % 6 == 0) { EXPECT_EQ(presents[i], on_schedule) << i; }
    }
    // A pacer that counted each frame from the last present would need
    // 30 frames plus five stalls: 0.5 s + 5 * 80 ms.
    EXPECT_EQ(presents[30] - first, 30 * nanoseconds_per_second / 60);
}

TEST(FrameTimer, FarBehindStartsANewScheduleInsteadOfHurrying) {
    struct Case {
        int64_t stall;
        bool new_schedule;
    } cases[] = {
        {10 * ms, false},  // within a frame: on schedule
        {150 * ms, false}, // behind, but caught up by the next frames
        {200 * ms, true},  // more than a sixth of a second late
        {3000 * ms, true}, // held in the background
    };
    for (const auto& c : cases) {
        auto presents = run_timer(5, 0, [&c](int i) { return i == 2 ? c.stall : ms; });
        int64_t late = presents[2];
        if (c.new_schedule) {
            // Frame 2 is the new frame 0: the next frames follow it by a frame each.
            EXPECT_EQ(presents[3], late + frame) << c.stall;
            EXPECT_EQ(presents[4], late + 2 * frame + 1) << c.stall;
        } else {
            EXPECT_EQ(presents[4],
                      std::max(presents[0] + 4 * nanoseconds_per_second / 60, late + 2 * ms))
                << c.stall;
        }
    }
}

TEST(FrameTimer, ARestartMakesTheNextPresentFrameZero) {
    FrameTimer timer;
    EXPECT_EQ(frame_timer_deadline(&timer, 0), 0);
    EXPECT_EQ(frame_timer_deadline(&timer, ms), frame);
    frame_timer_restart(&timer);
    EXPECT_EQ(frame_timer_deadline(&timer, 100 * ms), 100 * ms);
    EXPECT_EQ(frame_timer_deadline(&timer, 101 * ms), 100 * ms + frame);
}

TEST(VsyncCheck, FailsOnlyWhenASecondOfPresentsCameFasterThanSeventyFiveASecond) {
    struct Case {
        int64_t interval;
        bool fails;
    } cases[] = {
        {nanoseconds_per_second / 60, false},
        {nanoseconds_per_second / 74, false},
        {nanoseconds_per_second / 76, true},
        {ms, true},
        {0, true},
    };
    for (const auto& c : cases) {
        VsyncCheck check;
        int failures = 0, first_failure = -1;
        for (int i = 0; i < 120; i++)
            if (vsync_check_fails(&check, 7 * ms + i * c.interval) && failures++ == 0)
                first_failure = i;
        EXPECT_EQ(failures, c.fails ? 2 : 0) << c.interval;
        if (c.fails) { EXPECT_EQ(first_failure, 59) << c.interval; }
    }
}

TEST(PacingRule, VsyncOnlyWhereOneRefreshIsOneFrame) {
    struct Case {
        bool vsync;
        int refresh_hz;
        bool prefers_vsync;
    } cases[] = {
        {true, 60, true},   {true, 59, true},  {true, 61, true},   {true, 57, true},
        {true, 63, true},   {true, 56, false}, {true, 64, false},  {true, 0, false},
        {true, 50, false},  {true, 75, false}, {true, 120, false}, {true, 144, false},
        {false, 60, false}, {false, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pacing_prefers_vsync(c.vsync, c.refresh_hz), c.prefers_vsync)
            << c.vsync << " " << c.refresh_hz;
}
