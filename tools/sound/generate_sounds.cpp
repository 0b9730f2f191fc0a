// Synthesises the nine sound effects of the game as 16-bit mono WAV files.
//   generate_sounds [output folder]   (default: date/wav)
// Every sound is built from oscillators, noise and envelopes here; the noise
// comes from a fixed-seed generator, so the files are the same on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int rate = 44100;
constexpr double pi = 3.14159265358979323846;
constexpr double peak_level = 0.70; // about -3 dB: loud enough, never clipping

using Samples = std::vector<double>;

Samples silence(double seconds) {
    return Samples(size_t(std::lround(seconds * rate)), 0.0);
}

double seconds_of(size_t i) {
    return double(i) / rate;
}

struct Noise {
    uint32_t state;
    double next() { // -1 .. 1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state >> 8) / double(1u << 23) - 1.0;
    }
};

// Every voice eases in over 1 ms and out over 4 ms, so one voice starting or
// stopping inside a sound never clicks.
double edges(size_t i, size_t count) {
    const double in = 0.001 * rate, out = 0.004 * rate;
    double g = 1.0;
    if (double(i) < in) g = double(i) / in;
    if (double(count - i) < out) g = std::min(g, double(count - i) / out);
    return g;
}

// A sine whose frequency follows `freq(t)`: the phase is integrated, so
// sweeps glide without jumps.
void add_voice(Samples& s, double start, double length, const std::function<double(double)>& freq,
               const std::function<double(double)>& amp,
               const std::vector<double>& harmonics = {1.0}) {
    double phase = 0.0;
    size_t first = size_t(start * rate), count = size_t(length * rate);
    for (size_t i = 0; i < count && first + i < s.size(); ++i) {
        double t = seconds_of(i);
        phase += 2 * pi * freq(t) / rate;
        double v = 0.0;
        for (size_t h = 0; h < harmonics.size(); ++h)
            v += harmonics[h] * std::sin(phase * double(h + 1));
        s[first + i] += amp(t) * edges(i, count) * v;
    }
}

// Noise through a one-pole low-pass whose cutoff may move over time.
void add_noise(Samples& s, double start, double length, uint32_t seed,
               const std::function<double(double)>& cutoff,
               const std::function<double(double)>& amp) {
    Noise n{seed};
    double y = 0.0;
    size_t first = size_t(start * rate), count = size_t(length * rate);
    for (size_t i = 0; i < count && first + i < s.size(); ++i) {
        double t = seconds_of(i);
        double a = 1.0 - std::exp(-2 * pi * cutoff(t) / rate);
        y += a * (n.next() - y);
        s[first + i] += amp(t) * edges(i, count) * y;
    }
}

std::function<double(double)> decay(double level, double time_constant) {
    return [=](double t) { return level * std::exp(-t / time_constant); };
}

// Attack then exponential decay: a struck sound.
std::function<double(double)> strike(double level, double attack, double time_constant) {
    return [=](double t) {
        return t < attack ? level * t / attack : level * std::exp(-(t - attack) / time_constant);
    };
}

double note(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// ------------------------------------------------------------------ sounds

Samples door_open() {
    // A latch clacks, then two rising chimes: something opened or switched.
    Samples s = silence(0.42);
    add_noise(
        s, 0.0, 0.05, 11u, [](double) { return 2500.0; }, decay(0.9, 0.010));
    add_voice(
        s, 0.0, 0.06, [](double t) { return 180.0 - 600 * t; }, decay(0.7, 0.02));
    add_voice(s, 0.05, 0.37, [](double) { return note(79); }, strike(0.45, 0.004, 0.06),
              {1.0, 0.0, 0.3});
    add_voice(s, 0.14, 0.28, [](double) { return note(86); }, strike(0.45, 0.004, 0.08),
              {1.0, 0.0, 0.3});
    return s;
}

Samples goal() {
    // A bright bell arpeggio that climbs an octave: the stage is cleared.
    Samples s = silence(0.68);
    const int notes[] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k) {
        double start = 0.075 * k, f = note(notes[k]);
        double phase = 0.0, mod = 0.0;
        size_t first = size_t(start * rate);
        for (size_t i = first; i < s.size(); ++i) {
            double t = seconds_of(i - first);
            mod += 2 * pi * f * 3.5 / rate;
            phase += 2 * pi * f / rate;
            double index = 2.0 * std::exp(-t / 0.08); // the strike's metallic edge fades first
            double env = (t < 0.003 ? t / 0.003 : 1.0) * std::exp(-t / (k == 3 ? 0.22 : 0.12));
            s[i] += 0.32 * env * std::sin(phase + index * std::sin(mod));
        }
    }
    return s;
}

Samples pick_up() {
    // Two quick high notes, the second longer: a coin-like "got it".
    Samples s = silence(0.28);
    add_voice(
        s, 0.0, 0.065, [](double) { return note(83); }, [](double) { return 0.5; },
        {1.0, 0.0, 0.25, 0.0, 0.1});
    add_voice(s, 0.065, 0.215, [](double) { return note(88); }, strike(0.5, 0.002, 0.07),
              {1.0, 0.0, 0.25, 0.0, 0.1});
    return s;
}

Samples damage() {
    // A harsh falling buzz with grit: the hero is hurt.
    Samples s = silence(0.5);
    add_voice(
        s, 0.0, 0.5,
        [](double t) {
            return 520.0 * std::exp(-t * 3.2) + 60.0 + 25.0 * std::sin(2 * pi * 28 * t);
        },
        [](double t) { return 0.4 * std::exp(-t / 0.22); }, {1.0, 0.0, 0.33, 0.0, 0.2, 0.0, 0.14});
    add_noise(
        s, 0.0, 0.5, 23u, [](double t) { return 3000.0 * std::exp(-t * 6) + 300.0; },
        [](double t) { return 0.45 * std::exp(-t / 0.09); });
    return s;
}

Samples brick_break() {
    // A thump, a crunch of noise and falling bits: a block breaks apart.
    Samples s = silence(0.34);
    add_voice(
        s, 0.0, 0.2, [](double t) { return 110.0 - 140.0 * t; }, decay(0.8, 0.05));
    add_noise(
        s, 0.0, 0.34, 37u, [](double t) { return 5000.0 * std::exp(-t * 9) + 500.0; },
        decay(0.9, 0.07));
    Noise n{41u};
    for (int k = 0; k < 9; ++k) { // debris: short bright ticks spread over the tail
        double start = 0.04 + 0.028 * k + 0.012 * (n.next() + 1.0);
        double f = 1400.0 + 900.0 * (n.next() + 1.0);
        add_voice(
            s, start, 0.03, [f](double) { return f; }, decay(0.22 - 0.015 * k, 0.006));
    }
    return s;
}

Samples place() {
    // A short, solid knock with a glassy ping: an ice block is set down.
    Samples s = silence(0.17);
    add_voice(
        s, 0.0, 0.17, [](double t) { return 330.0 + 260.0 * std::exp(-t * 60); },
        strike(0.8, 0.002, 0.035));
    add_voice(
        s, 0.0, 0.12, [](double) { return 160.0; }, strike(0.5, 0.002, 0.03));
    add_voice(
        s, 0.0, 0.1, [](double) { return 2637.0; }, strike(0.18, 0.001, 0.02));
    return s;
}

Samples take_back() {
    // A rising bubble pop: the block goes back into the stock.
    Samples s = silence(0.2);
    add_voice(
        s, 0.0, 0.2, [](double t) { return 280.0 + 3200.0 * t * t * 10; },
        [](double t) { return 0.6 * std::sin(pi * std::min(1.0, t / 0.2)); }, {1.0, 0.2});
    return s;
}

Samples flip() {
    // A whooping upward glide with a shimmer: gravity turns over.
    Samples s = silence(0.4);
    auto glide = [](double t) {
        return 220.0 * std::pow(5.0, t / 0.4) * (1.0 + 0.03 * std::sin(2 * pi * 18 * t));
    };
    add_voice(s, 0.0, 0.4, glide, [](double t) { return 0.45 * std::sin(pi * t / 0.4); },
              {1.0, 0.0, 0.11, 0.0, 0.04});
    add_voice(
        s, 0.0, 0.4, [&](double t) { return 2.0 * glide(t) * 1.004; },
        [](double t) { return 0.18 * std::sin(pi * t / 0.4); });
    return s;
}

Samples warp() {
    // Two detuned voices that dive and climb with a fast wobble, over a hiss.
    Samples s = silence(0.62);
    auto path = [](double t) {
        double base = t < 0.25 ? 900.0 - 2400.0 * t : 300.0 + 2000.0 * (t - 0.25);
        return base * (1.0 + 0.12 * std::sin(2 * pi * 14 * t));
    };
    auto env = [](double t) { return 0.32 * std::sin(pi * t / 0.62); };
    add_voice(s, 0.0, 0.62, path, env, {1.0, 0.4});
    add_voice(s, 0.0, 0.62, [&](double t) { return path(t) * 1.015; }, env, {1.0, 0.4});
    add_noise(
        s, 0.0, 0.62, 53u, [](double t) { return 1500.0 + 1200.0 * std::sin(pi * t / 0.62); },
        [](double t) { return 0.25 * std::sin(pi * t / 0.62); });
    return s;
}

// ------------------------------------------------------------------ output

// Makes a sound safe to play: no offset, soft edges, a fixed peak.
void finish(Samples& s) {
    const size_t fade_in = size_t(0.005 * rate), fade_out = size_t(0.015 * rate);
    auto mean = [&] {
        double sum = 0.0;
        for (double v : s) sum += v;
        return sum / double(s.size());
    };
    double m = mean();
    for (double& v : s) v -= m;
    std::vector<double> window(s.size(), 1.0);
    for (size_t i = 0; i < fade_in && i < s.size(); ++i)
        window[i] = 0.5 - 0.5 * std::cos(pi * i / fade_in);
    for (size_t i = 0; i < fade_out && i < s.size(); ++i)
        window[s.size() - 1 - i] = 0.5 - 0.5 * std::cos(pi * i / fade_out);
    for (size_t i = 0; i < s.size(); ++i) s[i] *= window[i];
    // The fades moved the mean a little; take it out along the window so the
    // edges stay silent.
    double wsum = 0.0;
    for (double w : window) wsum += w;
    double offset = mean() * double(s.size()) / wsum;
    for (size_t i = 0; i < s.size(); ++i) s[i] -= offset * window[i];
    double peak = 0.0;
    for (double v : s) peak = std::max(peak, std::fabs(v));
    if (peak > 0.0)
        for (double& v : s) v *= peak_level / peak;
}

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

bool write_wav(const std::string& path, const Samples& s) {
    std::vector<uint8_t> out;
    const uint32_t data_bytes = uint32_t(s.size() * 2);
    for (char c : std::string("RIFF")) out.push_back(uint8_t(c));
    put32(out, 36 + data_bytes);
    for (char c : std::string("WAVEfmt ")) out.push_back(uint8_t(c));
    put32(out, 16);       // fmt chunk size
    put16(out, 1);        // PCM
    put16(out, 1);        // mono
    put32(out, rate);     // sample rate
    put32(out, rate * 2); // bytes per second
    put16(out, 2);        // block align
    put16(out, 16);       // bits per sample
    for (char c : std::string("data")) out.push_back(uint8_t(c));
    put32(out, data_bytes);
    for (double v : s) {
        long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        put16(out, uint16_t(int16_t(q)));
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "date/wav";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    struct Effect {
        const char* file;
        Samples (*make)();
    };
    const Effect effects[] = {
        {"doar.wav", door_open},       {"door.wav", goal},         {"get.wav", pick_up},
        {"dmage.wav", damage},         {"brock.wav", brick_break}, {"brock_oku.wav", place},
        {"brock_kesu.wav", take_back}, {"up.wav", flip},           {"warp.wav", warp},
    };
    int failures = 0;
    for (const auto& e : effects) {
        Samples s = e.make();
        finish(s);
        if (!write_wav(dir + "/" + e.file, s)) {
            std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), e.file);
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
