// Opening and saving both kinds of stage file. The stage file is read by the
// game's own reading rule and the source by the tools' parser, so that the
// editor shows exactly what the game and the stage generator will see.
#include "editor/editor.h"

#include "content/content.h"
#include "platform/rules/file_path.h"
#include "platform/platform_editor.h"
#include "stage_source.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int64_t LARGEST_STAGE_FILE = 1 << 20; // far above any real stage

std::string trimmed(const std::string& line) {
    size_t a = line.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = line.find_last_not_of(" \t\r\n");
    return line.substr(a, b - a + 1);
}

// Lines with their own endings kept, so that untouched lines go back byte
// for byte.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::string line_ending(const std::string& line) {
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) return "\r\n";
    if (!line.empty() && line.back() == '\n') return "\n";
    return "";
}

int board_line_index(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); i++)
        if (trimmed(lines[i]) == "board:") return static_cast<int>(i);
    return -1;
}

std::string board_row(const int32_t cells[BOARD_SIZE][BOARD_SIZE], int row) {
    std::string text;
    for (int col = 0; col < BOARD_SIZE; col++) {
        const LegendEntry* e = legend_by_code(cells[col][row]);
        text += e ? e->symbol : '.';
    }
    return text;
}

bool is_input_line(const std::string& line) {
    std::string t = trimmed(line);
    for (const char* verb : {"click ", "player ", "right "})
        if (t.compare(0, std::strlen(verb), verb) == 0) return true;
    return false;
}

// What can be saved of a source the parser refused: the rows after
// "board:", characters outside the legend as Empty.
void read_board_leniently(StageDocument* doc, const std::string& text) {
    std::vector<std::string> lines = split_lines(text);
    int at = board_line_index(lines);
    if (at < 0) {
        document_clear(doc);
        return;
    }
    for (auto& column : doc->cells)
        for (int32_t& cell : column) cell = Empty;
    for (int row = 0; row < BOARD_SIZE && at + 1 + row < static_cast<int>(lines.size()); row++) {
        const std::string& line = lines[at + 1 + row];
        for (int col = 0; col < BOARD_SIZE && col < static_cast<int>(line.size()); col++) {
            const LegendEntry* e = legend_by_symbol(line[col]);
            if (e) doc->cells[col][row] = e->code;
        }
    }
}

std::string source_bytes(const StageDocument* doc) {
    std::vector<std::string> lines = split_lines(doc->opened_bytes);
    int at = board_line_index(lines);
    if (!doc->existed || at < 0) return board_source_text(doc);
    std::string eol = line_ending(lines[at]);
    if (eol.empty()) eol.push_back('\n'); // (assigning "\n" draws a false GCC 12 warning at -O2)
    std::string out;
    for (int i = 0; i <= at; i++) out += lines[i];
    // The rows replace the 20 lines after "board:" (fewer when the file ends).
    int rows_there = std::min(BOARD_SIZE, static_cast<int>(lines.size()) - at - 1);
    for (int row = 0; row < BOARD_SIZE; row++) {
        std::string ending = row < rows_there ? line_ending(lines[at + 1 + row]) : eol;
        if (ending.empty()) ending = row + 1 < BOARD_SIZE ? eol : "";
        out += board_row(doc->cells, row) + ending;
    }
    bool solution_written = !doc->solution_changed;
    for (size_t i = at + 1 + rows_there; i < lines.size(); i++) {
        if (doc->solution_changed && is_input_line(lines[i])) continue;
        out += lines[i];
        if (!solution_written && trimmed(lines[i]) == "solution:") {
            if (line_ending(lines[i]).empty()) out += eol;
            out += doc->solution;
            solution_written = true;
        }
    }
    if (!solution_written) {
        if (!out.empty() && out.back() != '\n') out += eol;
        out += "solution:" + eol + doc->solution;
    }
    return out;
}

} // namespace

std::string board_file_text(const int32_t cells[BOARD_SIZE][BOARD_SIZE]) {
    StageSource stage;
    std::memcpy(stage.cells, cells, sizeof stage.cells);
    return stage_file_text(stage);
}

std::string board_source_text(const StageDocument* doc) {
    std::string name = base_name(doc->path);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) name = name.substr(0, dot);
    std::string text = "name: " + (name.empty() ? std::string("New stage") : name) + "\nboard:\n";
    for (int row = 0; row < BOARD_SIZE; row++) text += board_row(doc->cells, row) + "\n";
    text += "solution:\n" + doc->solution;
    return text;
}

int document_stage_number(const StageDocument* doc) {
    std::string name = base_name(doc->path);
    int number = 0;
    char tail = 0;
    if (std::sscanf(name.c_str(), "brocks%d.tx%c", &number, &tail) == 2 ||
        std::sscanf(name.c_str(), "stage%d.tx%c", &number, &tail) == 2)
        return number;
    return 0;
}

bool document_open(StageDocument* doc, const std::string& path) {
    *doc = StageDocument{};
    doc->path = path;
    std::string bytes;
    int read = platform_read_host_file(path.c_str(), &bytes, LARGEST_STAGE_FILE);
    if (read < 0) return false;
    doc->existed = read == 0;
    bool source = doc->existed ? board_line_index(split_lines(bytes)) >= 0
                               : base_name(path).compare(0, 5, "stage") == 0;
    doc->format = source ? StageFormat::StageSource : StageFormat::StageFile;
    if (!doc->existed) {
        document_clear(doc);
    } else if (source) {
        StageSource stage;
        std::string error;
        if (parse_stage_source(bytes, path, stage, error)) {
            std::memcpy(doc->cells, stage.cells, sizeof doc->cells);
        } else {
            doc->read_problem = error;
            read_board_leniently(doc, bytes);
        }
    } else if (!read_stage_codes(bytes.data(), bytes.size(), doc->cells)) {
        doc->read_problem = "this file does not read cleanly; shown as the game reads it";
    }
    doc->opened_bytes = bytes;
    std::memcpy(doc->opened_cells, doc->cells, sizeof doc->cells);
    return true;
}

std::string document_bytes(const StageDocument* doc) {
    if (doc->format == StageFormat::StageSource) return source_bytes(doc);
    // A clean file saved unchanged keeps its own layout byte for byte.
    if (doc->existed && doc->read_problem.empty() && !document_board_changed(doc))
        return doc->opened_bytes;
    return board_file_text(doc->cells);
}

int document_save(StageDocument* doc) {
    document_end_stroke(doc);
    std::string bytes = document_bytes(doc);
    if (platform_write_host_file(doc->path.c_str(), bytes) != 0) return -1;
    doc->opened_bytes = bytes;
    std::memcpy(doc->opened_cells, doc->cells, sizeof doc->cells);
    doc->existed = true;
    doc->read_problem.clear();
    doc->solution_changed = false;
    return 0;
}
