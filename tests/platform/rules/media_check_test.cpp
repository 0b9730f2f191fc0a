// The checks made on music and image bytes before the libraries decode them.
#include "platform/rules/media_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::string;

// Shifts out the highest byte first, as both MIDI and PNG store numbers: 480 in two bytes gives
// 0x01 0xE0. The count must stay at four or less, because a 32-bit value may not be shifted by 32
// or more.
Bytes big_endian(uint32_t value, int bytes) {
    Bytes out;
    for (int i = bytes - 1; i >= 0; i--) out += char((value >> (8 * i)) & 0xFF);
    return out;
}

// The header comes to 14 bytes: the tag, a length of 6 and three two-byte fields. The track count
// is only declared here, so a case can promise more tracks than it appends.
Bytes midi_header(uint16_t format, uint16_t tracks, uint16_t division = 480) {
    return "MThd" + big_endian(6, 4) + big_endian(format, 2) + big_endian(tracks, 2) +
           big_endian(division, 2);
}
// The length is taken from the events and is therefore always right; cases that need a false
// length build the chunk by hand.
Bytes track(const Bytes& events) {
    return "MTrk" + big_endian(uint32_t(events.size()), 4) + events;
}

// The explicit length matters: the literal starts with a zero byte, so without it the string would
// be empty.
const Bytes END = Bytes("\x00\xFF\x2F\x00", 4);
// Middle C held for a quarter note (delta 0x83 0x60 = 480 ticks).
const Bytes NOTE = Bytes("\x00\x90\x3C\x40\x83\x60\x80\x3C\x40", 9) + END;

Bytes many_tracks(int count) {
    Bytes out;
    for (int i = 0; i < count; i++) out += track(NOTE);
    return out;
}

// Null means the bytes passed; otherwise the result is a text that names the fault.
const char* fault_of(const Bytes& bytes) {
    return midi_fault(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// A file that cannot be opened reads as an empty string, so callers have to notice that
// themselves.
Bytes file_bytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct MidiCase {
    const char* what;
    Bytes bytes;
    bool plays;
};

} // namespace

// Each refused case here made the mixer restart the looped music without end
// (or failed to parse in its synthesiser); each passed one played.
TEST(MidiCheck, PassesWhatTheMixerCanLoopAndNothingElse) {
    // Length is judged over the whole file: an end of track at time zero is refused alone but
    // passes beside a track 480 ticks long. Many bad events therefore carry a delta of 0x83 0x60
    // or are followed by NOTE, so that a zero length is not what gets them refused. In the running
    // status cases the data byte 0x3C follows a meta or system exclusive event, which cancels the
    // earlier 0x90. The length 0xFFFFFFF8 plus the 8-byte chunk header is exactly 2^32, which
    // wraps to 0 in 32 bits and would seem to fit.
    const MidiCase cases[] = {
        {"one note", midi_header(0, 1) + track(NOTE), true},
        {"format 1, the length only in the second track",
         midi_header(1, 2) + track(END) + track(Bytes("\x83\x60\xFF\x2F\x00", 5)), true},
        {"format 2", midi_header(2, 2) + track(NOTE) + track(NOTE), true},
        {"127 tracks", midi_header(1, 127) + many_tracks(127), true},
        {"one tick long", midi_header(0, 1) + track(Bytes("\x01\xFF\x2F\x00", 4)), true},
        {"no end of track", midi_header(0, 1) + track(NOTE.substr(0, 9)), true},
        {"bytes after the end of track", midi_header(0, 1) + track(NOTE + "\x01\x02"), true},
        {"bytes after the declared tracks", midi_header(0, 1) + track(NOTE) + "junk", true},
        {"system exclusive", midi_header(0, 1) + track(Bytes("\x00\xF0\x02\x7E\xF7", 5) + NOTE),
         true},

        {"empty", "", false},
        {"random bytes", "\x13\x37 not a tune at all, just bytes", false},
        {"header only", midi_header(0, 1), false},
        {"header cut short", midi_header(0, 1).substr(0, 13), false},
        {"header of length 8",
         "MThd" + big_endian(8, 4) + big_endian(0, 2) + big_endian(1, 2) + big_endian(480, 2) +
             Bytes(2, '\0') + track(NOTE),
         false},
        {"format 3", midi_header(3, 1) + track(NOTE), false},
        {"no tracks", midi_header(1, 0), false},
        {"128 tracks", midi_header(1, 128) + many_tracks(128), false},
        {"256 tracks", midi_header(1, 256) + many_tracks(256), false},
        {"SMPTE timing", midi_header(0, 1, 0xE728) + track(NOTE), false},
        {"zero ticks a quarter", midi_header(0, 1, 0) + track(NOTE), false},
        {"fewer tracks than declared", midi_header(1, 3) + track(NOTE), false},
        {"another chunk where a track should be",
         midi_header(1, 1) + "XFIH" + big_endian(4, 4) + "xxxx" + track(NOTE), false},
        {"a track longer than the file",
         midi_header(0, 1) + "MTrk" + big_endian(0x00FFFFFF, 4) + NOTE, false},
        {"a track length near 4 GB", midi_header(0, 1) + "MTrk" + big_endian(0xFFFFFFF8, 4) + NOTE,
         false},
        {"only an end of track", midi_header(0, 1) + track(END), false},
        {"an empty track", midi_header(0, 1) + track(""), false},
        {"a five-byte delta time",
         midi_header(0, 1) + track(Bytes("\x80\x80\x80\x80\x01\xFF\x2F\x00", 8)), false},
        {"a delta time cut by the track's end",
         midi_header(0, 1) + track(NOTE.substr(0, 9) + "\x83"), false},
        {"data before any status", midi_header(0, 1) + track(Bytes("\x00\x3C\x40", 3) + NOTE),
         false},
        {"running status after a meta event",
         midi_header(0, 1) + track(Bytes("\x00\x90\x3C\x40\x00\xFF\x01\x01"
                                         "a\x83\x60\x3C\x00",
                                         13) +
                                   END),
         false},
        {"running status after system exclusive",
         midi_header(0, 1) +
             track(Bytes("\x00\x90\x3C\x40\x00\xF0\x01\xF7\x83\x60\x3C\x00", 12) + END),
         false},
        {"a note cut by the track's end", midi_header(0, 1) + track(Bytes("\x83\x60\x90\x3C", 4)),
         false},
        {"a status byte as a note's data",
         midi_header(0, 1) + track(Bytes("\x00\x90\xBC\x40", 4) + NOTE), false},
        {"system exclusive past its track",
         midi_header(0, 1) + track(Bytes("\x83\x60\xF0\x7F\x00", 5)), false},
        {"meta event past its track", midi_header(0, 1) + track(Bytes("\x83\x60\xFF\x01\x10", 5)),
         false},
        {"meta event without its type", midi_header(0, 1) + track(Bytes("\x83\x60\xFF", 3)), false},
        {"tempo of two bytes",
         midi_header(0, 1) + track(Bytes("\x00\xFF\x51\x02\x07\xA1", 6) + NOTE), false},
        {"time signature of three bytes",
         midi_header(0, 1) + track(Bytes("\x00\xFF\x58\x03\x04\x02\x18", 7) + NOTE), false},
        {"key signature of three bytes",
         midi_header(0, 1) + track(Bytes("\x00\xFF\x59\x03\x00\x00\x00", 7) + NOTE), false},
        {"SMPTE offset of four bytes",
         midi_header(0, 1) + track(Bytes("\x00\xFF\x54\x04\x00\x00\x00\x00", 8) + NOTE), false},
        {"end of track with a byte",
         midi_header(0, 1) + track(Bytes("\x83\x60\xFF\x2F\x01\x00", 6)), false},
        {"a system common message", midi_header(0, 1) + track(Bytes("\x00\xF2\x00\x00", 4) + NOTE),
         false},
        {"an escaped event", midi_header(0, 1) + track(Bytes("\x00\xF7\x02\x7E\x7E", 5) + NOTE),
         false},
        {"a real-time message", midi_header(0, 1) + track(Bytes("\x00\xF8", 2) + NOTE), false},
    };
    for (const MidiCase& c : cases) {
        const char* fault = fault_of(c.bytes);
        // The fault is streamed only when the check fails, and then it is not null.
        if (c.plays)
            EXPECT_EQ(fault, nullptr) << c.what << ": " << fault;
        else
            EXPECT_NE(fault, nullptr) << c.what;
    }
}

TEST(MidiCheck, PassesTheGamesTuneAndRefusesEveryCutOfIt) {
    Bytes tune = file_bytes("date/snow4.mid");
    // A missing file would read as empty and let the loop below pass without a single check; the
    // replace at offset 18 also needs a string at least that long.
    ASSERT_GT(tune.size(), 100u);
    EXPECT_EQ(fault_of(tune), nullptr);
    // Its last track ends with the file, so every shorter copy lies about a
    // length somewhere.
    for (size_t length = 0; length < tune.size(); length++)
        EXPECT_NE(fault_of(tune.substr(0, length)), nullptr) << "cut to " << length;
    // The first track's length pointing past the end.
    Bytes lying = tune;
    // Offset 18 is the 14-byte header plus the four letters of the first track's tag. Four bytes
    // replace four, so the file keeps its size and only the length is false.
    lying.replace(18, 4, big_endian(0x00FFFFFF, 4));
    EXPECT_NE(fault_of(lying), nullptr);
}

namespace {

// The width lies at byte 16 and the height at 20, after the 8-byte signature, the chunk length and
// the type. The checksum is left at zero, so the passing cases also show that this check does not
// verify it.
Bytes png_start(uint32_t width, uint32_t height, const char* type = "IHDR") {
    return Bytes("\x89PNG\r\n\x1A\n", 8) + big_endian(13, 4) + type + big_endian(width, 4) +
           big_endian(height, 4) + Bytes("\x08\x06\x00\x00\x00", 5) + big_endian(0, 4);
}

// The sizes are the expected results, not the ones in the bytes: a row for a zero height still has
// a width of 16 in its data but 0 here.
struct PngCase {
    const char* what;
    Bytes bytes;
    uint32_t width, height; // 0: refused
};

} // namespace

TEST(PngSizeCheck, ReadsTheSizeAndRefusesMoreThan4096ASide) {
    // Both sides of each limit are tried: 4096 passes and 4097 fails, for width and height
    // separately. The width 0x80000010 would be negative as a signed number and so slip under an
    // upper limit, which is why it has a row of its own.
    const PngCase cases[] = {
        {"1 by 1", png_start(1, 1), 1, 1},
        {"the limit", png_start(4096, 4096), 4096, 4096},
        {"wide and flat", png_start(4096, 1), 4096, 1},
        {"the game's title", file_bytes("date/title.png"), 600, 400},
        {"only the bytes the check reads", png_start(20, 30).substr(0, PNG_HEADER_BYTES), 20, 30},
        {"one past the limit in width", png_start(4097, 1), 0, 0},
        {"one past the limit in height", png_start(1, 4097), 0, 0},
        {"20000 by 20000", png_start(20000, 20000), 0, 0},
        {"a width with the top bit set", png_start(0x80000010u, 16), 0, 0},
        {"no width", png_start(0, 16), 0, 0},
        {"no height", png_start(16, 0), 0, 0},
        {"cut before the height ends", png_start(20, 30).substr(0, PNG_HEADER_BYTES - 1), 0, 0},
        {"another chunk first", png_start(20, 30, "tEXt"), 0, 0},
        {"a JPEG",
         Bytes("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00"
               "\xFF\xDB\x00\x43\x00",
               25),
         0, 0},
        {"a BMP", "BM" + Bytes(40, '\x7F'), 0, 0},
        {"empty", "", 0, 0},
    };
    for (const PngCase& c : cases) {
        // No row expects 77, so a passing case proves that the function wrote both values.
        uint32_t width = 77, height = 77;
        const char* fault = png_size_fault(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                           c.bytes.size(), &width, &height);
        // A zero width marks a refused row; there only the fault is checked, and what the function
        // leaves in width and height is not.
        if (c.width) {
            EXPECT_EQ(fault, nullptr) << c.what << ": " << fault;
            EXPECT_EQ(width, c.width) << c.what;
            EXPECT_EQ(height, c.height) << c.what;
        } else {
            EXPECT_NE(fault, nullptr) << c.what;
        }
    }
}
