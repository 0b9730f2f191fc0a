// libFuzzer target for the editor's reader and writer of stage files and
// sources: any bytes opened as a file, one cell painted, saved, opened again
// and saved again. The board must come back as painted, the second save
// must not move a byte, and in a source every line outside the board must
// keep its text and its order. The board's extent is found here again from
// the format alone: "board:" and up to 20 lines after it, ending early at a
// line no row can be (a "key:" line, a comment, an input line).
#include "editor/editor.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "editor round trip broken: %s\n", what);
    std::abort();
}

std::string trimmed(const std::string& line) {
    size_t a = line.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    return line.substr(a, line.find_last_not_of(" \t\r\n") - a + 1);
}

// Each line's text, its "\n" or "\r\n" taken off; a last line without
// one loses a "\r" too, as a save that ends it makes it a "\r\n".
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool no_row(const std::string& line) {
    std::string t = trimmed(line);
    if (t.find(':') != std::string::npos || (!t.empty() && t[0] == ';')) return true;
    for (const char* verb : {"click ", "player ", "right "})
        if (t.compare(0, std::strlen(verb), verb) == 0) return true;
    return false;
}

// The lines outside the board, "board:" itself kept.
std::vector<std::string> outside_board(const std::string& text) {
    std::vector<std::string> lines = lines_of(text), outside;
    size_t at = 0;
    while (at < lines.size() && trimmed(lines[at]) != "board:") at++;
    size_t rows = 0;
    while (rows < 20 && at + 1 + rows < lines.size() && !no_row(lines[at + 1 + rows])) rows++;
    for (size_t i = 0; i < lines.size(); i++)
        if (i <= at || i > at + rows) outside.push_back(lines[i]);
    return outside;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    static StageDocument doc, again; // large: kept off the stack
    document_read(&doc, "stage05.txt", bytes);
    // One cell painted, where and with what the input's size says.
    const std::vector<int32_t>& kinds = palette_kinds();
    document_paint(&doc, int(size % 20), int(size / 20 % 20), kinds[size % kinds.size()]);
    document_end_stroke(&doc);
    int32_t painted[20][20];
    std::memcpy(painted, doc.cells, sizeof painted);
    const std::string first = document_bytes(&doc);

    document_read(&again, "stage05.txt", first);
    if (again.format != doc.format) broken("the saved file reads as the other kind");
    if (std::memcmp(again.cells, painted, sizeof painted) != 0)
        broken("the board came back changed");
    if (document_bytes(&again) != first) broken("a second save moved bytes");
    if (doc.format == StageFormat::StageSource && outside_board(first) != outside_board(bytes))
        broken("a line outside the board changed");
    return 0;
}
