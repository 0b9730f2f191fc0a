// The sound effects and the music: formats the game can play, clean edges,
// headroom, no offset, and a music file that lasts and loops on a bar line.
#include "platform/rules/file_path.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Checks the committed sound effects and the music file by parsing their bytes, then by loading
// them through SDL_mixer. read_wave turns a RIFF file into a Wave, and measure reduces its samples
// to a few figures that the tests hold against limits and against each other. read_song walks a
// MIDI file once, pairing note starts with ends and collecting tempo changes, then works out the
// playing time from the longest track. Both readers return false on a structure they do not
// accept, so the tests assert on the result before they use what was read.
std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Least significant byte first, as RIFF stores numbers: 44 AC gives 0xAC44, which is 44100. There
// is no range check here; the caller must know the bytes exist.
uint32_t le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
}
// Most significant byte first, as MIDI stores numbers: 01 E0 gives 480. The caller checks the
// range, as with le.
uint32_t be(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + i];
    return v;
}
bool tag(const std::vector<uint8_t>& b, size_t at, const char* t) {
    return at + 4 <= b.size() && std::equal(t, t + 4, b.begin() + long(at));
}

struct Wave {
    int channels = 0, rate = 0, bits = 0, format = 0;
    std::vector<int16_t> samples;
};

// A plain RIFF reader: walks the chunks, takes "fmt " and "data".
bool read_wave(const std::string& path, Wave& w) {
    std::vector<uint8_t> b = read_file(path);
    if (b.size() < 12 || !tag(b, 0, "RIFF") || !tag(b, 8, "WAVE")) return false;
    size_t at = 12;
    bool have_fmt = false, have_data = false;
    while (at + 8 <= b.size()) {
        uint32_t size = le(b, at + 4, 4);
        // A chunk that claims more bytes than the file has left is refused before its contents are
        // read.
        if (at + 8 + size > b.size()) return false;
        if (tag(b, at, "fmt ")) {
            // Offsets count from the chunk's start, with its 8 byte header: format code at 8,
            // channels at 10, rate at 12, bits per sample at 22.
            w.format = int(le(b, at + 8, 2));
            w.channels = int(le(b, at + 10, 2));
            w.rate = int(le(b, at + 12, 4));
            w.bits = int(le(b, at + 22, 2));
            have_fmt = true;
        } else if (tag(b, at, "data")) {
            // Samples are read as 16 bit pairs whatever "fmt " says; the tests check the bit depth
            // afterwards. An odd last byte is dropped, and the cast restores the sign: FF FF
            // becomes -1.
            for (size_t i = 0; i + 1 < size; i += 2)
                w.samples.push_back(int16_t(le(b, at + 8 + i, 2)));
            have_data = true;
        }
        // RIFF pads chunks to an even length without counting the pad byte: a size of 5 moves on
        // by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return have_fmt && have_data;
}

const char* const effects[] = {
    "date\\wav\\doar.wav",       "date\\wav\\door.wav",  "date\\wav\\get.wav",
    "date\\wav\\dmage.wav",      "date\\wav\\brock.wav", "date\\wav\\brock_oku.wav",
    "date\\wav\\brock_kesu.wav", "date\\wav\\up.wav",    "date\\wav\\warp.wav"};

// Levels are fractions of full scale, from 0 to 1. crossings is a rate per second, so sounds of
// different lengths can be compared, and centre is a time in seconds from the start.
struct Measure {
    double seconds = 0, peak = 0, dc = 0, edge = 0, ends = 0, crossings = 0, centre = 0;
};

// Needs a nonzero rate, at least a millisecond of samples and some sound in them: the length, the
// sample count and the energy are all divided by.
Measure measure(const Wave& w) {
    Measure m;
    const size_t n = w.samples.size();
    m.seconds = double(n) / w.rate;
    double sum = 0, energy = 0, weighted = 0;
    int crossings = 0;
    for (size_t i = 0; i < n; ++i) {
        double v = w.samples[i] / 32768.0;
        m.peak = std::max(m.peak, std::fabs(v));
        sum += v;
        energy += v * v;
        // Each moment is weighted by its energy, so equal bursts at 0.1 s and 0.3 s give a centre
        // of 0.2 s.
        weighted += v * v * (double(i) / w.rate);
        // Zero counts as positive: -1, 0, 1 is one crossing, while 1, 0, 1 is none.
        if (i && ((w.samples[i - 1] < 0) != (w.samples[i] < 0))) ++crossings;
    }
    m.dc = sum / double(n);
    m.crossings = crossings / m.seconds; // a rough pitch / noisiness figure
    m.centre = weighted / energy;        // when the sound's energy sits, in seconds
    // Loudest sample within the first and the last millisecond.
    size_t ms = size_t(w.rate / 1000);
    // At 44100 Hz this is 44 samples, taken from both ends at once.
    for (size_t i = 0; i < ms; ++i)
        m.edge = std::max(
            {m.edge, std::fabs(w.samples[i] / 32768.0), std::fabs(w.samples[n - 1 - i] / 32768.0)});
    return m;
}

TEST(SoundEffects, AreShortCleanAndBelowFullScale) {
    std::printf("%-26s %8s %8s %10s %8s\n", "file", "seconds", "peak", "dc", "edge");
    for (const char* name : effects) {
        Wave w;
        ASSERT_TRUE(read_wave(native_path(name), w)) << name;
        EXPECT_EQ(w.format, 1) << name; // PCM
        EXPECT_EQ(w.channels, 1) << name;
        EXPECT_EQ(w.rate, 44100) << name;
        EXPECT_EQ(w.bits, 16) << name;
        Measure m = measure(w);
        std::printf("%-26s %8.3f %8.3f %10.6f %8.4f\n", name, m.seconds, m.peak, m.dc, m.edge);
        EXPECT_GT(m.seconds, 0.08) << name;
        EXPECT_LT(m.seconds, 0.7) << name;
        EXPECT_LT(m.peak, 0.9) << name << " leaves no headroom";
        EXPECT_GT(m.peak, 0.3) << name << " is too quiet";
        // About 33 steps of a 16 bit sample.
        EXPECT_LT(std::fabs(m.dc), 0.001) << name << " has a DC offset";
        EXPECT_LT(m.ends, 0.002) << name << " does not start and end in silence";
        EXPECT_LT(m.edge, 0.1) << name << " starts or ends with a click";
    }
}

TEST(SoundEffects, EachSoundsUnlikeTheOthers) {
    // Length, zero crossings and where the energy sits: two effects that
    // agree on all three within 10% would be heard as the same sound.
    std::vector<Measure> all;
    for (const char* name : effects) {
        Wave w;
        ASSERT_TRUE(read_wave(native_path(name), w)) << name;
        all.push_back(measure(w));
    }
    // The margin is a tenth of the larger value: 0.46 and 0.5 are near, 0.44 and 0.5 are not.
    auto near = [](double a, double b) { return std::fabs(a - b) <= 0.1 * std::max(a, b); };
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE(near(all[i].seconds, all[j].seconds) &&
                         near(all[i].crossings, all[j].crossings) &&
                         near(all[i].centre, all[j].centre))
                << effects[i] << " and " << effects[j] << " sound alike";
}

TEST(SoundEffects, LoadThroughTheMixer) {
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // The mixer converts each chunk to the opened device's format as it loads, so the device has
    // to be open before the loop.
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    for (const char* name : effects) {
        Mix_Chunk* c = Mix_LoadWAV(native_path(name).c_str());
        EXPECT_NE(c, nullptr) << name << ": " << Mix_GetError();
        if (c) Mix_FreeChunk(c);
    }
    Mix_CloseAudio();
    SDL_Quit();
}

// ---------------------------------------------------------------- music

struct Song {
    int format = -1, tracks_declared = 0, division = 0;
    int tracks = 0, tracks_with_notes = 0;
    // unmatched counts both faults in pairing: an end without a start, and a start without an end.
    int notes = 0, unmatched = 0;
    // Both start just outside the MIDI range of 0..127, so the first pitched note replaces them.
    int lowest = 128, highest = -1;
    uint32_t bar_ticks = 0; // from the time signature
    std::vector<uint32_t> track_ends;
    double seconds = 0;
    bool percussion = false;
};

// Reads a MIDI variable length number and moves `at` past it. Each byte gives 7 bits, and a set
// top bit means another follows: 83 60 is 3 * 128 + 96 = 480. Four bytes are the longest form.
uint32_t vlq(const std::vector<uint8_t>& b, size_t& at) {
    uint32_t v = 0;
    for (int i = 0; i < 4 && at < b.size(); ++i) {
        uint8_t c = b[at++];
        v = (v << 7) | (c & 0x7F);
        if (!(c & 0x80)) break;
    }
    return v;
}

// A structural reader of a standard MIDI file: chunks, running status,
// meta and system events; enough to time the song and pair its notes.
bool read_song(const std::string& path, Song& s) {
    std::vector<uint8_t> b = read_file(path);
    if (b.size() < 14 || !tag(b, 0, "MThd") || be(b, 4, 4) != 6) return false;
    s.format = int(be(b, 8, 2));
    s.tracks_declared = int(be(b, 10, 2));
    s.division = int(be(b, 12, 2));
    std::vector<std::pair<uint32_t, uint32_t>> tempo_map; // (tick, microseconds a quarter)
    size_t at = 14;
    while (at + 8 <= b.size()) {
        uint32_t size = be(b, at + 4, 4);
        if (!tag(b, at, "MTrk") || at + 8 + size > b.size()) return false;
        ++s.tracks;
        size_t p = at + 8, end = p + size;
        uint32_t tick = 0;
        uint8_t status = 0;
        // Notes now sounding, by channel and pitch. These are counts, not flags, so the same pitch
        // started twice needs two ends.
        int open[16][128] = {};
        int notes_here = 0;
        bool ended = false;
        while (p < end && !ended) {
            // Events store the time since the previous one; the sum is the position in the track.
            tick += vlq(b, p);
            uint8_t c = b[p];
            // A byte without the top bit is already data: the last channel status still applies,
            // and p stays put so the byte is read again below.
            if (c & 0x80) {
                status = c;
                ++p;
            } else if (!status) {
                return false; // running status with nothing to run on
            }
            if (status == 0xFF) {
                uint8_t type = b[p++];
                uint32_t len = vlq(b, p);
                // Microseconds per quarter note in three bytes: 07 A1 20 is 500000, or 120 beats a
                // minute.
                if (type == 0x51 && len == 3) tempo_map.push_back({tick, be(b, p, 3)});
                // The second byte is a power of two: 6/8 is stored as 6 and 3, so at 480 ticks a
                // quarter a bar is 6 * 4 * 480 / 8 = 1440 ticks. A later signature replaces an
                // earlier one.
                if (type == 0x58 && len == 4)
                    s.bar_ticks = uint32_t(b[p]) * 4 * s.division / (1u << b[p + 1]);
                if (type == 0x2F) {
                    ended = true;
                    s.track_ends.push_back(tick);
                }
                p += len;
                // Meta and system events cancel running status, so the next event must bring its
                // own status byte.
                status = 0;
            } else if (status == 0xF0 || status == 0xF7) {
                // C++17 evaluates the right side first, so the length is added after vlq has moved
                // p past the length bytes.
                p += vlq(b, p);
                status = 0;
            } else {
                int kind = status & 0xF0, ch = status & 0x0F;
                // Program change and channel pressure carry one data byte, the other channel
                // messages two.
                int data = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
                uint8_t d1 = b[p], d2 = data == 2 ? b[p + 1] : 0;
                p += data;
                // A note-on with velocity 0 is a note-off by the MIDI standard, and falls through
                // to the branch for ends.
                if (kind == 0x90 && d2 > 0) {
                    ++open[ch][d1];
                    ++s.notes;
                    ++notes_here;
                    // Channel 9, counted from 0, is percussion in General MIDI. Its numbers choose
                    // drums, not pitches, so they stay out of the range.
                    if (ch == 9)
                        s.percussion = true;
                    else
                        s.lowest = std::min<int>(s.lowest, d1),
                        s.highest = std::max<int>(s.highest, d1);
                } else if (kind == 0x80 || kind == 0x90) {
                    if (open[ch][d1] > 0)
                        --open[ch][d1];
                    else
                        ++s.unmatched; // an off with no note to end
                }
            }
        }
        if (!ended) return false;
        for (auto& ch : open)
            for (int n : ch) s.unmatched += n; // a note still sounding at the loop point
        if (notes_here) ++s.tracks_with_notes;
        at = end;
    }
    // Time the longest track through the tempo map.
    uint32_t last = 0;
    for (uint32_t e : s.track_ends) last = std::max(last, e);
    // Tempo changes were gathered track by track but apply to the whole song, so they are put in
    // tick order first.
    std::sort(tempo_map.begin(), tempo_map.end());
    double us = 0;
    // 500000 is the MIDI default until the first tempo event.
    uint32_t tick = 0, tempo = 500000;
    for (auto [t, q] : tempo_map) {
        if (t > last) break;
        // Each stretch is timed at the tempo in force before the change: 960 ticks at 480 a
        // quarter and 500000 is one second.
        us += double(t - tick) * tempo / s.division;
        tick = t;
        tempo = q;
    }
    us += double(last - tick) * tempo / s.division;
    s.seconds = us / 1e6;
    return true;
}

TEST(Music, IsAMultiTrackSongOfAMinuteOrMoreThatLoopsOnABarLine) {
    Song s;
    ASSERT_TRUE(read_song(native_path("date\\snow4.mid"), s));
    std::printf(
        "snow4.mid: format %d, %d tracks (%d with notes), %d notes, %.1f seconds, pitches %d..%d\n",
        s.format, s.tracks, s.tracks_with_notes, s.notes, s.seconds, s.lowest, s.highest);
    EXPECT_EQ(s.format, 1);
    EXPECT_EQ(s.tracks, s.tracks_declared);
    EXPECT_GE(s.tracks_with_notes, 4) << "tune, harmony and bass at least";
    EXPECT_GE(s.seconds, 60.0);
    EXPECT_EQ(s.unmatched, 0) << "every note must end, and end before the loop point";
    EXPECT_LE(s.lowest, 45) << "a bass line";
    EXPECT_GE(s.highest, 72) << "a tune above the harmony";
    // Fatal, because the loop below takes a remainder by bar_ticks.
    ASSERT_GT(s.bar_ticks, 0u) << "a time signature";
    ASSERT_FALSE(s.track_ends.empty());
    for (uint32_t e : s.track_ends) {
        EXPECT_EQ(e, s.track_ends[0]) << "all tracks must end together";
        EXPECT_EQ(e % s.bar_ticks, 0u) << "the loop must fall on a bar line";
    }
}

TEST(Music, LoadsThroughTheMixerWhereASoundFontIsInstalled) {
    bool soundfont = std::filesystem::exists("/etc/timidity/timidity.cfg") ||
                     std::filesystem::exists("/etc/timidity.cfg") ||
                     std::filesystem::exists("/usr/share/sounds/sf2/default-GM.sf2");
    // Without instruments a MIDI file may not load, which would say nothing about the file itself.
    if (!soundfont) GTEST_SKIP() << "no MIDI sound font on this machine";
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    Mix_Music* m = Mix_LoadMUS(native_path("date\\snow4.mid").c_str());
    EXPECT_NE(m, nullptr) << Mix_GetError();
    if (m) {
        EXPECT_EQ(Mix_GetMusicType(m), MUS_MID);
        // -1 repeats until stopped; the music is halted at once, then freed while the device is
        // still open.
        EXPECT_EQ(Mix_PlayMusic(m, -1), 0) << Mix_GetError();
        Mix_HaltMusic();
        Mix_FreeMusic(m);
    }
    Mix_CloseAudio();
    SDL_Quit();
}

} // namespace
