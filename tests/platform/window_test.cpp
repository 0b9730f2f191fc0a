// The window, its messages, frame pacing, the pad, the mouse and random
// numbers of the SDL layer, under SDL's dummy drivers.
#include "sdl_fixtures.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using Clock = std::chrono::steady_clock;

// The steady clock only moves forward, so a change of the system time during a test cannot bend a
// measured wait.
static double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The window is reached through SDL's own lookup by id, so its size and flags come from SDL and
// not from the platform layer. The renderer's output is measured separately because on a scaled
// display it can hold more pixels than the window has units; equal sizes mean one drawn pixel is
// one window pixel.
TEST(PlatformLife, OpensA600By400WindowThatDrawsOnePixelPerPixel) {
    ASSERT_EQ(platform_start(), 0);
    SDL_Window* window = SDL_GetWindowFromID(platform_window_id());
    ASSERT_NE(window, nullptr);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 600);
    EXPECT_EQ(height, 400);
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    ASSERT_NE(renderer, nullptr);
    SDL_GetRendererOutputSize(renderer, &width, &height);
    EXPECT_EQ(width, 600);
    EXPECT_EQ(height, 400);
    platform_end();
    // SDL hands out no window with id 0, so 0 can stand for no window.
    EXPECT_EQ(platform_window_id(), 0u);
}

// The second round is the real check. The first leaves one cached image and a read count of 1, so
// a count of 0 after the next start, and 1 after loading the same path, shows that both were
// dropped at the end.
TEST(PlatformLife, StartsAgainAfterAnEndWithNothingLeftOver) {
    TempFolder folder;
    write_png(folder.file("a.png"), 2, 2, [](int, int) { return 0xFFFFFFFFu; });
    for (int round = 0; round < 2; round++) {
        ASSERT_EQ(platform_start(), 0) << "round " << round;
        // Each start loads the file anew: the image cache ended with the platform.
        EXPECT_EQ(platform_image_file_reads(), 0);
        EXPECT_GT(platform_load_image(folder.file("a.png").c_str()), 0);
        EXPECT_EQ(platform_image_file_reads(), 1);
        EXPECT_EQ(platform_process_messages(), 0);
        platform_end();
    }
}

TEST(PlatformLife, AStartThatCannotOpenTheDisplayFailsWithMinusOne) {
    const char* before = std::getenv("SDL_VIDEODRIVER");
    // The value is copied because the pointer from getenv may be invalid once setenv replaces the
    // variable. An unset variable is remembered through the null pointer and unset again later,
    // which is not the same as setting it to empty text.
    std::string saved = before ? before : "";
    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    // SDL looks at SDL_VIDEODRIVER while its video part starts, so an unknown name makes the start
    // fail. The variable belongs to the whole process and has to be put back before the next
    // start, here or in a later test.
    EXPECT_EQ(platform_start(), -1);
    // Nothing half-open is left behind: the next start works.
    if (before)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(platform_start(), 0);
    platform_end();
}

// This is a plain TEST without the fixture, because the fixture would start the platform. Calls
// with an answer report -1, or 0 for the pad; the calls without one pass by simply returning.
TEST(PlatformLife, OperationsBeforeStartDoNothing) {
    EXPECT_EQ(platform_process_messages(), -1);
    EXPECT_EQ(platform_load_image("date\\title.png"), -1);
    EXPECT_EQ(platform_read_pad(), 0);
    platform_draw_image(0, 0, 1, 1);
    platform_draw_text(0, 0, 0xFFFFFF, "%d", 1);
    platform_play_sound(1);
    platform_present();
    platform_clear();
    // One pixel is enough only because the call has to refuse before it copies. A whole frame
    // would need 600 * 400 = 240000 pixels.
    uint32_t pixels[1];
    EXPECT_EQ(platform_read_frame(pixels), -1);
}

using WindowMessages = StartedPlatform;

// The event only reports a change; the window itself is not minimized or hidden by it. SDL copies
// the event into its queue, so a local variable will do, and pushing is allowed from other
// threads, which the background test relies on.
static void push_window_event(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = platform_window_id();
    event.window.event = what;
    SDL_PushEvent(&event);
}

static void push_quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

// The quit event is used up by the first call that answers -1. The second call finds no new one
// and must still say -1, so the closed state has to be remembered outside the queue.
TEST_F(WindowMessages, AnswerZeroWhileOpenAndMinusOneForGoodOnceClosed) {
    EXPECT_EQ(platform_process_messages(), 0);
    EXPECT_EQ(platform_process_messages(), 0);
    push_quit();
    EXPECT_EQ(platform_process_messages(), -1);
    EXPECT_EQ(platform_process_messages(), -1);
}

TEST_F(WindowMessages, TheWindowManagersCloseRequestClosesTheWindow) {
    push_window_event(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(platform_process_messages(), -1);
}

// All four events are queued before the call, so the window has already returned when the queue is
// empty. No other thread would wake a call that kept waiting, hence the time limit.
TEST_F(WindowMessages, FocusOrWindowEventsThatComeBackInOnePassDoNotStopTheGame) {
    push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    push_window_event(SDL_WINDOWEVENT_MINIMIZED);
    push_window_event(SDL_WINDOWEVENT_RESTORED);
    auto start = Clock::now();
    EXPECT_EQ(platform_process_messages(), 0);
    EXPECT_LT(seconds_since(start), 0.5);
}

// While the window is in the background the call holds the game; another
// thread brings the window back (or closes it) after a while.
TEST_F(WindowMessages, HoldTheGameWhileTheWindowIsInTheBackground) {
    // The closing case has to stay last. After a quit the answer is -1 for good, so a case behind
    // it would return at once instead of being held.
    struct Case {
        Uint8 away;
        // 0 is also SDL's value for no window event, so it cannot collide with a real one.
        Uint8 back; // 0: the window is closed instead
        int answer;
    } cases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, 0},
        {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, 0},
        {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, 0},
        {SDL_WINDOWEVENT_FOCUS_LOST, 0, -1},
    };
    for (const auto& c : cases) {
        push_window_event(c.away);
        auto start = Clock::now();
        // The call under test blocks this thread, so the return must come from another one. The
        // capture of c by reference holds because the thread is joined before the loop moves on.
        std::thread later([&c] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            if (c.back)
                push_window_event(c.back);
            else
                push_quit();
        });
        int answer = platform_process_messages();
        // The time is taken before the join, so it covers the held call and not the end of the
        // helper thread.
        double held = seconds_since(start);
        later.join();
        EXPECT_EQ(answer, c.answer) << int(c.away);
        // The helper sleeps 150 ms and starts after the clock was read; 0.14 leaves 10 ms of slack
        // for rounding.
        EXPECT_GE(held, 0.14) << int(c.away);
    }
}

// --- pacing ---

using Pacing = StartedPlatform;

TEST_F(Pacing, WithoutVsyncTheTimerGivesSixtyFramesASecond) {
    // The dummy driver has no vertical blank to wait for.
    EXPECT_STREQ(platform_pacing_rule(), "timer");
    // Pacing has to be switched on: a freshly started platform presents without waiting, as
    // UnpacedPresentsDoNotWait checks.
    platform_set_paced(1);
    platform_present(); // the schedule starts here
    auto start = Clock::now();
    for (int i = 0; i < 30; i++) platform_present();
    double elapsed = seconds_since(start);
    // Thirty waits at sixty a second are 0.5 s. The lower limit, 0.483 s, forgives one frame, and
    // the upper one, 0.75 s, leaves room for a busy machine.
    EXPECT_GE(elapsed, 29.0 / 60);
    EXPECT_LT(elapsed, 45.0 / 60);
}

// Six frames are due in 100 ms. A stall of 80 ms leaves 20 ms for the rest, so the pacer must let
// the quick frames through with little waiting to get back on schedule. Five such groups make 30
// frames, or about 0.5 s.
TEST_F(Pacing, SlowFramesAreCaughtUpSoTheAverageStaysAtSixty) {
    platform_set_paced(1);
    auto start = Clock::now();
    for (int i = 0; i < 30; i++) {
        // Every sixth frame stalls for 80 ms; the five after it are quick.
        if (i % 6 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(80));
        platform_present();
    }
    double elapsed = seconds_since(start);
    EXPECT_GE(elapsed, 29.0 / 60);
    // A pacer that counts each frame from the last present takes at least
    // 0.82 s; the margin below that is for a busy machine.
    EXPECT_LT(elapsed, 0.76);
}

// The rule is a plain function of its arguments, so no platform is started. At 120 Hz one frame
// per refresh would run the game at double speed, and at 50 Hz too slowly. A rate of 0 is SDL's
// answer for unknown and takes the timer as well.
TEST(PacingRule, VsyncOnlyWhereOneRefreshIsOneFrame) {
    struct Case {
        int vsync, refresh_hz, prefers_vsync;
    } cases[] = {
        {1, 60, 1}, {1, 59, 1},  {1, 61, 1},  {1, 0, 0},  {1, 50, 0},
        {1, 75, 0}, {1, 120, 0}, {1, 144, 0}, {0, 60, 0}, {0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform_pacing_prefers_vsync(c.vsync, c.refresh_hz), c.prefers_vsync)
            << c.vsync << " " << c.refresh_hz;
}

TEST_F(Pacing, AVsyncThatDoesNotWaitFallsBackToTheTimer) {
    platform_set_paced(1);
    // This forces the vsync rule on a driver that does not wait, which the normal choice would
    // have refused.
    platform_assume_vsync();
    EXPECT_STREQ(platform_pacing_rule(), "vsync");
    // The dummy renderer never waits: after a second's worth of frames the
    // pacing notices and takes the timer.
    auto start = Clock::now();
    for (int i = 0; i < 60; i++) platform_present();
    // Sixty frames under a real 60 Hz vsync would last a second. Finishing in under half of that
    // proves nothing waited, and the switch must have happened by the sixtieth present.
    EXPECT_LT(seconds_since(start), 0.5);
    EXPECT_STREQ(platform_pacing_rule(), "timer");
    start = Clock::now();
    for (int i = 0; i < 12; i++) platform_present();
    // Twelve presents on the timer should take 0.2 s; 11/60 forgives the first one, which may only
    // start the schedule.
    EXPECT_GE(seconds_since(start), 11.0 / 60);
}

TEST_F(Pacing, UnpacedPresentsDoNotWait) {
    auto start = Clock::now();
    for (int i = 0; i < 30; i++) platform_present();
    // Thirty paced frames would need about 0.5 s, so 0.2 s tells the two modes apart clearly.
    EXPECT_LT(seconds_since(start), 0.2);
}

// --- pad ---

using Pad = StartedPlatform;

// Several keys may share a bit, such as the down arrow and keypad 2. The keys are pressed one at a
// time and the whole value is compared, so an extra bit fails too; the rows with 0 are keys
// without a default use.
TEST_F(Pad, DefaultKeysSetTheirBits) {
    struct Case {
        SDL_Scancode key;
        int32_t bit;
    } cases[] = {
        {SDL_SCANCODE_DOWN, 0x01}, {SDL_SCANCODE_KP_2, 0x01},     {SDL_SCANCODE_LEFT, 0x02},
        {SDL_SCANCODE_KP_4, 0x02}, {SDL_SCANCODE_RIGHT, 0x04},    {SDL_SCANCODE_KP_6, 0x04},
        {SDL_SCANCODE_UP, 0x08},   {SDL_SCANCODE_KP_8, 0x08},     {SDL_SCANCODE_Z, 0x10},
        {SDL_SCANCODE_X, 0x20},    {SDL_SCANCODE_C, 0x40},        {SDL_SCANCODE_A, 0x80},
        {SDL_SCANCODE_S, 0x100},   {SDL_SCANCODE_D, 0x200},       {SDL_SCANCODE_Q, 0x400},
        {SDL_SCANCODE_W, 0x800},   {SDL_SCANCODE_ESCAPE, 0x1000}, {SDL_SCANCODE_SPACE, 0x2000},
        {SDL_SCANCODE_R, 0},       {SDL_SCANCODE_KP_5, 0},
    };
    EXPECT_EQ(platform_read_pad(), 0);
    for (const auto& c : cases) {
        set_key(c.key, true);
        EXPECT_EQ(platform_read_pad(), c.bit) << SDL_GetScancodeName(c.key);
        set_key(c.key, false);
    }
}

// Mapping replaces all keys of a bit instead of adding one. With 0x40 on R the default C goes
// dead, and the left and right arrows shut out keypad 4 and 6. Down and up are not mapped here, so
// keypad 2 and 8 go on working.
TEST_F(Pad, AMappedKeyBecomesTheOnlyKeyOfItsBit) {
    // The game's own set-up.
    platform_map_key(0x10, KeyZ);
    platform_map_key(0x20, KeyX);
    platform_map_key(0x40, KeyR);
    platform_map_key(0x02, KeyLeft);
    platform_map_key(0x04, KeyRight);
    struct Case {
        SDL_Scancode key;
        int32_t bit;
    } cases[] = {
        {SDL_SCANCODE_Z, 0x10},     {SDL_SCANCODE_X, 0x20},    {SDL_SCANCODE_R, 0x40},
        {SDL_SCANCODE_C, 0},        {SDL_SCANCODE_LEFT, 0x02}, {SDL_SCANCODE_KP_4, 0},
        {SDL_SCANCODE_RIGHT, 0x04}, {SDL_SCANCODE_KP_6, 0},    {SDL_SCANCODE_KP_2, 0x01},
        {SDL_SCANCODE_KP_8, 0x08},
    };
    for (const auto& c : cases) {
        set_key(c.key, true);
        EXPECT_EQ(platform_read_pad(), c.bit) << SDL_GetScancodeName(c.key);
        set_key(c.key, false);
    }
}

TEST_F(Pad, EachGameKeyIsItsOwnKeyOnAnyBit) {
    struct Case {
        PadKey pad_key;
        SDL_Scancode key;
    } cases[] = {
        {KeyZ, SDL_SCANCODE_Z},       {KeyX, SDL_SCANCODE_X},         {KeyR, SDL_SCANCODE_R},
        {KeyLeft, SDL_SCANCODE_LEFT}, {KeyRight, SDL_SCANCODE_RIGHT},
    };
    // The default keys end at 0x2000, so this bit belongs to none of them. Reads are masked with
    // it because Z, for example, still sets its own 0x10 as well.
    const int32_t unused_bit = 0x4000;
    for (const auto& c : cases) {
        platform_map_key(unused_bit, c.pad_key);
        set_key(c.key, true);
        EXPECT_EQ(platform_read_pad() & unused_bit, unused_bit) << SDL_GetScancodeName(c.key);
        set_key(c.key, false);
        // The earlier cases mapped these keys to the same bit. A key that stayed attached after
        // the next mapping would show up here.
        for (const auto& other : cases) {
            if (other.key == c.key) continue;
            set_key(other.key, true);
            EXPECT_EQ(platform_read_pad() & unused_bit, 0) << SDL_GetScancodeName(other.key);
            set_key(other.key, false);
        }
    }
}

TEST_F(Pad, HeldKeysOfSeveralBitsCombine) {
    set_key(SDL_SCANCODE_Z, true);
    set_key(SDL_SCANCODE_UP, true);
    set_key(SDL_SCANCODE_KP_2, true);
    EXPECT_EQ(platform_read_pad(), 0x10 | 0x08 | 0x01);
    set_key(SDL_SCANCODE_Z, false);
    set_key(SDL_SCANCODE_UP, false);
    set_key(SDL_SCANCODE_KP_2, false);
    EXPECT_EQ(platform_read_pad(), 0);
}

TEST_F(Pad, TheMouseIsReadInWindowPixels) {
    SDL_Window* window = SDL_GetWindowFromID(platform_window_id());
    ASSERT_NE(window, nullptr);
    SDL_WarpMouseInWindow(window, 123, 345);
    platform_process_messages();
    // The pointer starts at -1, which is not a possible answer here, so outputs left unwritten
    // fail the test.
    int32_t x = -1, y = -1;
    platform_read_mouse(&x, &y);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 345);
    EXPECT_EQ(platform_read_mouse_buttons(), 0);
}

// --- random numbers ---

using Random = StartedPlatform;

// The range includes n itself, so n = 360 has 361 results. If they are equally likely, the chance
// that 20000 draws miss a given end is about e to the power of -55, so the test does not fail by
// bad luck.
TEST_F(Random, StaysWithinZeroToNInclusiveAndReachesBothEnds) {
    for (int32_t n : {1, 3, 360}) {
        bool low = false, high = false;
        for (int i = 0; i < 20000; i++) {
            int32_t r = platform_random(n);
            ASSERT_GE(r, 0);
            ASSERT_LE(r, n);
            low |= r == 0;
            high |= r == n;
        }
        EXPECT_TRUE(low && high) << n;
    }
    // A range of zero or less has no spread and gives 0 instead of dividing by zero or going
    // negative.
    EXPECT_EQ(platform_random(0), 0);
    EXPECT_EQ(platform_random(-5), 0);
}

// --- first game controller ---

TEST_F(Pad, TheFirstGameControllerPushesDirectionsAndButtons) {
    // The virtual stick gets the axis and button counts of a game controller, so SDL's controller
    // constants can serve directly as its axis and button numbers below.
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    platform_process_messages(); // the layer opens the controller it is told about
    struct Case {
        // SDL's vertical axis grows downwards: 32767 is down, bit 0x01, and -32768 is up, bit
        // 0x08.
        int axis_x, axis_y; // left stick
        int button;         // -1: none
        int32_t bits;
    } cases[] = {
        {0, 0, -1, 0},
        {0, 32767, -1, 0x01},
        {-32768, 0, -1, 0x02},
        {32767, 0, -1, 0x04},
        {0, -32768, -1, 0x08},
        {2000, -2000, -1, 0}, // inside the dead zone
        {0, 0, SDL_CONTROLLER_BUTTON_A, 0x10},
        {0, 0, SDL_CONTROLLER_BUTTON_B, 0x20},
        {0, 0, SDL_CONTROLLER_BUTTON_X, 0x40},
        {0, 0, SDL_CONTROLLER_BUTTON_START, 0x10 << 6},
        {0, 0, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0x01},
        {0, 0, SDL_CONTROLLER_BUTTON_DPAD_UP, 0x08},
        {32767, 0, SDL_CONTROLLER_BUTTON_A, 0x04 | 0x10},
    };
    for (const auto& c : cases) {
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, c.axis_x);
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, c.axis_y);
        if (c.button >= 0) SDL_JoystickSetVirtualButton(stick, c.button, 1);
        // Values set on a virtual stick count only once SDL updates its joysticks, so messages are
        // processed between setting and reading. The button release below is picked up the same
        // way in the next round.
        platform_process_messages();
        EXPECT_EQ(platform_read_pad(), c.bits) << c.axis_x << "," << c.axis_y << " " << c.button;
        if (c.button >= 0) SDL_JoystickSetVirtualButton(stick, c.button, 0);
    }
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    platform_process_messages();
    // The last case leaves the stick pushed fully right, so a 0 here shows that a detached
    // controller no longer adds its bits.
    EXPECT_EQ(platform_read_pad(), 0);
}
