// The window, its messages, pause, fullscreen and scaling, the pad, the mouse
// and random numbers of the SDL layer, under SDL's dummy drivers.
#include "sdl_fixtures.h"

#include <SDL_mixer.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the system's time cannot distort a measured hold.
static double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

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
    // The window's size is in screen units and the renderer's in pixels. They can differ on a
    // dense display, so both are checked.
    SDL_GetRendererOutputSize(renderer, &width, &height);
    EXPECT_EQ(width, 600);
    EXPECT_EQ(height, 400);
    platform_end();
    // SDL gives no window the id 0, so 0 stands for no window.
    EXPECT_EQ(platform_window_id(), 0u);
}

TEST(PlatformLife, StartsAgainAfterAnEndWithNothingLeftOver) {
    TempFolder folder;
    write_png(folder.file("a.png"), 2, 2, [](int, int) { return 0xFFFFFFFFu; });
    // The first round leaves a cached image and a count of 1. In the second, a counter left over
    // would fail the check for 0, and a cached image left over would keep the count from reaching
    // 1.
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
    std::string saved = before ? before : "";
    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    // No platform_end follows this failed start, so the start itself has to clear away what it had
    // opened.
    EXPECT_EQ(platform_start(), -1);
    // Nothing half-open is left behind: the next start works.
    if (before)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(platform_start(), 0);
    platform_end();
}

// Without a display SDL would fall back to a driver that shows nothing; a
// game started that way says so and fails instead of running unseen. Asked
// for by name, the same driver is fine (every test here runs on one).
TEST(PlatformLife, WithoutADisplayAndWithoutAskingForADriverTheStartFails) {
    const char* names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    std::string saved[3];
    bool had[3];
    // Remembers whether each variable was set as well as its value, since an empty variable and an
    // unset one are different things.
    for (int i = 0; i < 3; i++) {
        const char* value = std::getenv(names[i]);
        had[i] = value != nullptr;
        saved[i] = value ? value : "";
        unsetenv(names[i]);
    }
    int started = platform_start();
    // The name is copied while the platform still runs, because SDL has no current video driver
    // after the end. A failed start leaves it empty.
    std::string driver = started == 0 ? SDL_GetCurrentVideoDriver() : "";
    // This also runs after a failed start, so ending a platform that did not start has to be
    // harmless.
    platform_end();
    // The environment is restored before the checks, because the skip below leaves the test at
    // once. Variables that were unset before are still unset and need nothing.
    for (int i = 0; i < 3; i++)
        if (had[i]) setenv(names[i], saved[i].c_str(), 1);
    // Some systems open real windows without any of these variables, and there a successful start
    // is right. Only the drivers that show nothing go on to the check.
    if (started == 0 && driver != "offscreen" && driver != "dummy")
        GTEST_SKIP() << "this machine shows windows without a display server: " << driver;
    EXPECT_EQ(started, -1) << "started on " << driver;
    // With the driver asked for, the same start works.
    ASSERT_EQ(platform_start(), 0);
    platform_end();
}

// Calls with an answer give their failure or idle value, and the others just have to return.
TEST(PlatformLife, OperationsBeforeStartDoNothing) {
    EXPECT_EQ(platform_process_messages(), -1);
    EXPECT_EQ(platform_load_image("date\\title.png"), -1);
    EXPECT_EQ(platform_read_pad(), 0);
    platform_draw_image(0, 0, 1, 1);
    platform_draw_text(0, 0, 0xFFFFFF, "%d", 1);
    platform_play_sound(1);
    platform_present();
    platform_clear();
    // One pixel is enough room because the call has to refuse before it writes anything. A whole
    // frame would be 240000 pixels.
    uint32_t pixels[1];
    EXPECT_EQ(platform_read_frame(pixels), -1);
}

using WindowMessages = StartedPlatform;

static void push_window_event(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = platform_window_id();
    event.window.event = what;
    SDL_PushEvent(&event);
}

// Also called from an SDL timer's thread below, which works because SDL_PushEvent may be called
// from any thread.
static void push_quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

// The second -1 comes with an empty queue: the closed state is kept and does not depend on another
// quit message.
TEST_F(WindowMessages, AnswerZeroWhileOpenAndMinusOneForGoodOnceClosed) {
    EXPECT_EQ(platform_process_messages(), 0);
    EXPECT_EQ(platform_process_messages(), 0);
    push_quit();
    EXPECT_EQ(platform_process_messages(), -1);
    EXPECT_EQ(platform_process_messages(), -1);
}

// Only the window's event is queued. SDL adds a quit message for its own close events but not for
// pushed ones, so the layer has to react to the close itself.
TEST_F(WindowMessages, TheWindowManagersCloseRequestClosesTheWindow) {
    push_window_event(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(platform_process_messages(), -1);
}

// Pushes `event` from another thread once the messages already queued have
// been taken by the game and `delay_ms` more have passed: what comes back
// after a hold then always arrives during the hold.
static std::thread push_later(SDL_Event event, int delay_ms) {
    // The event is captured by value, so the caller's copy may go away. The lambda is mutable
    // because SDL_PushEvent takes a pointer to a non-const event. The caller must join the thread
    // returned.
    return std::thread([event, delay_ms]() mutable {
        // With no buffer, SDL_PeepEvents only counts the queued events and removes none, so the
        // game still gets them all.
        while (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        SDL_PushEvent(&event);
    });
}

// Builds the event without queueing it, so that push_later can send it from its thread. The
// window's id is read here, so the window must be open.
static SDL_Event window_event(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = platform_window_id();
    event.window.event = what;
    return event;
}

// Only a key-down message is made. Pushing it does not change SDL's table of held keys, so it
// stands for a press as a message and not for a key read by the pad.
static SDL_Event key_press(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = platform_window_id();
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = mod;
    return event;
}

static SDL_Event quit_event() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

// Each loss is followed by its return in the same queue. The layer must take all the messages
// before it decides whether to hold.
TEST_F(WindowMessages, FocusOrWindowEventsThatComeBackInOnePassDoNotStopTheGame) {
    push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    push_window_event(SDL_WINDOWEVENT_MINIMIZED);
    push_window_event(SDL_WINDOWEVENT_RESTORED);
    // Were the game held, only this close, seconds later, would end the call,
    // and with -1.
    SDL_TimerID watchdog = SDL_AddTimer(
        3000,
        [](Uint32, void*) -> Uint32 {
            // Runs on SDL's timer thread. The 0 returned below keeps the timer from firing again.
            push_quit();
            return 0;
        },
        nullptr);
    EXPECT_EQ(platform_process_messages(), 0);
    // Takes the timer away after a quick answer, so its quit message cannot land in a later test.
    SDL_RemoveTimer(watchdog);
}

// While paused or in the background the call holds the game; another thread
// lets it go on (or closes the window) after a while.
TEST_F(WindowMessages, HoldTheGameWhilePausedOrInTheBackground) {
    // Each case has a message that starts the hold, one that ends it and the answer expected then.
    // Either pause key ends a pause begun with the other, and a close ends any of these holds with
    // -1.
    struct Case {
        const char* what;
        SDL_Event away;
        SDL_Event back;
        int answer;
    } cases[] = {
        {"focus", window_event(SDL_WINDOWEVENT_FOCUS_LOST),
         window_event(SDL_WINDOWEVENT_FOCUS_GAINED), 0},
        {"minimise", window_event(SDL_WINDOWEVENT_MINIMIZED),
         window_event(SDL_WINDOWEVENT_RESTORED), 0},
        {"hide", window_event(SDL_WINDOWEVENT_HIDDEN), window_event(SDL_WINDOWEVENT_SHOWN), 0},
        {"escape", key_press(SDLK_ESCAPE), key_press(SDLK_ESCAPE), 0},
        {"p", key_press(SDLK_p), key_press(SDLK_p), 0},
        {"escape then p", key_press(SDLK_ESCAPE), key_press(SDLK_p), 0},
        {"closed in the background", window_event(SDL_WINDOWEVENT_FOCUS_LOST), quit_event(), -1},
        {"closed while paused", key_press(SDLK_ESCAPE), quit_event(), -1},
        {"closed by the window manager while paused", key_press(SDLK_p),
         window_event(SDL_WINDOWEVENT_CLOSE), -1},
    };
    for (auto& c : cases) {
        // This must be queued before the thread starts. The thread waits for an empty queue, and
        // with nothing queued yet it could send its message too early.
        SDL_PushEvent(&c.away);
        auto start = Clock::now();
        std::thread later = push_later(c.back, 150);
        int answer = platform_process_messages();
        double held = seconds_since(start);
        later.join();
        EXPECT_EQ(answer, c.answer) << c.what;
        // Only a lower limit is checked: the thread sleeps 150 ms after the queue is empty, and a
        // busy machine can only lengthen the hold.
        EXPECT_GE(held, 0.15) << c.what;
        // A closed window keeps answering -1, so the platform is started again for the next case.
        if (answer == -1) {
            platform_end();
            ASSERT_EQ(platform_start(), 0);
            platform_set_paced(0);
        }
    }
}

// The pause and the lost focus are two separate reasons to hold. The focus returns after 50 ms and
// the quit comes 300 ms later; if the focus ended the pause, the call would answer 0.
TEST_F(WindowMessages, TheFocusComingBackDoesNotEndAPauseOfThePlayer) {
    SDL_Event pause = key_press(SDLK_ESCAPE);
    SDL_PushEvent(&pause);
    push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    std::thread back = push_later(window_event(SDL_WINDOWEVENT_FOCUS_GAINED), 50);
    // This thread joins the other first, which fixes the order of the two messages. The test
    // itself therefore joins only this one.
    std::thread close = std::thread([&back] {
        back.join();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        SDL_Event quit = quit_event();
        SDL_PushEvent(&quit);
    });
    // Still paused when the focus returns: only the close ends the hold.
    EXPECT_EQ(platform_process_messages(), -1);
    close.join();
}

// Nothing sounds on while the game is held; the music goes on after it.
TEST_F(WindowMessages, AHoldPausesTheMusicAndTheEffects) {
    // The fixture used here does not ask for working audio, so the test is skipped where the
    // device does not open.
    if (!platform_audio_open()) GTEST_SKIP() << "no dummy audio";
    TempFolder folder;
    write_midi(folder.file("tune.mid"), 5.0);
    write_wav(folder.file("long.wav"), 5.0);
    platform_play_music(folder.file("tune.mid").c_str());
    platform_play_sound(platform_load_sound(folder.file("long.wav").c_str(), 1));
    ASSERT_EQ(platform_music_playing(), 1);
    // The starting -1 is neither of the expected answers, so a value that was not filled in would
    // fail. Both are read only after the join.
    int music_paused = -1, effects_paused = -1;
    SDL_Event pause = key_press(SDLK_ESCAPE);
    SDL_PushEvent(&pause);
    std::thread look([&] {
        // An empty queue means that the game has taken the pause key. The further 100 ms give it
        // time to pause the mixer.
        while (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The test's own thread is held inside platform_process_messages now, so only this one can
        // look at the mixer.
        music_paused = Mix_PausedMusic();
        // For -1 the call returns the number of paused channels, which is 1 for the single effect.
        effects_paused = Mix_Paused(-1);
        SDL_Event resume = key_press(SDLK_ESCAPE);
        SDL_PushEvent(&resume);
    });
    EXPECT_EQ(platform_process_messages(), 0);
    look.join();
    EXPECT_EQ(music_paused, 1);
    EXPECT_EQ(effects_paused, 1);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(platform_music_playing(), 1);
}

// A paused game keeps its last frame on screen, dimmed, with a caption.
TEST_F(WindowMessages, APauseShowsTheLastFrameDimmedWithACaption) {
    platform_set_blend_mode(0, 255);
    // The rectangle covers rows 0 to 99 in a grey of 200, which is 0xC8 in each colour.
    fill_rect({0, 0, 600, 100}, 200, 200, 200); // the top quarter; the caption sits in the middle
    platform_present();
    // The picture being made is empty from here on, so the held picture has to come from the last
    // frame shown.
    platform_clear();
    std::vector<uint32_t> shown(600 * 400);
    ASSERT_EQ(platform_read_window(shown.data(), 600, 400), 0);
    // Index 50 * 600 + 300 is the pixel at column 300 of row 50, inside the grey band. The mask
    // drops the alpha byte.
    EXPECT_EQ(shown[50 * 600 + 300] & 0xFFFFFF, 0xC8C8C8u);

    platform_show_held_picture();
    std::vector<uint32_t> held(600 * 400);
    ASSERT_EQ(platform_read_window(held.data(), 600, 400), 0);
    // On a grey pixel one colour byte is enough. It must lie between 20 and 120: darker than the
    // 200 before, but not black.
    uint32_t dimmed = held[50 * 600 + 300] & 0xFF;
    EXPECT_GT(dimmed, 20u);
    EXPECT_LT(dimmed, 120u);
    // The frame was black below row 100, so bright pixels in this box of 300 by 100 can only
    // belong to the caption.
    int caption = 0;
    for (int y = 150; y < 250; y++)
        for (int x = 150; x < 450; x++) caption += (held[y * 600 + x] & 0xFF) > 200;
    EXPECT_GT(caption, 100) << "no caption in the middle of the picture";
    // The game's next frame still starts from a cleared picture.
    Frame f = read_frame();
    EXPECT_EQ(f.lit(0, 0, 600, 400), 0);
}

TEST_F(WindowMessages, MTogglesAllSoundAndMusic) {
    if (!platform_audio_open()) GTEST_SKIP() << "no dummy audio";
    // A volume of -1 asks SDL_mixer for the present value and changes nothing.
    ASSERT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
    ASSERT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    // Three presses mute, restore and mute again, so the sound is off when the repeated key is
    // tried.
    int expected[] = {0, MIX_MAX_VOLUME, 0};
    for (int volume : expected) {
        SDL_Event m = key_press(SDLK_m);
        SDL_PushEvent(&m);
        EXPECT_EQ(platform_process_messages(), 0);
        EXPECT_EQ(Mix_MasterVolume(-1), volume);
        EXPECT_EQ(Mix_VolumeMusic(-1), volume);
    }
    // A held key repeats without toggling again.
    SDL_Event repeat = key_press(SDLK_m);
    // SDL marks the repeats of a held key this way. Taken as a fresh press, it would bring the
    // volume back to full.
    repeat.key.repeat = 1;
    SDL_PushEvent(&repeat);
    EXPECT_EQ(platform_process_messages(), 0);
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
}

// --- size, scale and fullscreen ---

using WindowSize = StartedPlatform;

static SDL_Window* game_window() {
    return SDL_GetWindowFromID(platform_window_id());
}

// The presses turn fullscreen on, off and on again. The plain Enter must leave it on, and the last
// F11 returns to the window.
TEST_F(WindowSize, F11AndAltEnterToggleDesktopFullscreen) {
    SDL_Event presses[] = {key_press(SDLK_F11), key_press(SDLK_RETURN, KMOD_LALT),
                           key_press(SDLK_KP_ENTER, KMOD_RALT), key_press(SDLK_RETURN)};
    int expected[] = {1, 0, 1, 1}; // Enter without Alt is no toggle
    for (int i = 0; i < 4; i++) {
        SDL_PushEvent(&presses[i]);
        EXPECT_EQ(platform_process_messages(), 0);
        EXPECT_EQ(platform_fullscreen(), expected[i]) << i;
    }
    // (The dummy driver keeps the fullscreen size afterwards; the window's
    // own size coming back is checked in a real X window by the e2e test.)
    SDL_Event f11 = key_press(SDLK_F11);
    SDL_PushEvent(&f11);
    platform_process_messages();
    EXPECT_EQ(platform_fullscreen(), 0);
}

// A resize that comes with a pause replaces the window's pixels before the
// held picture is made: the last frame is drawn again from its draws.
TEST_F(WindowSize, APauseRightAfterAResizeStillShowsTheLastFrame) {
    TempFolder folder;
    // A picture of one grey in full size makes the result independent of the exact spot, as long
    // as the caption is not hit.
    write_png(folder.file("grey.png"), 600, 400, [](int, int) { return 0xFFC8C8C8u; });
    platform_draw_image(0, 0, platform_load_image(folder.file("grey.png").c_str()), 0);
    platform_present();
    platform_clear();
    // No messages are processed between the resize and the held picture, so the layer has to cope
    // with the new size by itself.
    SDL_SetWindowSize(game_window(), 700, 500);
    platform_show_held_picture();
    std::vector<uint32_t> held(700 * 500);
    ASSERT_EQ(platform_read_window(held.data(), 700, 500), 0);
    // The bars are (700 - 600) / 2 = 50 pixels wide and (500 - 400) / 2 = 50 high, so picture
    // pixel (50, 50) is window pixel (100, 100).
    uint32_t dimmed = held[(50 + 50) * 700 + (50 + 50)] & 0xFF; // the picture at (50, 50)
    EXPECT_GT(dimmed, 20u);
    EXPECT_LT(dimmed, 120u);
}

// The picture keeps its 600 by 400 pixels, shown at the largest whole factor
// that fits, centred; the mouse reads picture pixels; the frame read back is
// still the picture itself.
TEST_F(WindowSize, TheWindowShowsThePictureScaledAndTheMouseMapsBack) {
    // In the second case 1920 / 600 is 3.2 and 1080 / 400 is 2.7, so the factor is 2. The picture
    // takes 1200 by 800, which leaves (1920 - 1200) / 2 = 360 at the left and (1080 - 800) / 2 =
    // 140 at the top.
    struct Case {
        int width, height;
        int factor, x, y;
    } cases[] = {
        {1200, 800, 2, 0, 0},
        {1920, 1080, 2, 360, 140},
        {700, 500, 1, 50, 50},
        {600, 400, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SDL_SetWindowSize(game_window(), c.width, c.height);
        // Lets the layer take in the resize before it draws and presents.
        platform_process_messages();
        fill_rect({60, 40, 20, 20}, 255, 255, 255); // one lit board cell, (3, 2)
        // The cell has 20 times 20 = 400 pixels, and the frame read back must show just these at
        // any window size.
        EXPECT_EQ(read_frame().lit(0, 0, 600, 400), 400) << c.width;
        platform_present();
        platform_clear();
        std::vector<uint32_t> shown(c.width * c.height);
        ASSERT_EQ(platform_read_window(shown.data(), c.width, c.height), 0) << c.width;
        int lit = 0;
        for (uint32_t p : shown) lit += (p & 0xFFFFFF) != 0;
        // Each picture pixel becomes a square of factor by factor, 1600 lit pixels for a factor of
        // 2. The exact count also shows that the bars are black and the edges are not blurred.
        EXPECT_EQ(lit, 400 * c.factor * c.factor) << c.width;
        auto at = [&](int x, int y) { return shown[y * c.width + x] & 0xFFFFFF; };
        // In the 1920 by 1080 case the corner is at 360 + 120 = 480 and 140 + 80 = 220, and the
        // cell's last pixel at (519, 259).
        int x0 = c.x + 60 * c.factor, y0 = c.y + 40 * c.factor;
        EXPECT_EQ(at(x0, y0), 0xFFFFFFu) << c.width;
        EXPECT_EQ(at(x0 + 20 * c.factor - 1, y0 + 20 * c.factor - 1), 0xFFFFFFu) << c.width;
        EXPECT_EQ(at(x0 - 1, y0), 0u) << c.width;

        // The centre of that cell on screen reads as the centre of the cell.
        SDL_WarpMouseInWindow(game_window(), x0 + 10 * c.factor, y0 + 10 * c.factor);
        platform_process_messages();
        int32_t mx = -1, my = -1;
        platform_read_mouse(&mx, &my);
        // Traced for 1920 by 1080: the mouse stands at (500, 240), and (500 - 360) / 2 = 70 and
        // (240 - 140) / 2 = 50.
        EXPECT_EQ(mx, 70) << c.width;
        EXPECT_EQ(my, 50) << c.width;
        // One pixel into the bar is the hard case. With a factor of 2, plain integer division
        // turns (359 - 360) / 2 into 0, which would count as the first column, so the mapping has
        // to round down.
        if (c.x > 0) { // over the left bar: outside the picture
            SDL_WarpMouseInWindow(game_window(), c.x - 1, c.y + 10);
            platform_process_messages();
            platform_read_mouse(&mx, &my);
            EXPECT_LT(mx, 0) << c.width;
        }
    }
}

// --- pad ---

using Pad = StartedPlatform;

// Arrow and keypad keys share the bit of their direction. Each key is released before the next, so
// the answer must be exactly its own bit; R and keypad 5 have none.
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

TEST_F(Pad, AMappedKeyBecomesTheOnlyKeyOfItsBit) {
    // The game's own set-up.
    platform_map_key(0x10, KeyZ);
    // A mapping replaces all the default keys of its bit: R takes 0x40 from C, and keypad 4 and 6
    // lose their directions. The bits 0x01 and 0x08 are not mapped and keep their keypad keys.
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
    // None of the default keys tested above sets this bit. The keys still set their usual bits as
    // well, so the answer is masked with it.
    const int32_t unused_bit = 0x4000;
    for (const auto& c : cases) {
        platform_map_key(unused_bit, c.pad_key);
        set_key(c.key, true);
        EXPECT_EQ(platform_read_pad() & unused_bit, unused_bit) << SDL_GetScancodeName(c.key);
        set_key(c.key, false);
        // The bit is mapped anew in each round, so this loop also proves that the key of the round
        // before no longer sets it.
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
    // The bits add up to 0x19. Up and down are both reported when held together; they do not
    // cancel out.
    EXPECT_EQ(platform_read_pad(), 0x10 | 0x08 | 0x01);
    set_key(SDL_SCANCODE_Z, false);
    set_key(SDL_SCANCODE_UP, false);
    set_key(SDL_SCANCODE_KP_2, false);
    EXPECT_EQ(platform_read_pad(), 0);
}

// At the starting size the picture fills the window at factor 1, so window pixels and picture
// pixels are the same.
TEST_F(Pad, TheMouseIsReadInWindowPixels) {
    SDL_Window* window = SDL_GetWindowFromID(platform_window_id());
    ASSERT_NE(window, nullptr);
    SDL_WarpMouseInWindow(window, 123, 345);
    platform_process_messages();
    int32_t x = -1, y = -1;
    platform_read_mouse(&x, &y);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 345);
    EXPECT_EQ(platform_read_mouse_buttons(), 0);
}

// --- random numbers ---

using Random = StartedPlatform;

TEST_F(Random, StaysWithinZeroToNInclusiveAndReachesBothEnds) {
    // The range has n + 1 values, 361 for the largest n. With even odds, 20000 draws miss a given
    // end with a chance of about e to the power of -55.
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
    // Zero leaves one possible value, and a negative limit gives 0 as well.
    EXPECT_EQ(platform_random(0), 0);
    EXPECT_EQ(platform_random(-5), 0);
}

// --- first game controller ---

TEST_F(Pad, TheFirstGameControllerPushesDirectionsAndButtons) {
    // SDL makes a controller in software here, so no device is needed. The number returned is a
    // device index, and the joystick has to be opened before its axes and buttons can be set.
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    platform_process_messages(); // the layer opens the controller it is told about
    struct Case {
        // SDL counts the vertical axis downwards, so 32767 is down and -32768 is up. Stick and
        // directional pad set the same bits.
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
        // Both axes are written in every case, so no push of the stick is left from the case
        // before.
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, c.axis_x);
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, c.axis_y);
        if (c.button >= 0) SDL_JoystickSetVirtualButton(stick, c.button, 1);
        // The values set on the virtual stick reach the controller only when SDL updates its
        // joysticks during message handling.
        platform_process_messages();
        EXPECT_EQ(platform_read_pad(), c.bits) << c.axis_x << "," << c.axis_y << " " << c.button;
        // The button is let go after the reading, so it cannot add its bit to the next case.
        if (c.button >= 0) SDL_JoystickSetVirtualButton(stick, c.button, 0);
    }
    // The last case leaves the stick pushed to the right. The pad must still read 0 afterwards, so
    // a direction held when the controller is unplugged does not stay on.
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    platform_process_messages();
    EXPECT_EQ(platform_read_pad(), 0);
}
