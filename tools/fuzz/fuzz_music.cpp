// libFuzzer target for the music check: any bytes as a MIDI file.
// Whatever the check passes must be read to the end, and last at least one
// tick, by a model of the mixer's synthesiser written here from how it reads
// a file: the last status byte of any kind is the running status, the track
// count is two signed bytes, a chunk that is not a track fails, at most 128
// tracks are kept, an event may straddle its track's end, and reading past
// the file fails. A file that passed the check but failed there would loop
// for ever in the mixer. Every cut of a passed file inside its declared
// tracks must fail the check.
#include "platform/rules/media_check.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

[[noreturn]] void broken(const char* what, size_t size) {
    fprintf(stderr, "music check invariant broken: %s (input of %zu bytes)\n", what, size);
    abort();
}

// The synthesiser's reading, byte by byte.
struct SynthReader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    bool eof = false;
    int pushed = -1;    // a data byte given back for the running status
    long track_pos = 0; // bytes of the current track consumed
    int running = 0;

    int get() {
        if (pushed >= 0) {
            int c = pushed;
            pushed = -1;
            return c;
        }
        if (pos >= size) {
            eof = true;
            return -1;
        }
        track_pos++;
        return data[pos++];
    }
    bool skip_bytes(uint32_t n) {
        if (size - pos < n) {
            pos = size;
            eof = true;
            return false;
        }
        pos += n;
        track_pos += n;
        return true;
    }
    bool varlen(uint32_t* value) {
        uint32_t v = 0;
        for (int i = 0; i < 4; i++) {
            int c = get();
            if (c < 0) return false;
            v = v << 7 | uint32_t(c & 0x7F);
            if (!(c & 0x80)) {
                *value = v;
                return true;
            }
        }
        return false;
    }
    // One event; false when the synthesiser gives up on the file.
    bool event(uint64_t* time, bool* end_of_track) {
        uint32_t delta;
        if (!varlen(&delta)) return false;
        *time += delta;
        int status = get();
        if (status < 0) return false;
        if (!(status & 0x80)) {
            if (!(running & 0x80)) return false;
            pushed = status;
            status = running;
        }
        running = status;
        uint32_t length;
        if (status == 0xF0) return varlen(&length) && skip_bytes(length);
        if (status == 0xFF) {
            int type = get();
            if (type < 0 || !varlen(&length) || !skip_bytes(length)) return false;
            const uint32_t fixed[][2] = {{0x2F, 0}, {0x51, 3}, {0x54, 5}, {0x58, 4}, {0x59, 2}};
            for (const auto& f : fixed)
                if (uint32_t(type) == f[0] && length != f[1]) return false;
            if (type == 0x2F) *end_of_track = true;
            return true;
        }
        int kind = status & 0xF0;
        if (kind == 0xF0) return false;
        if (get() < 0) return false;
        if (kind == 0xC0 || kind == 0xD0) return true;
        return get() >= 0;
    }
};

// Reads the file as the synthesiser does; the length of its longest track
// in ticks, or -1 when it fails. Track counts whose two readings (signed or
// not) differ count as failures.
long long synth_reads(const uint8_t* data, size_t size) {
    if (size < 14 || std::memcmp(data, "MThd", 4) != 0 || data[7] != 6 || int8_t(data[9]) > 2)
        return -1;
    if (int8_t(data[12]) < 0) return -1; // SMPTE timing
    if (data[10] != 0 || data[11] >= 0x80) return -1;
    int tracks = data[11];
    SynthReader r{data, size};
    r.pos = 14;
    uint64_t longest = 0;
    for (int t = 0; t < tracks; t++) {
        if (size - r.pos < 8 || std::memcmp(data + r.pos, "MTrk", 4) != 0) return -1;
        uint32_t length = uint32_t(data[r.pos + 4]) << 24 | uint32_t(data[r.pos + 5]) << 16 |
                          uint32_t(data[r.pos + 6]) << 8 | data[r.pos + 7];
        if (length >= 0x80000000u) return -1;
        r.pos += 8;
        r.track_pos = 0;
        r.running = 0;
        r.pushed = -1;
        uint64_t time = 0;
        bool end = false;
        while (!end && r.track_pos < long(length))
            if (!r.event(&time, &end)) return -1;
        if (r.track_pos < long(length)) {
            r.pos += size_t(long(length) - r.track_pos); // may pass the end, as a seek may
            r.eof = false;
        }
        if (r.eof || r.pos > size) return -1;
        longest = std::max(longest, time);
    }
    return (long long)longest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* fault = midi_fault(data, size);
    if ((fault == nullptr) != (midi_fault(data, size) == nullptr)) broken("two answers", size);
    if (fault) return 0;

    long long ticks = synth_reads(data, size);
    if (ticks < 0) broken("passed, but the synthesiser fails to read it", size);
    if (ticks == 0) broken("passed, but lasts no time", size);

    // The declared tracks end here; cutting anywhere before must fail.
    size_t end = 14;
    int tracks = data[10] << 8 | data[11];
    for (int t = 0; t < tracks; t++)
        end += 8 + (uint32_t(data[end + 4]) << 24 | uint32_t(data[end + 5]) << 16 |
                    uint32_t(data[end + 6]) << 8 | data[end + 7]);
    if (end > size) broken("passed with tracks past the end", size);
    std::vector<uint8_t> copy(data, data + end);
    for (size_t cut : {end - 1, end / 2, size_t(14), size_t(8)})
        if (midi_fault(copy.data(), cut) == nullptr) broken("a cut copy passed", size);
    return 0;
}
