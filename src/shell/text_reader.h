// Reads decimal integers from a text held in memory or from an open file
// through a small buffer, so a file of any size costs the same memory and only
// what is asked for is read. Used by the stage reader and the save file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct TextReader {
    const char* data; // characters not yet consumed are data[pos..size)
    size_t pos;
    size_t size;
    std::FILE* file; // refills `buffer` when the data runs out; nullptr for memory
    char buffer[4096];
};

// A reader over `size` bytes of `text` (nullptr: an empty text).
void text_reader_from_memory(TextReader* reader, const char* text, size_t size);
// A reader over an open file (nullptr: an empty text); the file stays the caller's.
void text_reader_from_file(TextReader* reader, std::FILE* file);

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
