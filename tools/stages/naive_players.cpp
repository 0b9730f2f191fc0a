/*
 * Builds input drivers for simulated players that click without knowing the stage, and classes
 * players and solutions by the lessons their inputs carry. A driver is called once per frame and
 * sets the global headless mouse from the global board, so it must run before that frame is
 * played. Plain clickers draw their timing and target cells from a seeded generator; paired
 * players run two drivers in one frame and merge the buttons. The lesson masks let the probe
 * decide whether a clear of a teaching stage is allowed.
 */
#include "naive_players.h"

#include "platform/headless/headless.h"
#include "core/game_state.h"

namespace {

// Stage 1 teaches breaking, 2 placing, 3 the flip, 4 stop and go.
const int TAUGHT[] = {0, BreakLesson, PlaceLesson, FlipLesson, StopGoLesson};

struct KindClicker {
    std::vector<int> kinds; // the cells it clicks; empty for the walker
    int lessons;
};

// Rows follow the first six FamilyPlayer values, ClickBricks to ClickWalker, and the index is
// unchecked, so paired players must not reach here. The table is static because kind_clicker's
// driver keeps a reference into it.
const KindClicker& kind_clicker_of(int player) {
    static const KindClicker clickers[] = {
        {{Brick}, BreakLesson},
        {{HardBrick}, BreakLesson},
        {{MovableBlock, MoveTarget}, MoveLesson},
        {{PlacedBlock}, PlaceLesson},
        {{Empty}, PlaceLesson},
        {{}, StopGoLesson},
    };
    return clickers[player];
}

// A random cell of one of `kinds` on the board now, false when there is none.
bool random_cell_of(const std::vector<int>& kinds, Random& rng, int& col, int& row) {
    int count = 0;
    for (int c = 0; c < BOARD_SIZE; c++)
        for (int r = 0; r < BOARD_SIZE; r++)
            for (int k : kinds) count += game.board[c][r].kind == k;
    // Returning before the draw leaves the generator untouched when nothing matches.
    if (count == 0) return false;
    int pick = rng.between(0, count - 1);
    for (int c = 0; c < BOARD_SIZE; c++)
        for (int r = 0; r < BOARD_SIZE; r++)
            for (int k : kinds)
                if (game.board[c][r].kind == k && pick-- == 0) {
                    col = c;
                    row = r;
                    return true;
                }
    return false;
}

// Left clicks in the random clicker's rhythm, each on a random cell of the
// player's kinds as the board is at that moment, or on the walker.
InputDriver kind_clicker(int player, Random& rng) {
    struct State {
        int next_click = 0, click_end = 0, col = 0, row = 0;
    };
    State st;
    st.next_click = rng.between(CLICK_GAP_MIN, CLICK_GAP_MAX);
    const std::vector<int>& kinds = kind_clicker_of(player).kinds;
    // The driver owns its copy of the state but only refers to rng, which must outlive it.
    return [&rng, st, &kinds](int f) mutable {
        release_mouse();
        if (f >= st.next_click) {
            st.click_end = f + rng.between(CLICK_HOLD_MIN, CLICK_HOLD_MAX);
            st.next_click = f + rng.between(CLICK_GAP_MIN, CLICK_GAP_MAX);
            // With no cell to click, the hold ends at once and nothing is pressed; the next try is
            // already scheduled.
            if (!kinds.empty() && !random_cell_of(kinds, rng, st.col, st.row)) st.click_end = f;
        }
        if (f >= st.click_end) return;
        headless.mouse_buttons |= MOUSE_LEFT;
        if (kinds.empty()) { // on the walker's centre, where it stands before this frame
            headless.mouse_x = static_cast<int>(game.player.x) + CELL_PIXELS / 2;
            headless.mouse_y = static_cast<int>(game.player.y) + CELL_PIXELS / 2;
        } else {
            headless.mouse_x = st.col * CELL_PIXELS + CELL_PIXELS / 2;
            headless.mouse_y = st.row * CELL_PIXELS + CELL_PIXELS / 2;
        }
    };
}

// Both players' buttons; where both press the left button, the first one's
// pointer wins.
InputDriver paired(InputDriver first, InputDriver second) {
    return [first, second](int f) {
        // Drivers begin by releasing the mouse, so the first one's buttons and pointer are saved
        // before the second runs, then merged back.
        first(f);
        int buttons = headless.mouse_buttons, x = headless.mouse_x, y = headless.mouse_y;
        second(f);
        if (buttons & MOUSE_LEFT) {
            headless.mouse_x = x;
            headless.mouse_y = y;
        }
        headless.mouse_buttons |= buttons;
    };
}

} // namespace

const char* const FAMILY_NAMES[FAMILY_COUNT] = {
    "bricks",       "hard-bricks", "movables",       "placed",
    "empty",        "walker",      "breaker+flips",  "filler+flips",
    "flips+walker", "held+walker", "breaker+walker", "filler+walker",
};

// Stage, player and attempt occupy separate bits, so seeds stay distinct while player is below 256
// and attempt is not negative.
Random seeded(int stage, int player, int attempt) {
    Random r{(static_cast<uint64_t>(stage) << 40) ^ (static_cast<uint64_t>(player) << 32) ^
             static_cast<uint64_t>(attempt)};
    r.next();
    return r;
}

// Stages outside the table give 0: it has five entries, so stage 4 is the last one looked up.
int lesson_taught(int stage) {
    return stage >= 1 && stage < static_cast<int>(sizeof TAUGHT / sizeof TAUGHT[0]) ? TAUGHT[stage]
                                                                                    : 0;
}

// A new pair needs a case both here and in family_player, since the default indexes the six-row
// clicker table.
int family_lessons(int player) {
    switch (player) {
    case BreakerFlips: return BreakLesson | FlipLesson;
    case FillerFlips: return PlaceLesson | FlipLesson;
    case FlipsWalker:
    case HeldWalker: return FlipLesson | StopGoLesson;
    case BreakerWalker: return BreakLesson | StopGoLesson;
    case FillerWalker: return PlaceLesson | StopGoLesson;
    default: return kind_clicker_of(player).lessons;
    }
}

InputDriver family_player(int player, Random& rng, const SingleMinded& singles) {
    switch (player) {
    case BreakerFlips: return paired(singles.breaker(), singles.flips(rng));
    case FillerFlips: return paired(singles.filler(), singles.flips(rng));
    // The walker clicker goes first in its pairs so that its pointer wins when both press left.
    case FlipsWalker: return paired(kind_clicker(ClickWalker, rng), singles.flips(rng));
    case HeldWalker: return paired(kind_clicker(ClickWalker, rng), singles.held());
    case BreakerWalker: return paired(kind_clicker(ClickWalker, rng), singles.breaker());
    case FillerWalker: return paired(kind_clicker(ClickWalker, rng), singles.filler());
    default: return kind_clicker(player, rng);
    }
}

int solution_lessons(const StageSource& s, const std::vector<StageInput>& inputs) {
    int lessons = 0;
    for (const StageInput& in : inputs) {
        if (in.kind == StageInput::Right) lessons |= FlipLesson;
        if (in.kind == StageInput::OnPlayer) lessons |= StopGoLesson;
        if (in.kind != StageInput::Click) continue;
        // Cells are read from the starting board, so a second click on a brick already broken
        // still counts as BreakLesson. A right press plus a brick click gives 4 | 1 = 5.
        switch (s.cells[in.col][in.row]) {
        case Brick:
        case HardBrick: lessons |= BreakLesson; break;
        case MovableBlock:
        case MoveTarget: lessons |= MoveLesson; break;
        default: lessons |= PlaceLesson; break; // empty cells, and blocks placed before
        }
    }
    return lessons;
}
