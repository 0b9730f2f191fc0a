// Writes the game's music, a calm wintry waltz in D minor, as a General MIDI
// file (format 1: a tempo track and one track per instrument).
//   generate_music [output file]   (default: date/snow4.mid)
// 32 bars of 3/4 at 80 beats a minute (72 seconds). The last bar stands on
// the dominant and every note ends on the last bar line, so the loop back to
// bar 1 is seamless.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int ticks_per_quarter = 480;
constexpr int eighth = ticks_per_quarter / 2;
constexpr int bar = 6 * eighth; // 3/4
constexpr int bars = 32;
constexpr int quarter_microseconds = 750000; // 80 beats a minute

struct Event {
    int tick;
    int order; // at one tick: note-offs (0) before set-up (1) before note-ons (2)
    std::vector<uint8_t> bytes;
};

struct Track {
    std::string name;
    std::vector<Event> events;
};

void add_note(Track& t, int channel, int tick, int length, int pitch, int velocity) {
    t.events.push_back({tick, 2, {uint8_t(0x90 | channel), uint8_t(pitch), uint8_t(velocity)}});
    t.events.push_back({tick + length, 0, {uint8_t(0x80 | channel), uint8_t(pitch), 0}});
}

void set_up(Track& t, int channel, int program, int volume, int pan, int reverb) {
    t.events.push_back({0, 1, {uint8_t(0xC0 | channel), uint8_t(program)}});
    t.events.push_back({0, 1, {uint8_t(0xB0 | channel), 7, uint8_t(volume)}});
    t.events.push_back({0, 1, {uint8_t(0xB0 | channel), 10, uint8_t(pan)}});
    t.events.push_back({0, 1, {uint8_t(0xB0 | channel), 91, uint8_t(reverb)}});
}

// ------------------------------------------------------------ the score

enum Chord { Dm, Bb, F, C, Gm, A };

// Root (as a pitch class above C) and the triad's intervals.
struct ChordShape {
    int root;
    int third, fifth;
};
ChordShape shape(Chord c) {
    switch (c) {
    case Dm: return {2, 3, 7};
    case Bb: return {10, 4, 7};
    case F: return {5, 4, 7};
    case C: return {0, 4, 7};
    case Gm: return {7, 3, 7};
    case A: return {9, 4, 7};
    }
    return {2, 3, 7};
}

const Chord progression[bars] = {
    Dm, Bb, F,  C,  Gm, Dm, Gm, A,  // A: the tune
    Dm, Bb, F,  C,  Gm, A,  Dm, Dm, // A': the tune again, closing home
    Bb, F,  Gm, Dm, Bb, F,  Gm, A,  // B: brighter, higher
    Dm, Bb, F,  C,  Gm, Dm, Gm, A,  // A'': the tune with the flute, ending on A to loop
};

// The melody: (pitch, length in eighths) per bar, six eighths a bar; -1 rests.
struct Note {
    int pitch, eighths;
};
using Bar = std::vector<Note>;
const Bar tune_a[8] = {
    {{69, 4}, {74, 2}},          {{77, 3}, {76, 1}, {74, 2}}, {{72, 4}, {69, 2}},
    {{67, 2}, {69, 2}, {72, 2}}, {{74, 3}, {70, 1}, {67, 2}}, {{69, 4}, {65, 2}},
    {{67, 2}, {70, 2}, {74, 2}}, {{73, 4}, {76, 2}},
};
const Bar tune_a2[8] = {
    {{69, 4}, {74, 2}}, {{77, 3}, {79, 1}, {77, 2}}, {{72, 3}, {74, 1}, {72, 2}},
    {{79, 4}, {76, 2}}, {{74, 2}, {70, 2}, {74, 2}}, {{76, 3}, {73, 1}, {69, 2}},
    {{74, 6}},          {{-1, 2}, {69, 2}, {72, 2}},
};
const Bar tune_b[8] = {
    {{74, 4}, {77, 2}},          {{81, 3}, {79, 1}, {77, 2}}, {{79, 4}, {74, 2}},
    {{77, 3}, {76, 1}, {74, 2}}, {{74, 2}, {77, 2}, {82, 2}}, {{81, 4}, {77, 2}},
    {{79, 2}, {77, 2}, {74, 2}}, {{76, 4}, {73, 2}},
};
const Bar last_bar = {{76, 2}, {73, 2}, {69, 2}}; // walks down to the first note again
const int flute_line[8] = {77, 74, 72, 76, 74, 77, 74, 73};

const Bar& melody_bar(int b) {
    if (b < 8) return tune_a[b];
    if (b < 16) return tune_a2[b - 8];
    if (b < 24) return tune_b[b - 16];
    if (b == 31) return last_bar;
    return tune_a[b - 24];
}

// Channels: 0 celesta (tune), 1 warm pad, 2 harp, 3 bass, 4 flute, 9 drums.
Track melody() {
    Track t{"Celesta", {}};
    set_up(t, 0, 8, 100, 70, 60);
    for (int b = 0; b < bars; ++b) {
        int tick = b * bar, total = 0;
        for (const Note& n : melody_bar(b)) total += n.eighths;
        if (total != 6) {
            std::fprintf(stderr, "melody bar %d holds %d eighths, not 6\n", b + 1, total);
            std::exit(1);
        }
        for (const Note& n : melody_bar(b)) {
            int len = n.eighths * eighth;
            bool downbeat = tick % bar == 0;
            if (n.pitch >= 0) add_note(t, 0, tick, len - 20, n.pitch, downbeat ? 92 : 80);
            tick += len;
        }
    }
    return t;
}

Track flute() {
    Track t{"Flute", {}};
    set_up(t, 4, 73, 72, 40, 70);
    for (int b = 24; b < bars; ++b) add_note(t, 4, b * bar, bar - 30, flute_line[b - 24], 58);
    return t;
}

Track pad() {
    Track t{"Warm pad", {}};
    set_up(t, 1, 89, 70, 64, 90);
    for (int b = 0; b < bars; ++b) {
        ChordShape s = shape(progression[b]);
        int root = 48 + s.root; // close triad between C3 and B3
        for (int p : {root, root + s.third, root + s.fifth})
            add_note(t, 1, b * bar, bar - 10, p, 48);
    }
    return t;
}

Track harp() {
    // Broken chords in eighths, from the second time through the tune on.
    Track t{"Harp", {}};
    set_up(t, 2, 46, 80, 88, 70);
    const int steps[6] = {0, 7, 12, 15, 12, 7}; // root, fifth, octave, tenth, octave, fifth
    for (int b = 8; b < bars; ++b) {
        ChordShape s = shape(progression[b]);
        int root = 50 + ((s.root - 2 + 12) % 12); // D3 up to C#4
        for (int k = 0; k < 6; ++k) {
            int step = steps[k];
            if (step == 15) step = 12 + s.third;   // major or minor tenth, as the chord says
            int len = k < 5 ? 2 * eighth : eighth; // let notes ring, but never past the bar line
            add_note(t, 2, b * bar + k * eighth, len, root + step, k == 0 ? 62 : 50);
        }
    }
    return t;
}

Track bass() {
    Track t{"Bass", {}};
    set_up(t, 3, 32, 96, 60, 40);
    for (int b = 0; b < bars; ++b) {
        ChordShape s = shape(progression[b]);
        int root = 36 + s.root; // C2 to B2
        add_note(t, 3, b * bar, 4 * eighth - 20, root, 84);
        add_note(t, 3, b * bar + 4 * eighth, 2 * eighth - 20, root + (b % 2 ? 7 : 12), 66);
    }
    return t;
}

Track bells() {
    // Sleigh bells on the off-beats and a triangle every four bars, from bar 9.
    Track t{"Bells", {}};
    t.events.push_back({0, 1, {0xB9, 7, 70}});
    t.events.push_back({0, 1, {0xB9, 91, 60}});
    for (int b = 8; b < bars; ++b) {
        add_note(t, 9, b * bar + 2 * eighth, eighth, 83, 40);
        add_note(t, 9, b * bar + 4 * eighth, eighth, 83, 32);
        if (b % 4 == 0) add_note(t, 9, b * bar, 2 * eighth, 81, 44);
    }
    return t;
}

Track conductor() {
    Track t{"Snow waltz", {}};
    uint32_t us = quarter_microseconds;
    t.events.push_back({0, 1, {0xFF, 0x51, 3, uint8_t(us >> 16), uint8_t(us >> 8), uint8_t(us)}});
    t.events.push_back({0, 1, {0xFF, 0x58, 4, 3, 2, 24, 8}}); // 3/4
    t.events.push_back({0, 1, {0xFF, 0x59, 2, 0xFF, 1}});     // one flat, minor
    return t;
}

// ------------------------------------------------------------ the file

void put_vlq(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t buf[5];
    int n = 0;
    buf[n++] = v & 0x7F;
    while (v >>= 7) buf[n++] = uint8_t(0x80 | (v & 0x7F));
    while (n) out.push_back(buf[--n]);
}

void put_be(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}

std::vector<uint8_t> track_chunk(Track t) {
    std::stable_sort(t.events.begin(), t.events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> body;
    // Track name first.
    body.push_back(0);
    body.push_back(0xFF);
    body.push_back(0x03);
    put_vlq(body, uint32_t(t.name.size()));
    body.insert(body.end(), t.name.begin(), t.name.end());
    int now = 0;
    for (const Event& e : t.events) {
        put_vlq(body, uint32_t(e.tick - now));
        now = e.tick;
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    // Every track ends on the last bar line, so all loop together.
    put_vlq(body, uint32_t(bars * bar - now));
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    std::vector<uint8_t> chunk = {'M', 'T', 'r', 'k'};
    put_be(chunk, uint32_t(body.size()), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

} // namespace

int main(int argc, char** argv) {
    std::string path = argc > 1 ? argv[1] : "date/snow4.mid";
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::vector<Track> tracks = {conductor(), melody(), flute(), pad(),
                                       harp(),      bass(),   bells()};
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
    put_be(file, 6, 4);
    put_be(file, 1, 2); // format 1
    put_be(file, uint32_t(tracks.size()), 2);
    put_be(file, ticks_per_quarter, 2);
    for (const Track& t : tracks) {
        std::vector<uint8_t> chunk = track_chunk(t);
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    if (std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
