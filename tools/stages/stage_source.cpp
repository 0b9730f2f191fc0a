/*
 * Turns the text of a stage source into a StageSource, and its board into the number grid that a
 * stage file holds. parse_stage_source walks the text line by line, switching between header,
 * board and solution sections, and hands solution lines to parse_input and the needs line to
 * parse_needs. Board characters and kind names are both resolved through the one constant legend
 * table. The parsers report a failure by returning false with a reason, to which
 * parse_stage_source adds the path and line number. The functions after the parser work on a
 * finished board and change nothing in the stage they are given.
 */
#include "stage_source.h"

#include "core/game_state.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

// Floor spawns are 1 2 3 and ceiling spawns 7 8 9: the row above on a keypad.
// Solid colour blocks are capitals, their passable ghosts lower case.
// Each kind is named once, as the game spells it: its code and its name
// both come from that.
#define KIND(kind) kind, #kind
// The lookups scan from the top and return the first match, so a symbol, code or name must appear
// once to be reachable. They hand out pointers into this table, which stay valid because it is
// constant and lives as long as the program.
static const std::vector<LegendEntry> legend = {
    {'.', KIND(Empty)},
    {'#', KIND(Brick)},
    {'%', KIND(HardBrick)},
    {'^', KIND(Spike)},
    {'S', KIND(Start)},
    {'@', KIND(Goal)},
    {'1', KIND(Enemy1Spawn)},
    {'2', KIND(Enemy2Spawn)},
    {'k', KIND(Key)},
    {'D', KIND(Door)},
    {'$', KIND(Jewel)},
    {'T', KIND(Spring)},
    {'P', KIND(Pickaxe)},
    {'7', KIND(Enemy1CeilingSpawn)},
    {'8', KIND(Enemy2CeilingSpawn)},
    {'w', KIND(WarpIn)},
    {'W', KIND(WarpOut)},
    {'X', KIND(Wall)},
    {'~', KIND(NoFlipZone)},
    {'M', KIND(MovableBlock)},
    {'3', KIND(Enemy3Spawn)},
    {'9', KIND(Enemy3CeilingSpawn)},
    {'o', KIND(BlueRedSwitchA)},
    {'O', KIND(BlueRedSwitchB)},
    {'b', KIND(BlueGhost)},
    {'r', KIND(RedGhost)},
    {'q', KIND(GreenYellowSwitchA)},
    {'Q', KIND(GreenYellowSwitchB)},
    {'g', KIND(GreenGhost)},
    {'y', KIND(YellowGhost)},
    {'*', KIND(Rotator)},
    {'+', KIND(PlacedBlock)},
    {'m', KIND(MoveTarget)},
    {'B', KIND(BlueBlock)},
    {'R', KIND(RedBlock)},
    {'G', KIND(GreenBlock)},
    {'Y', KIND(YellowBlock)},
};
#undef KIND

const std::vector<LegendEntry>& stage_legend() {
    return legend;
}

// Null means the character is not in the legend; the board parser turns that into an error.
const LegendEntry* legend_by_symbol(char symbol) {
    for (const auto& e : legend)
        if (e.symbol == symbol) return &e;
    return nullptr;
}

const LegendEntry* legend_by_code(int code) {
    for (const auto& e : legend)
        if (e.code == code) return &e;
    return nullptr;
}

// The match compares the text, not the pointers, and is case-sensitive, so "wall" does not find
// Wall.
const LegendEntry* legend_by_name(const std::string& name) {
    for (const auto& e : legend)
        if (name == e.name) return &e;
    return nullptr;
}

std::string stage_source_path(const std::string& folder, int number) {
    char name[32];
    // Pads to at least two digits: 7 gives /stage07.txt and 123 gives /stage123.txt. The longest
    // int still fits in 32 bytes.
    std::snprintf(name, sizeof name, "/stage%02d.txt", number);
    return folder + name;
}

std::string stage_file_path(const std::string& folder, int number) {
    return folder + "/brocks" + std::to_string(number) + ".txt";
}

static std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    // An all-blank string must leave here: substr would throw if given npos as its start. Past
    // this point a last non-blank character exists too.
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// "click 40 5 17 hold 3", "player 200 hold 2", "right 300 hold 5".
static bool parse_input(const std::string& line, StageInput& in, std::string& why) {
    // The caller passes a fresh StageInput, since fields the line does not mention keep their
    // defaults, such as a hold of 1. "click 40 5 17 hold 3" sets frame 40, column 5, row 17 and
    // hold 3.
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "click")
        in.kind = StageInput::Click;
    else if (verb == "player")
        in.kind = StageInput::OnPlayer;
    else if (verb == "right")
        in.kind = StageInput::Right;
    else {
        why = "unknown input '" + verb + "'";
        return false;
    }
    if (!(words >> in.frame) || in.frame < 0) {
        why = "missing or negative frame";
        return false;
    }
    if (in.kind == StageInput::Click) {
        if (!(words >> in.col >> in.row) || in.col < 0 || in.col > 19 || in.row < 0 ||
            in.row > 19) {
            why = "a click needs a column and a row from 0 to 19";
            return false;
        }
    }
    std::string word;
    while (words >> word) {
        // A hold without a number, or with one below 1, falls through to the error, so every
        // accepted input lasts at least one frame.
        if (word == "hold" && (words >> in.hold) && in.hold >= 1) continue;
        why = "unexpected '" + word + "' (only 'hold N' with N >= 1 may follow)";
        return false;
    }
    return true;
}

// "Key Door HardBrick=Wall": kind names as in the legend, each optionally
// with the kind that replaces it when the stage is tried without it.
static bool parse_needs(const std::string& value, std::vector<NeededKind>& needs,
                        std::string& why) {
    std::istringstream words(value);
    std::string word;
    while (words >> word) {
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
            // A kind standing in for itself would leave the board unchanged, so it is refused.
            // "Key=" fails here as well, because no legend name is empty.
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
    // Success therefore means at least one entry, and parse_stage_source relies on that to notice
    // a second needs line.
    if (needs.empty()) {
        why = "needs: names no kind";
        return false;
    }
    return true;
}

// Two left-button inputs held in the same frame could not come from one mouse.
static bool left_inputs_overlap(const std::vector<StageInput>& inputs) {
    for (size_t i = 0; i < inputs.size(); i++)
        for (size_t j = i + 1; j < inputs.size(); j++) {
            const auto &a = inputs[i], &b = inputs[j];
            if (a.kind == StageInput::Right || b.kind == StageInput::Right) continue;
            // An input covers the frames from frame up to but not including frame + hold. A click
            // at 30 held 3 covers 30 to 32, so another at 32 overlaps and one at 33 does not. The
            // test is symmetric, so the inputs need not be sorted yet.
            if (a.frame < b.frame + b.hold && b.frame < a.frame + a.hold) return true;
        }
    return false;
}

bool parse_stage_source(const std::string& text, const std::string& path, StageSource& out,
                        std::string& error) {
    std::istringstream file(text);
    // Clears whatever the caller left in it, so that no needs or solution from an earlier stage
    // mix in. After a failure it holds what was read up to that point.
    out = StageSource{};
    size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // Reads the number as decimal despite the leading zero, so stage07.txt gives 7. A name that
    // does not start with "stage" and a number gives 0.
    if (std::sscanf(base.c_str(), "stage%d.txt", &out.number) != 1) out.number = 0;

    enum { Header, Board, Solution } section = Header;
    int board_rows = 0;
    std::string line;
    int line_no = 0;
    // Captures by reference, so it reports the line being read, and returns false so that callers
    // can fail in one statement.
    auto fail = [&](const std::string& why) {
        error = path + ":" + std::to_string(line_no) + ": " + why;
        return false;
    };
    while (std::getline(file, line)) {
        line_no++;
        // Windows line ends leave a carriage return, which would make a board row 21 characters
        // long.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Board rows are taken before trimming and comment skipping, because every character is a
        // cell. A blank line or a comment between rows is thus an error.
        if (section == Board) {
            if (line.size() != 20) return fail("a board row must be 20 characters");
            for (int c = 0; c < 20; c++) {
                const LegendEntry* e = legend_by_symbol(line[c]);
                if (!e) return fail(std::string("unknown cell character '") + line[c] + "'");
                // Column comes first: the third character of the top row goes to cells[2][0].
                out.cells[c][board_rows] = e->code;
            }
            // Falling back to Header lets more keys or the solution follow the board.
            if (++board_rows == 20) section = Header;
            continue;
        }
        std::string trimmed = trim(line);
        if (trimmed.empty() || trimmed[0] == ';') continue;
        if (trimmed == "board:") {
            if (board_rows != 0) return fail("a second board");
            section = Board;
            continue;
        }
        // Only a "board:" line ends this section, so a header key placed after it is read as an
        // input and refused.
        if (trimmed == "solution:") {
            section = Solution;
            continue;
        }
        if (section == Solution) {
            StageInput in;
            std::string why;
            if (!parse_input(trimmed, in, why)) return fail(why);
            out.solution.push_back(in);
            continue;
        }
        // Splits at the first colon, so an idea or a name may contain others.
        size_t colon = trimmed.find(':');
        if (colon == std::string::npos) return fail("expected 'key: value'");
        std::string key = trim(trimmed.substr(0, colon));
        std::string value = trim(trimmed.substr(colon + 1));
        if (key == "name")
            out.name = value;
        else if (key == "idea")
            out.idea = value;
        else if (key == "needs") {
            std::string why;
            if (!out.needs.empty()) return fail("a second needs line");
            if (!parse_needs(value, out.needs, why)) return fail(why);
        } else
            return fail("unknown header '" + key + "'");
    }
    line_no++;
    if (board_rows != 20) return fail("the board needs 20 rows");
    if (out.name.empty()) return fail("no name");
    if (left_inputs_overlap(out.solution)) return fail("two left-button inputs overlap");
    // Stable, so inputs starting on the same frame keep their written order. Two left-button
    // inputs cannot tie here, since the overlap check has already refused them.
    std::stable_sort(out.solution.begin(), out.solution.end(),
                     [](const StageInput& a, const StageInput& b) { return a.frame < b.frame; });
    return true;
}

std::string stage_file_text(const StageSource& stage) {
    std::string text;
    for (int c = 0; c < 20; c++) {
        for (int r = 0; r < 20; r++) {
            // The separator goes before each number but the first, so lines carry no trailing
            // space. The second number on the first line is cells[0][1], the cell below the top
            // left corner.
            if (r) text += ' ';
            text += std::to_string(stage.cells[c][r]);
        }
        text += '\n';
    }
    return text;
}

std::vector<int> kinds_used(const StageSource& stage) {
    std::vector<int> kinds;
    for (int c = 0; c < 20; c++)
        for (int r = 0; r < 20; r++)
            if (std::find(kinds.begin(), kinds.end(), stage.cells[c][r]) == kinds.end())
                kinds.push_back(stage.cells[c][r]);
    // The scan collects kinds in the order it meets them, so they are sorted to make the result
    // independent of the layout.
    std::sort(kinds.begin(), kinds.end());
    return kinds;
}

StageSource without_kind(const StageSource& stage, int code, int neutral) {
    // The copy keeps the solution and needs, so the changed board can be played with the same
    // inputs.
    StageSource changed = stage;
    for (auto& column : changed.cells)
        for (int& cell : column)
            if (cell == code) cell = neutral;
    return changed;
}
