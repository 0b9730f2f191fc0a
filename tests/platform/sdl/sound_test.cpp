// Sound effects and music of the SDL layer under the dummy audio driver.
#include "sdl_fixtures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

// Opens the audio on top of the started platform, so each test begins with a running mixer and an
// empty folder of its own. A failed assertion in SetUp keeps the test's body from running.
class Sounds : public StartedPlatform {
  protected:
    TempFolder folder;
    std::string path(const char* name) { return folder.file(name); }
    void SetUp() override {
        StartedPlatform::SetUp();
        ASSERT_EQ(platform_audio_open(), 1) << "the dummy audio driver should open";
    }
};

TEST_F(Sounds, EachPlayTakesTheNextOfTheSoundsThreeChannels) {
    // The sound lasts three seconds so that the channels are still playing when they are checked
    // after all six plays.
    write_wav(path("long.wav"), 3.0);
    int32_t sound = platform_load_sound(path("long.wav").c_str(), 3);
    ASSERT_GT(sound, 0);
    // Plays are counted from 1, so element 0 stays unused and channel[4] is the fourth play.
    int32_t channel[7];
    for (int play = 1; play <= 6; play++) {
        platform_play_sound(sound);
        channel[play] = platform_last_sound_channel();
    }
    // A set drops duplicates, so a size of 3 means that the first three plays took three different
    // channels.
    EXPECT_EQ(std::set<int32_t>({channel[1], channel[2], channel[3]}).size(), 3u);
    EXPECT_EQ(channel[4], channel[1]); // the fourth play cuts off the first
    EXPECT_EQ(channel[5], channel[2]);
    EXPECT_EQ(channel[6], channel[3]);
    // These three channels now carry plays 4 to 6: cutting off an old play has to start the new
    // one in its place.
    for (int play = 1; play <= 3; play++) EXPECT_EQ(platform_channel_playing(channel[play]), 1);
}

TEST_F(Sounds, DifferentSoundsNeverShareChannels) {
    write_wav(path("a.wav"), 2.0);
    write_wav(path("b.wav"), 2.0);
    int32_t a = platform_load_sound(path("a.wav").c_str(), 3);
    int32_t b = platform_load_sound(path("b.wav").c_str(), 3);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    std::set<int32_t> of_a, of_b;
    // The plays of the two sounds alternate, so a rotation shared by both would give them common
    // channels.
    for (int i = 0; i < 3; i++) {
        platform_play_sound(a);
        of_a.insert(platform_last_sound_channel());
        platform_play_sound(b);
        of_b.insert(platform_last_sound_channel());
    }
    for (int32_t c : of_a) EXPECT_EQ(of_b.count(c), 0u) << c;
    // Three plays on three channels each need no channel twice, so all six have to sound together.
    // The two-second files leave time for the check.
    for (int32_t c : of_a) EXPECT_EQ(platform_channel_playing(c), 1) << c;
    for (int32_t c : of_b) EXPECT_EQ(platform_channel_playing(c), 1) << c;
}

TEST_F(Sounds, PlayReturnsAtOnceAndTheSoundEndsByItself) {
    // Still sounding when play has returned: play did not wait for the end
    // of a two-second sound.
    write_wav(path("long.wav"), 2.0);
    platform_play_sound(platform_load_sound(path("long.wav").c_str(), 3));
    EXPECT_EQ(platform_channel_playing(platform_last_sound_channel()), 1);
    // A short one ends by itself, however busy the machine.
    write_wav(path("short.wav"), 0.1);
    platform_play_sound(platform_load_sound(path("short.wav").c_str(), 3));
    int32_t channel = platform_last_sound_channel();
    EXPECT_EQ(platform_channel_playing(channel), 1);
    // Waits at most 1000 times 10 ms, ten seconds for a sound of 0.1 seconds, and stops as soon as
    // the channel falls silent.
    for (int i = 0; i < 1000 && platform_channel_playing(channel); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(platform_channel_playing(channel), 0);
}

TEST_F(Sounds, SoundsAndMusicAreDecodedOncePerFileName) {
    write_wav(path("a.wav"), 0.2);
    write_text_file(path("broken.wav"), "not a sound");
    write_midi(path("tune.mid"), 0.3);
    int32_t a = platform_load_sound(path("a.wav").c_str(), 3);
    EXPECT_GT(a, 0);
    EXPECT_EQ(platform_load_sound(path("broken.wav").c_str(), 3), -1);
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(platform_load_sound(path("a.wav").c_str(), 3), a);
        EXPECT_EQ(platform_load_sound(path("broken.wav").c_str(), 3), -1);
        platform_play_music(path("tune.mid").c_str());
        platform_play_music(path("missing.mid").c_str());
    }
    // The four loads are a.wav, broken.wav, tune.mid and missing.mid. A failed attempt counts and
    // is remembered too, so the five rounds add nothing after the first try of each name.
    EXPECT_EQ(platform_sound_file_loads(), 4);
    // A backslash name reaches the same file.
    EXPECT_GT(platform_load_sound((folder.path + "\\a.wav").c_str(), 3), 0);
}

TEST_F(Sounds, HandlesThatNameNoSoundPlayNothing) {
    write_text_file(path("broken.wav"), "not a sound");
    EXPECT_EQ(platform_load_sound(path("broken.wav").c_str(), 3), -1);
    EXPECT_EQ(platform_load_sound(path("missing.wav").c_str(), 3), -1);
    write_wav(path("a.wav"), 0.2);
    int32_t real = platform_load_sound(path("a.wav").c_str(), 3);
    // The values lie around the one real handle: the failure answer -1, zero, the next handle not
    // yet given out, one far beyond it and the lowest integer.
    for (int32_t handle : {-1, 0, real + 1, real + 100, INT32_MIN}) platform_play_sound(handle);
    // The real sound was loaded but not played, so the channel is still -1. A wrong handle that
    // played something would show here.
    EXPECT_EQ(platform_last_sound_channel(), -1);
}

TEST_F(Sounds, MusicLoopsAndAMissingFileIsSilent) {
    platform_play_music(path("missing.mid").c_str());
    EXPECT_EQ(platform_music_playing(), 0);
    // The tune lasts 0.3 seconds and the sleep below 0.6, so a tune played only once would have
    // had its time twice over.
    write_midi(path("tune.mid"), 0.3);
    platform_play_music(path("tune.mid").c_str());
    EXPECT_EQ(platform_music_playing(), 1) << "no MIDI soundfont?";
    // Looped: still playing after the tune's own length.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(platform_music_playing(), 1);
    // A file that cannot play replaces the music with silence.
    platform_play_music(path("missing.mid").c_str());
    EXPECT_EQ(platform_music_playing(), 0);
    platform_play_music(path("tune.mid").c_str());
    EXPECT_EQ(platform_music_playing(), 1);
}

// Does without the fixture because the driver's name must be in the environment before
// platform_start, and because the fixture insists on working audio.
TEST(SoundsWithoutDevice, StayQuietWithoutFailingStartUp) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // The value is copied because setenv may invalidate the pointer from getenv. Afterwards the
    // pointer serves only to tell an unset variable from an empty one.
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
    ASSERT_EQ(platform_start(), 0);
    EXPECT_EQ(platform_audio_open(), 0);
    TempFolder folder;
    write_wav(folder.file("a.wav"), 0.2);
    EXPECT_EQ(platform_load_sound(folder.file("a.wav").c_str(), 3), -1);
    platform_play_sound(1);
    platform_play_music(folder.file("a.mid").c_str());
    EXPECT_EQ(platform_music_playing(), 0);
    platform_end();
    // The environment belongs to the whole process, so it is put back for the tests that follow.
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

// The loudest sample written so far to a file of 16-bit samples.
static int peak_of(const std::string& path) {
    // The disk driver may not have made the file yet. The -1 then counts as not loud enough, and
    // the caller's loop tries again.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    int peak = 0;
    int16_t samples[4096];
    size_t n;
    // fread counts whole samples, so a half-written one at the end is left out. Each sample is
    // widened to int before abs, because 32768, the size of the lowest value, does not fit in 16
    // bits.
    while ((n = std::fread(samples, sizeof samples[0], 4096, f)) > 0)
        for (size_t i = 0; i < n; i++) peak = std::max(peak, std::abs(int(samples[i])));
    std::fclose(f);
    return peak;
}

// SDL's disk audio driver writes what the mixer outputs to a file: the
// sounds and the music must really be heard, not only be "playing".
TEST(SoundsOnDisk, EffectsAndMidiMusicComeOutAudible) {
    TempFolder folder;
    write_wav(folder.file("a.wav"), 0.3);
    write_midi(folder.file("tune.mid"), 1.0);
    struct Case {
        bool music;
        const char* what;
    } cases[] = {{false, "sound effect"}, {true, "MIDI music"}};
    const char* before = std::getenv("SDL_AUDIODRIVER");
    std::string saved = before ? before : "";
    for (const auto& c : cases) {
        // Each case has its own file, so the effect's samples cannot pass for the music's.
        std::string output = folder.file(c.music ? "music.raw" : "effect.raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        ASSERT_EQ(platform_start(), 0);
        ASSERT_EQ(platform_audio_open(), 1);
        if (c.music)
            platform_play_music(folder.file("tune.mid").c_str());
        else
            platform_play_sound(platform_load_sound(folder.file("a.wav").c_str(), 3));
        // Sound must come out within ten seconds, however slowly a busy
        // machine lets the mixer (and the synthesiser behind the music) start.
        int peak = 0;
        // 200 waits of 50 ms make the ten seconds. The file is read from its start each time, and
        // the loop ends once a sample exceeds 500.
        for (int i = 0; i < 200 && peak <= 500; i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            peak = peak_of(output);
        }
        // The platform ends in each round, so the next start opens the audio with the new file
        // name.
        platform_end();
        EXPECT_GT(peak, 500) << c.what << " is silent";
    }
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
}
