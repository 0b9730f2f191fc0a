// The integer rule both fuzz targets check their readers against, written
// from the file format alone: white space, an optional sign, decimal digits;
// a value beyond 32 bits is not read.
#pragma once

#include <cstddef>
#include <cstdint>

inline bool is_space(uint8_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Reads one integer at *pos; moves *pos past it only when it was read.
inline bool read_int(const uint8_t* data, size_t size, size_t* pos, int32_t* value) {
    size_t i = *pos;
    while (i < size && is_space(data[i])) i++;
    bool negative = false;
    if (i < size && (data[i] == '+' || data[i] == '-')) negative = data[i++] == '-';
    size_t first_digit = i;
    long long v = 0;
    while (i < size && data[i] >= '0' && data[i] <= '9') {
        if (v <= 1000000000000LL) v = v * 10 + (data[i] - '0');
        i++;
    }
    if (negative) v = -v;
    if (i == first_digit || v > INT32_MAX || v < INT32_MIN) return false;
    *value = int32_t(v);
    *pos = i;
    return true;
}
