// What the machine lacks for the game's texts and music: the game starts and
// plays all the same, and the player reads once why the menu has no words or
// the music is silent.
#include "child_run.h"
#include "sdl_fixtures.h"

#include <cstdlib>
#include <unistd.h>

namespace {

constexpr int STARTED = 0;
constexpr int NO_START = 3;

// Starts and ends the platform twice in a child with `name` set to `value`
// (or unset, when nullptr): each start says its line once.
ChildRun start_twice_with(const char* name, const char* value) {
    return run_in_child(60, [&] {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
        for (int round = 0; round < 2; round++) {
            if (platform_start() != 0) return NO_START;
            platform_draw_text(10, 10, 0xFFFFFF, "Stage%d", 1);
            platform_present();
            platform_end();
        }
        return STARTED;
    });
}

} // namespace

TEST(MissingMedia, NoFontAndNoSoundfontAreEachSaidOncePerStart) {
    TempFolder folder;
    write_text_file(folder.file("fonts.conf"),
                    "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    write_text_file(folder.file("junk.sf2"), "RIFF but no soundfont at all, only words");
    const struct {
        const char* what;
        const char* name;
        std::string value;
        const char* said; // the part naming the cause
    } cases[] = {
        {"no font", "FONTCONFIG_FILE", folder.file("fonts.conf"), "finds no font"},
        {"missing soundfont", "SDL_SOUNDFONTS", folder.file("none.sf2"), "missing or damaged"},
        {"damaged soundfont", "SDL_SOUNDFONTS", folder.file("junk.sf2"), "missing or damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChildRun run = start_twice_with(c.name, c.value.c_str());
        ASSERT_EQ(run.status, STARTED) << run.said;
        EXPECT_EQ(occurrences(run.said, c.said), 2) << run.said;
        EXPECT_EQ(occurrences(run.said, "brickwalk: "), 2) << run.said;
    }
}

TEST(MissingMedia, AMachineWithFontAndSoundfontStartsWithoutAWord) {
    const char* sound_fonts = std::getenv("SDL_SOUNDFONTS");
    ChildRun run = start_twice_with("SDL_SOUNDFONTS", sound_fonts);
    ASSERT_EQ(run.status, STARTED) << run.said;
    EXPECT_EQ(run.said, "");
}

// Without a sound card and with no driver asked for, alsa-lib once printed
// eight lines of its own before the game's one.
TEST(MissingMedia, WithoutASoundCardOnlyTheGamesOwnLineIsSaid) {
    if (access("/dev/snd", F_OK) == 0) GTEST_SKIP() << "this machine has a sound card";
    constexpr int SERVER_PLAYS = 10; // a sound server took the sound
    ChildRun run = run_in_child(60, [] {
        unsetenv("SDL_AUDIODRIVER");
        if (platform_start() != 0) return NO_START;
        int opened = platform_audio_open();
        platform_end();
        return opened ? SERVER_PLAYS : STARTED;
    });
    if (run.status == SERVER_PLAYS) {
        EXPECT_EQ(run.said, "");
        return;
    }
    ASSERT_EQ(run.status, STARTED) << run.said;
    EXPECT_EQ(occurrences(run.said, "\n"), 1) << run.said;
    EXPECT_EQ(run.said.rfind("brickwalk: no sound device", 0), 0u) << run.said;
}
