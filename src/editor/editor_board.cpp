// The edited board: painting in strokes, unlimited undo and redo, and the
// checks that tell a stage maker what would make the stage unplayable.
#include "editor/editor.h"

#include "content/stage_format.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Resets the cells alone: the history, the open stroke and opened_cells stay, so
// document_board_changed still compares with the old baseline.
void document_clear(StageDocument* doc) {
    for (auto& column : doc->cells)
        for (int32_t& cell : column) cell = Empty;
    for (int col = 0; col < BOARD_SIZE; col++) doc->cells[col][BOARD_SIZE - 1] = Wall;
}

// Records the change in the open stroke as well as in the cells. Positions off the board are
// ignored, which lets a line run outside it.
void document_paint(StageDocument* doc, int col, int row, int32_t kind) {
    if (col < 0 || col >= BOARD_SIZE || row < 0 || row >= BOARD_SIZE) return;
    doc->in_stroke = true;
    int32_t& cell = doc->cells[col][row];
    if (cell == kind) return;
    // A drag over the same cell twice keeps one edit with the first "before".
    for (CellEdit& e : doc->stroke.edits)
        if (e.col == col && e.row == row) {
            // Painting Empty to Brick and then to Wall leaves one edit, Empty to Wall, so a single
            // undo brings back Empty.
            e.after = kind;
            cell = kind;
            return;
        }
    // `cell` is a reference, so the old kind must be recorded before the assignment below
    // overwrites it.
    doc->stroke.edits.push_back({col, row, cell, kind});
    cell = kind;
}

void document_paint_line(StageDocument* doc, int from_col, int from_row, int to_col, int to_row,
                         int32_t kind) {
    // Bresenham: every cell the pointer passed over between two frames.
    int dc = std::abs(to_col - from_col), dr = -std::abs(to_row - from_row);
    int step_c = from_col < to_col ? 1 : -1, step_r = from_row < to_row ? 1 : -1;
    // dr is kept negative, so one error term serves both axes. From (0,0) to (3,1), dc is 3 and dr
    // is -1: error starts at 2 and the cells painted are (0,0), (1,0), (2,1) and (3,1).
    int error = dc + dr;
    int c = from_col, r = from_row;
    for (;;) {
        document_paint(doc, c, r, kind);
        if (c == to_col && r == to_row) break;
        // Both tests use this one value, taken before error changes, so a single pass may step
        // column and row together for a diagonal move.
        int twice = 2 * error;
        if (twice >= dr) {
            error += dr;
            c += step_c;
        }
        if (twice <= dc) {
            error += dc;
            r += step_r;
        }
    }
}

bool document_end_stroke(StageDocument* doc) {
    doc->in_stroke = false;
    // Cells painted and painted back within one stroke are no change.
    auto& edits = doc->stroke.edits;
    edits.erase(std::remove_if(edits.begin(), edits.end(),
                               [](const CellEdit& e) { return e.before == e.after; }),
                edits.end());
    // A stroke that changed nothing adds no undo step and keeps the redo steps usable.
    if (edits.empty()) return false;
    doc->undo_steps.push_back(doc->stroke);
    // The undone steps were recorded against a board that this stroke has now altered, so they can
    // no longer be replayed.
    doc->redo_steps.clear();
    doc->stroke = EditStep{};
    return true;
}

bool document_undo(StageDocument* doc) {
    // An unfinished stroke that changed a cell is closed first and becomes the step undone here.
    document_end_stroke(doc);
    if (doc->undo_steps.empty()) return false;
    EditStep step = doc->undo_steps.back();
    doc->undo_steps.pop_back();
    for (auto e = step.edits.rbegin(); e != step.edits.rend(); ++e)
        doc->cells[e->col][e->row] = e->before;
    doc->redo_steps.push_back(step);
    return true;
}

bool document_redo(StageDocument* doc) {
    // An unfinished stroke that changed a cell empties the redo steps here, so the redo then
    // returns false.
    document_end_stroke(doc);
    if (doc->redo_steps.empty()) return false;
    EditStep step = doc->redo_steps.back();
    doc->redo_steps.pop_back();
    for (const CellEdit& e : step.edits) doc->cells[e.col][e.row] = e.after;
    doc->undo_steps.push_back(step);
    return true;
}

bool document_board_changed(const StageDocument* doc) {
    // Compares contents, not history: undoing back to the saved board makes it unchanged again.
    // `cells` is an array member, so sizeof covers the whole board.
    return std::memcmp(doc->cells, doc->opened_cells, sizeof doc->cells) != 0;
}

bool document_unsaved(const StageDocument* doc) {
    return document_board_changed(doc) || doc->solution_changed;
}

namespace {

int count_of(const StageDocument* doc, std::initializer_list<int32_t> kinds) {
    int n = 0;
    for (const auto& column : doc->cells)
        for (int32_t cell : column)
            if (std::find(kinds.begin(), kinds.end(), cell) != kinds.end()) n++;
    return n;
}

// A switch turns ghosts of its colours into blocks and blocks into ghosts;
// with neither on the board it changes nothing.
struct SwitchPair {
    int32_t switch_a, switch_b;
    int32_t cells[4];
    const char* warning;
};
const SwitchPair switch_pairs[] = {
    {BlueRedSwitchA,
     BlueRedSwitchB,
     {BlueGhost, RedGhost, BlueBlock, RedBlock},
     "A blue/red switch, but no blue or red ghost or block"},
    {GreenYellowSwitchA,
     GreenYellowSwitchB,
     {GreenGhost, YellowGhost, GreenBlock, YellowBlock},
     "A green/yellow switch, but no green or yellow ghost or block"},
};

} // namespace

std::vector<std::string> document_warnings(const StageDocument* doc) {
    std::vector<std::string> warnings;
    int starts = count_of(doc, {Start});
    if (starts == 0) warnings.push_back("No Start: the walker has nowhere to appear");
    if (starts > 1) warnings.push_back("More than one Start: only one is used");
    if (count_of(doc, {Goal}) == 0) warnings.push_back("No Goal: the stage cannot be cleared");
    // The game places the walker on the first Start column by column.
    for (int col = 0; col < BOARD_SIZE; col++)
        for (int row = 0; row < BOARD_SIZE; row++) {
            if (doc->cells[col][row] != Start) continue;
            bool floor = false;
            for (int below = row + 1; below < BOARD_SIZE; below++)
                if (doc->cells[col][below] != Empty) floor = true;
            if (!floor) {
                warnings.push_back("The Start has nothing under it: the walker falls off");
                // The break leaves only the row loop; this ends the column loop as well, so the
                // warning is given at most once.
                col = BOARD_SIZE;
                break;
            }
        }
    if (count_of(doc, {WarpIn}) > 0 && count_of(doc, {WarpOut}) == 0)
        warnings.push_back("A warp entrance without an exit");
    if (count_of(doc, {Door}) > 0 && count_of(doc, {Key}) == 0)
        warnings.push_back("A door, but no key on the board");
    for (const SwitchPair& pair : switch_pairs) {
        if (count_of(doc, {pair.switch_a, pair.switch_b}) == 0) continue;
        // One cell of any of the four kinds is enough to hold the warning back.
        if (count_of(doc, {pair.cells[0], pair.cells[1], pair.cells[2], pair.cells[3]}) == 0)
            warnings.push_back(pair.warning);
    }
    return warnings;
}

const std::vector<int32_t>& palette_kinds() {
    // Built once, on the first call and in the legend's order, so the returned reference and
    // indexes into it stay valid afterwards.
    static const std::vector<int32_t> kinds = [] {
        std::vector<int32_t> k;
        for (const LegendEntry& e : stage_legend()) k.push_back(e.code);
        return k;
    }();
    return kinds;
}

const char* kind_name(int32_t kind) {
    const LegendEntry* e = legend_by_code(kind);
    // A kind without a legend entry shows as "?" instead of dereferencing a null pointer.
    return e ? e->name : "?";
}
