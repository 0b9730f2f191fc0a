// Reads decimal integers from a text held in memory. Used by the stage reader
// and the save file, which read their files whole through the platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The most the stage and save readers take of one file. Both files are a few
// hundred bytes; the cap keeps a huge or endless file from stalling a frame.
// A longer file reads as if it ended there.
constexpr int32_t TEXT_FILE_LIMIT = 1 << 20;

struct TextReader {
    const char* data; // characters not yet consumed are data[pos..size)
    size_t pos;
    size_t size;
};

// A reader over `size` bytes of `text` (nullptr: an empty text).
void text_reader_from_memory(TextReader* reader, const char* text, size_t size);

// The next character without consuming it, or EOF at the end of the text.
int text_peek(TextReader* reader);
void text_skip_char(TextReader* reader);

// White space as the C library's isspace sees it in the "C" locale: space,
// tab, line feed, carriage return, vertical tab, form feed.
bool is_text_space(int c);

// Skips white space, then takes an optional '+' or '-' and decimal digits,
// leaving the first character after them unread. False when there is no
// digit or when the value does not fit in 32 bits (never undefined); what was
// consumed then is unspecified, so a caller should stop reading.
bool text_read_integer(TextReader* reader, int32_t* value);
