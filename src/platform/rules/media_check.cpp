// The MIDI rules below are those of the Standard MIDI File, narrowed to what
// the mixer's synthesiser reads without failing: a failure there makes the
// looped music restart at once, again and again, inside the audio callback.
#include "platform/rules/media_check.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t CHUNK_HEADER_BYTES = 8; // four letters, then a 32-bit length
constexpr size_t MIDI_HEADER_BYTES = CHUNK_HEADER_BYTES + 6;
constexpr uint16_t SMPTE_TIMING_BIT = 0x8000;
constexpr int VARLEN_MOST_BYTES = 4;
// The synthesiser keeps at most 128 tracks and reads the count's bytes as
// signed: up to 127 both readings agree.
constexpr uint16_t MOST_TRACKS = 127;

// Status bytes.
constexpr uint8_t FIRST_STATUS = 0x80;
constexpr uint8_t FIRST_SYSTEM_STATUS = 0xF0;
constexpr uint8_t SYSTEM_EXCLUSIVE = 0xF0;
constexpr uint8_t META_EVENT = 0xFF;
constexpr uint8_t PROGRAM_CHANGE = 0xC0;
constexpr uint8_t CHANNEL_PRESSURE = 0xD0;

// Meta events whose length is fixed; the synthesiser refuses the whole file
// when one of these has another length.
constexpr uint8_t META_END_OF_TRACK = 0x2F;
struct FixedMeta {
    uint8_t type;
    uint32_t length;
};
constexpr FixedMeta FIXED_METAS[] = {
    {META_END_OF_TRACK, 0},         {0x51, 3} /* tempo */,         {0x54, 5} /* SMPTE offset */,
    {0x58, 4} /* time signature */, {0x59, 2} /* key signature */,
};

constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint32_t PNG_HEADER_CHUNK_LENGTH = 13;

uint32_t big_endian_32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint16_t big_endian_16(const uint8_t* p) {
    return uint16_t(p[0] << 8 | p[1]);
}

// A variable-length number: seven bits a byte, high bit set on all but the
// last, at most four bytes.
bool read_varlen(const uint8_t*& p, const uint8_t* end, uint32_t* value) {
    uint32_t result = 0;
    for (int i = 0; i < VARLEN_MOST_BYTES; i++) {
        if (p == end) return false;
        uint8_t byte = *p++;
        result = result << 7 | (byte & 0x7F);
        if (!(byte & 0x80)) {
            *value = result;
            return true;
        }
    }
    return false;
}

bool meta_length_fits(uint8_t type, uint32_t length) {
    for (const FixedMeta& meta : FIXED_METAS)
        if (meta.type == type) return meta.length == length;
    return true;
}

// Walks the events of one track body; `ticks` gets the time of its last
// event.
const char* track_fault(const uint8_t* p, const uint8_t* end, uint64_t* ticks) {
    // The status a data byte continues; 0: none. Only a channel message is
    // continued: the synthesiser would read data after a meta or system
    // exclusive event as another one of those, which no writer means.
    uint8_t running = 0;
    uint64_t time = 0;
    while (p < end) {
        uint32_t delta;
        if (!read_varlen(p, end, &delta)) return "a track has a broken delta time";
        time += delta;
        if (p == end) return "a track ends inside an event";
        uint8_t status = *p;
        if (status < FIRST_STATUS) {
            if (!running) return "a track has data bytes without a status";
            status = running;
        } else {
            p++;
        }
        if (status < FIRST_SYSTEM_STATUS) {
            running = status;
            uint8_t kind = status & 0xF0;
            ptrdiff_t data = kind == PROGRAM_CHANGE || kind == CHANNEL_PRESSURE ? 1 : 2;
            if (end - p < data) return "a track ends inside an event";
            for (ptrdiff_t i = 0; i < data; i++)
                if (p[i] >= FIRST_STATUS) return "a channel event has a status byte as data";
            p += data;
        } else if (status == SYSTEM_EXCLUSIVE) {
            running = 0;
            uint32_t length;
            if (!read_varlen(p, end, &length)) return "a track has a broken event length";
            if (length > size_t(end - p)) return "a system exclusive event runs past its track";
            p += length;
        } else if (status == META_EVENT) {
            running = 0;
            if (p == end) return "a track ends inside an event";
            uint8_t type = *p++;
            uint32_t length;
            if (!read_varlen(p, end, &length)) return "a track has a broken event length";
            if (length > size_t(end - p)) return "a meta event runs past its track";
            if (!meta_length_fits(type, length)) return "a meta event has the wrong length";
            p += length;
            if (type == META_END_OF_TRACK) break; // the synthesiser reads no further
        } else {
            // Includes the escape 0xF7, which the synthesiser does not read.
            return "a track holds a message that the synthesiser cannot read";
        }
    }
    *ticks = time;
    return nullptr;
}

} // namespace

const char* midi_fault(const uint8_t* bytes, size_t size) {
    if (size < MIDI_HEADER_BYTES || std::memcmp(bytes, "MThd", 4) != 0) return "not a MIDI file";
    if (big_endian_32(bytes + 4) != MIDI_HEADER_BYTES - CHUNK_HEADER_BYTES)
        return "the MIDI header has an unexpected length";
    uint16_t format = big_endian_16(bytes + 8);
    uint16_t tracks = big_endian_16(bytes + 10);
    uint16_t division = big_endian_16(bytes + 12);
    if (format > 2) return "unknown MIDI format";
    if (tracks == 0) return "no tracks";
    if (tracks > MOST_TRACKS) return "more tracks than the synthesiser reads";
    if (division & SMPTE_TIMING_BIT) return "timed in SMPTE frames, which the synthesiser cannot";
    if (division == 0) return "no ticks per quarter note";

    size_t pos = MIDI_HEADER_BYTES;
    uint64_t longest = 0;
    for (uint16_t track = 0; track < tracks; track++) {
        if (size - pos < CHUNK_HEADER_BYTES) return "fewer tracks than the header declares";
        if (std::memcmp(bytes + pos, "MTrk", 4) != 0) return "a chunk that is not a track";
        size_t length = big_endian_32(bytes + pos + 4);
        pos += CHUNK_HEADER_BYTES;
        if (length > size - pos) return "a track runs past the end of the file";
        uint64_t ticks = 0;
        if (const char* fault = track_fault(bytes + pos, bytes + pos + length, &ticks))
            return fault;
        longest = std::max(longest, ticks);
        pos += length;
    }
    // Looping a song of no length would restart it without end.
    if (longest == 0) return "the music lasts no time";
    return nullptr;
}

const char* png_size_fault(const uint8_t* bytes, size_t size, uint32_t* width, uint32_t* height) {
    if (size < PNG_HEADER_BYTES || std::memcmp(bytes, PNG_SIGNATURE, sizeof PNG_SIGNATURE) != 0)
        return "not a PNG file";
    if (big_endian_32(bytes + 8) != PNG_HEADER_CHUNK_LENGTH ||
        std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return "the PNG does not start with its header chunk";
    uint32_t w = big_endian_32(bytes + 16);
    uint32_t h = big_endian_32(bytes + 20);
    if (w == 0 || h == 0) return "the PNG has no pixels";
    if (w > IMAGE_SIDE_LIMIT || h > IMAGE_SIDE_LIMIT) return "the PNG is larger than 4096 a side";
    *width = w;
    *height = h;
    return nullptr;
}
