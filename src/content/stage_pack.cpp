/*
 * Reads and writes pack.txt and derives the names that belong to a pack. Reading goes line by
 * line: each line is split into key and value, the key is checked for form and repetition, and the
 * value is checked before it is stored. The first error stops the reading with a reason, while
 * unknown keys only leave a note. The same UTF-8 decoder serves both the check of values and the
 * cleaning of text for messages.
 */
#include "content/stage_pack.h"

#include "content/stage_format.h"
#include "platform/rules/file_path.h"

#include <cstdint>
#include <cstdio>
#include <set>

const char* const PACK_FILE_NAME = "pack.txt";
const char* const PACK_PREVIEW_DEFAULT = "preview.png";

namespace {

constexpr size_t LINE_LIMIT = 256;     // bytes of one line of pack.txt
constexpr size_t KEY_LIMIT = 32;       // bytes of a key
constexpr size_t SHOWN_KEY_LIMIT = 32; // of an unknown key, in its note
constexpr size_t COUNT_DIGITS = 3;     // "stages: 007" at most
constexpr size_t KEY_NAME_LIMIT = 32;  // the name's part of a save key
const char* const BYTE_ORDER_MARK = "\xEF\xBB\xBF";
// FNV-1a, 64 bits: short, and the same on every build and machine.
constexpr uint64_t HASH_START = 14695981039346656037ull;
constexpr uint64_t HASH_PRIME = 1099511628211ull;

// Characters that would let a text steer a terminal or a line's direction,
// or break it: controls, the line separators, bidirectional marks.
bool shows_safely(int32_t c) {
    // The decoder's -1 for bad bytes is below 0x20, so it is rejected here too and callers need no
    // separate test.
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) return false;
    if (c == 0x061C || c == 0x200E || c == 0x200F || c == 0x2028 || c == 0x2029) return false;
    if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) return false;
    return c != 0xFEFF;
}

// How many bytes follow a UTF-8 lead byte; -1 for a byte no character starts with.
int continuation_bytes(unsigned char lead) {
    if (lead < 0x80) return 0;
    if ((lead >> 5) == 0x6) return 1;
    if ((lead >> 4) == 0xE) return 2;
    if ((lead >> 3) == 0x1E) return 3;
    return -1;
}

// The UTF-8 character at text[*at], which moves past it; -1 (past one byte)
// for bytes that are not UTF-8: a stray continuation, a short or overlong
// form, a surrogate, anything above U+10FFFF.
int32_t next_character(const std::string& text, size_t* at) {
    // *at must be inside the text. Every path moves it forward by at least one byte, which is what
    // ends the callers' loops.
    unsigned char lead = static_cast<unsigned char>(text[*at]);
    int extra = continuation_bytes(lead);
    if (extra < 0 || text.size() - *at <= size_t(extra)) {
        (*at)++;
        return -1;
    }
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 following bytes. For C3
    // A9 the lead gives 3, and (3 << 6) | 0x29 is 0xE9.
    int32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; i++) {
        unsigned char next = static_cast<unsigned char>(text[*at + i]);
        // Stepping over only the lead byte lets the next call start at the byte that broke the
        // sequence, so C3 followed by 'A' gives -1 and then 'A'.
        if ((next >> 6) != 2) {
            (*at)++;
            return -1;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // From here the whole sequence is consumed, so an overlong form or a surrogate gives a single
    // -1 rather than one for each byte.
    static const int32_t least[] = {0, 0x80, 0x800, 0x10000}; // below these: overlong
    *at += size_t(extra) + 1;
    if (c < least[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
    return c;
}

bool is_printable(const std::string& text) {
    for (size_t at = 0; at < text.size();)
        if (!shows_safely(next_character(text, &at))) return false;
    return true;
}

// Strips spaces and tabs only; a carriage return stays, so read_pack_text removes it beforehand.
std::string trimmed(const std::string& text) {
    size_t a = text.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    return text.substr(a, text.find_last_not_of(" \t") - a + 1);
}

// Changes only ASCII letters, so the bytes of UTF-8 characters pass through and the locale has no
// effect.
std::string lower_case(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

bool is_key_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// A value that would name a place outside the pack's folder: absolute, from
// the home folder, or climbing with "..".
bool names_outside(const std::string& value) {
    if (value.empty()) return false;
    if (value[0] == '/' || value[0] == '\\' || value[0] == '~') return true;
    size_t start = 0;
    while (start <= value.size()) {
        size_t end = value.find_first_of("/\\", start);
        if (end == std::string::npos) end = value.size();
        // Only a whole segment counts: "a/../b" is caught, while "..a" and "a..b" are not. Both
        // slashes separate segments on every platform.
        if (value.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

// The preview: a plain name of a file in the pack's own folder.
bool is_plain_file_name(const std::string& value) {
    // Refusing a leading dot rules out "." and ".." as well as dot files. An empty value is
    // refused too.
    return !value.empty() && value[0] != '.' && value.find_first_of("/\\") == std::string::npos;
}

bool fail(std::string* why, int line, const std::string& what) {
    *why = line > 0 ? "line " + std::to_string(line) + ": " + what : what;
    return false;
}

bool read_stage_count(const std::string& value, int* stages) {
    // The digit limit keeps the sum at 999 or less, so it cannot overflow before the range is
    // checked. Leading zeros are fine: "007" gives 7.
    if (value.empty() || value.size() > COUNT_DIGITS) return false;
    int count = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return false;
        count = count * 10 + (c - '0');
    }
    *stages = count;
    return count <= PACK_MOST_STAGES;
}

// After PACK_NOTES_KEPT notes one closing note is added. The list is then one longer than the
// limit, neither branch matches, and it stops growing.
void note_skipped(StagePack* pack, int line, const std::string& key) {
    if (pack->notes.size() < PACK_NOTES_KEPT)
        pack->notes.push_back("line " + std::to_string(line) + ": unknown key '" +
                              printable_text(key, SHOWN_KEY_LIMIT) + "' skipped");
    else if (pack->notes.size() == PACK_NOTES_KEPT)
        pack->notes.push_back("more unknown keys skipped");
}

// The known keys and where their values go (stages and preview are checked
// on their own).
std::string* text_field(StagePack* pack, const std::string& key) {
    // The result points into `pack`, so writing through it sets the field. A key added here gets
    // the length and character checks of read_value as well.
    if (key == "name") return &pack->name;
    if (key == "author") return &pack->author;
    if (key == "licence") return &pack->licence;
    if (key == "version") return &pack->version;
    if (key == "preview") return &pack->preview;
    return nullptr;
}

bool read_value(const std::string& key, const std::string& value, int line, StagePack* pack,
                std::string* why) {
    if (key == "stages") {
        if (read_stage_count(value, &pack->stages)) return true;
        return fail(why, line,
                    "stages must be a whole number from 0 to " + std::to_string(PACK_MOST_STAGES));
    }
    std::string* field = text_field(pack, key);
    if (!field) {
        // An unknown key is normally skipped, but a value that leads out of the folder refuses the
        // pack even then.
        if (names_outside(value))
            return fail(why, line, "'" + key + "' names a path outside the pack's folder");
        note_skipped(pack, line, key);
        return true;
    }
    // All checks come before the assignment, so a refused text value never reaches the pack.
    if (value.size() > PACK_VALUE_LIMIT)
        return fail(why, line,
                    key + " is longer than " + std::to_string(PACK_VALUE_LIMIT) + " bytes");
    if (!is_printable(value))
        return fail(why, line, key + " holds a control character or bytes that are not UTF-8");
    if (key == "preview" && !is_plain_file_name(value))
        return fail(why, line, "preview must name a file in the pack's folder, not a path");
    *field = value;
    return true;
}

bool read_line(const std::string& line, int line_no, StagePack* pack, std::set<std::string>* seen,
               std::string* why) {
    if (line.size() > LINE_LIMIT)
        return fail(why, line_no, "longer than " + std::to_string(LINE_LIMIT) + " bytes");
    // The first colon splits the line, so a value may hold more of them: "name: A: B" gives "A:
    // B".
    size_t colon = line.find(':');
    if (colon == std::string::npos) return fail(why, line_no, "not a 'key: value' line");
    std::string key = lower_case(trimmed(line.substr(0, colon)));
    if (key.empty() || key.size() > KEY_LIMIT) return fail(why, line_no, "no key before ':'");
    for (char c : key)
        if (!is_key_character(c))
            return fail(why, line_no, "a key is letters, digits, '-' and '_'");
    // Both spellings become one key before the repeat test, so a file with a line of each is
    // refused as a duplicate.
    if (key == "license") key = "licence";
    if (!seen->insert(key).second) return fail(why, line_no, "a second '" + key + "' line");
    return read_value(key, trimmed(line.substr(colon + 1)), line_no, pack, why);
}

} // namespace

// The pack is reset first. After a failure it still holds the lines read before the bad one, so
// use it only when the result is true.
bool read_pack_text(const std::string& text, StagePack* pack, std::string* why) {
    *pack = StagePack{};
    if (text.size() > PACK_TEXT_LIMIT)
        return fail(why, 0,
                    "pack.txt is longer than " + std::to_string(PACK_TEXT_LIMIT) + " bytes");
    if (text.find('\0') != std::string::npos) return fail(why, 0, "pack.txt is not text");
    // The mark has to be skipped, or its three bytes would join the first key and fail the key
    // character test.
    size_t start = text.compare(0, 3, BYTE_ORDER_MARK) == 0 ? 3 : 0;
    std::set<std::string> seen;
    int line_no = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // A last line without a newline sets this past the end of the text, which ends the loop.
        start = end + 1;
        line_no++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = trimmed(line);
        if (t.empty() || t[0] == '#') continue;
        if (!read_line(t, line_no, pack, &seen, why)) return false;
    }
    // A name line with an empty value ends up here too.
    if (pack->name.empty()) return fail(why, 0, "pack.txt has no name line");
    // 0 is a valid count, so the number alone cannot tell whether the line was there; the set of
    // seen keys can.
    if (!seen.count("stages")) return fail(why, 0, "pack.txt has no stages line");
    return true;
}

// Optional fields are left out when empty. Comments and unknown keys of a file read earlier are
// not kept; with_stage_count is the way to change the count without losing them.
std::string pack_text(const StagePack& pack) {
    std::string text = "name: " + pack.name + "\n";
    if (!pack.author.empty()) text += "author: " + pack.author + "\n";
    if (!pack.licence.empty()) text += "licence: " + pack.licence + "\n";
    if (!pack.version.empty()) text += "version: " + pack.version + "\n";
    text += "stages: " + std::to_string(pack.stages) + "\n";
    if (pack.preview != PACK_PREVIEW_DEFAULT) text += "preview: " + pack.preview + "\n";
    return text;
}

// Replaces the value of the first stages line and copies every other line byte for byte, line
// endings included. "Stages : 5" with 6 becomes "Stages : 6", as the key's own spelling is kept.
std::string with_stage_count(const std::string& text, int stages) {
    bool marked = text.compare(0, 3, BYTE_ORDER_MARK) == 0;
    std::string out = marked ? BYTE_ORDER_MARK : "";
    bool replaced = false;
    size_t start = marked ? 3 : 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The newline stays part of the line here, unlike in read_pack_text, so that copying
        // preserves it.
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(start, end - start);
        start = end;
        size_t colon = line.find(':');
        std::string t = trimmed(line);
        if (!replaced && colon != std::string::npos && !t.empty() && t[0] != '#' &&
            lower_case(trimmed(line.substr(0, colon))) == "stages") {
            bool crlf = line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0;
            std::string ending = crlf ? "\r\n" : line.back() == '\n' ? "\n" : "";
            line = line.substr(0, colon) + ": " + std::to_string(stages) + ending;
            replaced = true;
        }
        out += line;
    }
    if (replaced) return out;
    // The last line may lack a newline, and the added line would otherwise run into it.
    if (!out.empty() && out.back() != '\n') out += '\n';
    return out + "stages: " + std::to_string(stages) + "\n";
}

std::string pack_stage_file(int number) {
    return "stages/" + stage_file_name(number);
}

std::string pack_source_file(int number) {
    return "src/" + stage_source_name(number);
}

bool names_pack_file(const std::string& path) {
    return base_name(path) == PACK_FILE_NAME;
}

// Makes a short name part and adds a hash of the path. "My Pack!" gives "my-pack" and then eight
// hex digits. The hash tells apart packs with the same name in different places, so moving or
// renaming a pack changes its key.
std::string pack_save_key(const std::string& name, const std::string& real_path) {
    std::string key;
    for (char c : lower_case(name)) {
        bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (kept)
            key += c;
        else if (!key.empty() && key.back() != '-')
            key += '-';
        if (key.size() >= KEY_NAME_LIMIT) break;
    }
    while (!key.empty() && key.back() == '-') key.pop_back();
    // A name with no ASCII letter or digit leaves nothing, so a fixed word takes its place.
    if (key.empty()) key = "pack";
    uint64_t hash = HASH_START;
    for (unsigned char c : real_path) hash = (hash ^ c) * HASH_PRIME;
    char digits[16];
    // Folds the upper half of the hash into the lower one, so all 64 bits affect the eight digits.
    // Changing this or the hash constants would change every existing key.
    std::snprintf(digits, sizeof digits, "%08x", unsigned((hash ^ (hash >> 32)) & 0xFFFFFFFFu));
    return key + "-" + digits;
}

// The limit is in bytes, but characters are never cut: with limit 4, "abc" followed by a two-byte
// character gives "abc". Text that does not fit ends there without any sign that it was shortened.
std::string printable_text(const std::string& text, size_t limit) {
    std::string shown;
    for (size_t at = 0; at < text.size();) {
        size_t from = at;
        int32_t c = next_character(text, &at);
        std::string piece = shows_safely(c) ? text.substr(from, at - from) : "?";
        if (shown.size() + piece.size() > limit) break;
        shown += piece;
    }
    return shown;
}
