/*
 * Walks a cursor through borrowed bytes and parses signed decimal integers from them. Peeking
 * never moves the cursor and skipping stops at the end, so pos never passes size. The bytes are
 * not copied and must outlive the reader.
 */
#include "core/text_reader.h"

void text_reader_from_memory(TextReader* reader, const char* text, size_t size) {
    reader->data = text;
    reader->pos = 0;
    reader->size = text ? size : 0;
}

int text_peek(TextReader* reader) {
    if (reader->pos == reader->size) return EOF;
    // Without the unsigned cast, a byte such as 0xFF could come out negative and be mistaken for
    // EOF.
    return static_cast<unsigned char>(reader->data[reader->pos]);
}

void text_skip_char(TextReader* reader) {
    if (text_peek(reader) != EOF) reader->pos++;
}

bool is_text_space(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

static bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

bool text_read_integer(TextReader* reader, int32_t* value) {
    while (is_text_space(text_peek(reader))) text_skip_char(reader);
    int c = text_peek(reader);
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        text_skip_char(reader);
        c = text_peek(reader);
    }
    if (!is_digit(c)) return false;
    // The magnitude never goes more than one digit past the 32-bit limit, so
    // the 64-bit arithmetic cannot overflow however many digits follow.
    const int64_t limit = negative ? int64_t(INT32_MAX) + 1 : int64_t(INT32_MAX);
    int64_t magnitude = 0;
    while (is_digit(c)) {
        magnitude = magnitude * 10 + (c - '0');
        // 2147483648 passes only after a minus sign; on failure *value is left untouched.
        if (magnitude > limit) return false;
        text_skip_char(reader);
        c = text_peek(reader);
    }
    *value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}
