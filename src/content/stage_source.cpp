/*
 * Turns the text of a stage source into a StageSource, and boards and solutions back into text.
 * The strict reader makes one pass over the lines, moving between header, board and solution, and
 * stops at the first fault with its line number. The lenient reader and the rewriter instead split
 * the text into lines that keep their endings, find the "board:" line and count the rows below it.
 * Both ways go through the legend, between a character and a cell code, and cells are indexed
 * [column][row] although the text runs row by row.
 */
#include "content/stage_source.h"

#include "platform/rules/file_path.h"

#include <algorithm>
#include <sstream>

namespace {

// Compared with a whole trimmed line: "board: x" opens no board, and in the header it is refused
// as an unknown key.
const char* const BOARD_LINE = "board:";
const char* const SOLUTION_LINE = "solution:";

// The set includes '\r' and '\n', so lines from split_lines can be compared without cutting their
// endings first.
std::string trimmed(const std::string& line) {
    size_t a = line.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = line.find_last_not_of(" \t\r\n");
    return line.substr(a, b - a + 1);
}

// "Key Door HardBrick=Wall": kind names as in the legend, each optionally
// with the kind that replaces it when the stage is tried without it.
bool parse_needs(const std::string& value, std::vector<NeededKind>& needs, std::string& why) {
    std::istringstream words(value);
    std::string word;
    while (words >> word) {
        // Without '=' this is npos, and substr(0, npos) then gives the whole word.
        size_t equals = word.find('=');
        std::string name = word.substr(0, equals);
        const LegendEntry* kind = legend_by_name(name);
        if (!kind) {
            why = "unknown kind '" + name + "' in needs";
            return false;
        }
        NeededKind need; // stands in as Empty unless named
        need.code = kind->code;
        if (equals != std::string::npos) {
            const LegendEntry* neutral = legend_by_name(word.substr(equals + 1));
            // A kind standing in for itself, as in "Wall=Wall", would leave the board unchanged,
            // so it is refused.
            if (!neutral || neutral->code == kind->code) {
                why = "'" + word + "' needs another kind after '='";
                return false;
            }
            need.neutral = neutral->code;
        }
        for (const NeededKind& n : needs)
            if (n.code == need.code) {
                why = "'" + name + "' twice in needs";
                return false;
            }
        needs.push_back(need);
    }
    // Success thus means at least one entry, which parse_header_line relies on to notice a second
    // needs line.
    if (needs.empty()) {
        why = "needs: names no kind";
        return false;
    }
    return true;
}

// A "key: value" line of the header.
bool parse_header_line(const std::string& line, StageSource& out, std::string& why) {
    // Only the first colon splits: "idea: wait: then go" has the key "idea" and the value "wait:
    // then go".
    size_t colon = line.find(':');
    if (colon == std::string::npos) {
        why = "expected 'key: value'";
        return false;
    }
    std::string key = trimmed(line.substr(0, colon));
    std::string value = trimmed(line.substr(colon + 1));
    if (key == "name")
        out.name = value;
    else if (key == "idea")
        out.idea = value;
    else if (key == "needs") {
        if (!out.needs.empty()) {
            why = "a second needs line";
            return false;
        }
        return parse_needs(value, out.needs, why);
    } else {
        why = "unknown header '" + key + "'";
        return false;
    }
    return true;
}

bool parse_board_row(const std::string& line, int row, StageSource& out, std::string& why) {
    // The row is measured as it stands, untrimmed, so one trailing space already makes it too
    // long.
    if (line.size() != BOARD_SIZE) {
        why = "a board row must be " + std::to_string(BOARD_SIZE) + " characters";
        return false;
    }
    for (int col = 0; col < BOARD_SIZE; col++) {
        const LegendEntry* e = legend_by_symbol(line[col]);
        if (!e) {
            why = std::string("unknown cell character '") + line[col] + "'";
            return false;
        }
        out.cells[col][row] = e->code;
    }
    return true;
}

// The source's checks that need the whole of it.
bool check_whole_source(const StageSource& out, int board_rows, std::string& why) {
    // The emptiness of `why` is the result, so text left by an earlier call must go first. Only
    // the first failing check is reported.
    why.clear();
    if (board_rows != BOARD_SIZE)
        why = "the board needs " + std::to_string(BOARD_SIZE) + " rows";
    else if (out.name.empty())
        why = "no name";
    else if (left_inputs_overlap(out.solution))
        why = "two left-button inputs overlap";
    return why.empty();
}

// Lines with their own endings kept, so that untouched lines go back byte
// for byte.
std::vector<std::string> split_lines(const std::string& text) {
    // "a\r\nb" gives "a\r\n" and "b". Joining the pieces restores the text exactly, and a final
    // newline adds no empty last line.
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
    // Tested before the lone '\n', which would match this ending too and lose its '\r'.
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) return "\r\n";
    if (!line.empty() && line.back() == '\n') return "\n";
    return "";
}

int board_line_index(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); i++)
        if (trimmed(lines[i]) == BOARD_LINE) return static_cast<int>(i);
    return -1;
}

std::string board_row_text(const int32_t cells[BOARD_SIZE][BOARD_SIZE], int row) {
    std::string text;
    for (int col = 0; col < BOARD_SIZE; col++) {
        const LegendEntry* e = legend_by_code(cells[col][row]);
        // A code outside the legend becomes '.', so the row still has BOARD_SIZE characters and
        // later columns stay in place.
        text += e ? e->symbol : '.';
    }
    return text;
}

bool is_input_line(const std::string& line) {
    return starts_with_input_verb(trimmed(line));
}

// A line no board row can be: a "key: value" or section line, a comment or
// an input line. It ends a board that has fewer rows than it should, so
// that a short board never swallows the lines after it.
bool ends_board(const std::string& line) {
    // A colon anywhere ends the board, so no legend symbol may be ':', nor may a row begin with
    // ';'.
    std::string t = trimmed(line);
    return t.find(':') != std::string::npos || (!t.empty() && t[0] == ';') || is_input_line(t);
}

// How many of the lines after "board:" (at `at`) are its rows: up to
// BOARD_SIZE, stopping at the first that ends the board.
int board_rows_present(const std::vector<std::string>& lines, int at) {
    // With "board:", three rows and then "solution:", this gives 3.
    int rows = 0;
    while (rows < BOARD_SIZE && at + 1 + rows < static_cast<int>(lines.size()) &&
           !ends_board(lines[at + 1 + rows]))
        rows++;
    return rows;
}

} // namespace

bool parse_stage_source(const std::string& text, const std::string& path, StageSource& out,
                        std::string& error) {
    std::istringstream file(text);
    out = StageSource{};
    out.number = stage_number_of_name(base_name(path));

    // A full board returns to Header, so header lines may also follow the board.
    enum { Header, Board, Solution } section = Header;
    int board_rows = 0;
    std::string line, why;
    int line_no = 0;
    // Takes line_no by reference, so the message names the line being read at the time of the
    // call. It returns false so that callers can return its result directly.
    auto fail = [&](const std::string& reason) {
        error = path + ":" + std::to_string(line_no) + ": " + reason;
        return false;
    };
    while (std::getline(file, line)) {
        line_no++;
        // getline removes only the '\n'; a '\r' left behind would count as one character too many
        // in a board row.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (section == Board) {
            // Tested before the row is parsed, so that 18 rows followed by "solution:" are
            // reported as 18 rows and not as a row of the wrong length.
            if (ends_board(line))
                return fail("the board has " + std::to_string(board_rows) + " rows, not " +
                            std::to_string(BOARD_SIZE));
            if (!parse_board_row(line, board_rows, out, why)) return fail(why);
            if (++board_rows == BOARD_SIZE) section = Header;
            continue;
        }
        std::string t = trimmed(line);
        if (t.empty() || t[0] == ';') continue;
        if (t == BOARD_LINE) {
            // The count stays at BOARD_SIZE once a board is read, so it also tells that one has
            // been seen.
            if (board_rows != 0) return fail("a second board");
            section = Board;
        } else if (t == SOLUTION_LINE) {
            section = Solution;
        } else if (section == Solution) {
            StageInput in;
            if (!parse_solution_line(t, in, why)) return fail(why);
            out.solution.push_back(in);
        } else if (!parse_header_line(t, out, why)) {
            return fail(why);
        }
    }
    line_no++;
    if (!check_whole_source(out, board_rows, why)) return fail(why);
    // Stable, so inputs on the same frame keep the order they were written in.
    std::stable_sort(out.solution.begin(), out.solution.end(),
                     [](const StageInput& a, const StageInput& b) { return a.frame < b.frame; });
    return true;
}

bool has_source_board(const std::string& text) {
    return board_line_index(split_lines(text)) >= 0;
}

bool read_source_board_leniently(const std::string& text, int32_t cells[BOARD_SIZE][BOARD_SIZE]) {
    std::vector<std::string> lines = split_lines(text);
    int at = board_line_index(lines);
    if (at < 0) return false;
    // Cells that no row or character reaches below stay Empty. Without a board line the caller's
    // cells are left untouched.
    for (int col = 0; col < BOARD_SIZE; col++)
        for (int row = 0; row < BOARD_SIZE; row++) cells[col][row] = Empty;
    int rows = board_rows_present(lines, at);
    for (int row = 0; row < rows; row++) {
        const std::string& line = lines[at + 1 + row];
        for (int col = 0; col < BOARD_SIZE && col < static_cast<int>(line.size()); col++) {
            const LegendEntry* e = legend_by_symbol(line[col]);
            if (e) cells[col][row] = e->code;
        }
    }
    return true;
}

std::vector<int32_t> kinds_used(const StageSource& stage) {
    std::vector<int32_t> kinds;
    for (const auto& column : stage.cells)
        for (int32_t cell : column)
            if (std::find(kinds.begin(), kinds.end(), cell) == kinds.end()) kinds.push_back(cell);
    std::sort(kinds.begin(), kinds.end());
    return kinds;
}

StageSource without_kind(const StageSource& stage, int32_t code, int32_t neutral) {
    StageSource changed = stage;
    for (auto& column : changed.cells)
        for (int32_t& cell : column)
            if (cell == code) cell = neutral;
    return changed;
}

// `solution` goes in unchanged as the last part, so its line endings are the caller's to supply.
std::string new_source_text(const std::string& name, const int32_t cells[BOARD_SIZE][BOARD_SIZE],
                            const std::string& solution) {
    std::string text = "name: " + name + "\n" + BOARD_LINE + "\n";
    for (int row = 0; row < BOARD_SIZE; row++) text += board_row_text(cells, row) + "\n";
    return text + SOLUTION_LINE + "\n" + solution;
}

// `original` must have a board line, since `at` is used as an index unchecked; has_source_board
// tells whether it does. Lines up to "board:" are copied, the rows are written anew, and the rest
// is copied with the old input lines left out when a new solution is given.
std::string rewritten_source_text(const std::string& original,
                                  const int32_t cells[BOARD_SIZE][BOARD_SIZE],
                                  const std::string* solution) {
    std::vector<std::string> lines = split_lines(original);
    int at = board_line_index(lines);
    // Added lines take the ending of the "board:" line, so a source with "\r\n" gets its new rows
    // with "\r\n" too.
    std::string eol = line_ending(lines[at]);
    if (eol.empty()) eol.push_back('\n'); // (assigning "\n" draws a false GCC 12 warning at -O2)
    std::string out;
    for (int i = 0; i <= at; i++) out += lines[i];
    if (line_ending(lines[at]).empty()) out += eol; // "board:" ended the file
    // The rows replace the board's rows there (fewer than 20 when the file
    // or the board ends early); the missing ones are inserted after them.
    int rows_there = board_rows_present(lines, at);
    for (int row = 0; row < BOARD_SIZE; row++) {
        std::string ending = row < rows_there ? line_ending(lines[at + 1 + row]) : eol;
        // An existing row without an ending was the last line of the text. It needs one if more
        // rows follow; as row 20 it stays without.
        if (ending.empty()) ending = row + 1 < BOARD_SIZE ? eol : "";
        out += board_row_text(cells, row) + ending;
    }
    // With no solution given this starts true, which switches off both the insertion and the
    // appended section below.
    bool solution_written = !solution;
    for (size_t i = at + 1 + rows_there; i < lines.size(); i++) {
        // Just the input lines go; comments among them are kept and end up after the new inputs,
        // which are written directly under "solution:".
        if (solution && is_input_line(lines[i])) continue;
        out += lines[i];
        if (!solution_written && trimmed(lines[i]) == SOLUTION_LINE) {
            if (line_ending(lines[i]).empty()) out += eol;
            out += *solution;
            solution_written = true;
        }
    }
    // No "solution:" line followed the board, so the section is added at the end, after closing a
    // last line that had no ending.
    if (!solution_written) {
        if (!out.empty() && out.back() != '\n') out += eol;
        out += SOLUTION_LINE + eol + *solution;
    }
    return out;
}
