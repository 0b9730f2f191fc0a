/*
 * Converts solution inputs between their forms: text lines, input per frame, and pointer position
 * with buttons. A recording goes from pointer to PlayInput to text, and a replay goes from parsed
 * lines through solution_input_at and play_input_pointer back to a pointer. The two pointer
 * conversions read the live player position, so they depend on when in the frame they are called.
 * The last functions judge how a frame or a whole play ended.
 */
#include "content/solution.h"

#include "platform/platform.h"

#include <cstdio>
#include <sstream>

namespace {

// Where the pointer rests when no left button is held: over the status
// panel, never a board edit.
constexpr int32_t REST_X = BOARD_PIXELS + 199;
constexpr int32_t REST_Y = BOARD_PIXELS - 1;

// The word that starts each kind of input line, by StageInput::Kind.
const char* const VERBS[] = {"click", "player", "right"};

// Relies on VERBS being in the order of StageInput::Kind, with Click first and Right last.
bool parse_verb(const std::string& verb, StageInput& in) {
    for (int kind = StageInput::Click; kind <= StageInput::Right; kind++)
        if (verb == VERBS[kind]) {
            in.kind = static_cast<StageInput::Kind>(kind);
            return true;
        }
    return false;
}

// The position is cut to whole pixels and the far edges are excluded: at x 40.7 with width 30,
// pixels 40 to 69 count. A dead player is never hit, so the press goes to the cell.
bool over_player(int32_t x, int32_t y) {
    const Actor& p = game.player;
    return game.dead == 0 && x >= static_cast<int32_t>(p.x) &&
           x < static_cast<int32_t>(p.x) + p.width && y >= static_cast<int32_t>(p.y) &&
           y < static_cast<int32_t>(p.y) + p.height;
}

// One line of a solution for the run of `hold` frames from `frame`.
std::string solution_line(bool right_side, const PlayInput& input, size_t frame, int hold) {
    char line[64];
    if (right_side)
        std::snprintf(line, sizeof line, "%s %zu hold %d\n", VERBS[StageInput::Right], frame, hold);
    else if (input.on_player)
        std::snprintf(line, sizeof line, "%s %zu hold %d\n", VERBS[StageInput::OnPlayer], frame,
                      hold);
    else
        std::snprintf(line, sizeof line, "%s %zu %d %d hold %d\n", VERBS[StageInput::Click], frame,
                      input.col, input.row, hold);
    return line;
}

} // namespace

// Fields the line does not give keep what `in` already held, so pass a fresh StageInput to get a
// hold of 1. After a refusal `in` may be partly filled.
bool parse_solution_line(const std::string& line, StageInput& in, std::string& why) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (!parse_verb(verb, in)) {
        why = "unknown input '" + verb + "'";
        return false;
    }
    // A number too large for an int also fails the extraction and is refused here.
    if (!(words >> in.frame) || in.frame < 0) {
        why = "missing or negative frame";
        return false;
    }
    if (in.kind == StageInput::Click) {
        if (!(words >> in.col >> in.row) || in.col < 0 || in.col >= BOARD_SIZE || in.row < 0 ||
            in.row >= BOARD_SIZE) {
            why = "a click needs a column and a row from 0 to " + std::to_string(BOARD_SIZE - 1);
            return false;
        }
    }
    std::string word;
    while (words >> word) {
        // A repeated "hold N" is accepted, and the last one counts.
        if (word == "hold" && (words >> in.hold) && in.hold >= 1) continue;
        why = "unexpected '" + word + "' (only 'hold N' with N >= 1 may follow)";
        return false;
    }
    return true;
}

// The space is part of the match, so "clicker 3" does not count as an input line.
bool starts_with_input_verb(const std::string& line) {
    for (const char* verb : VERBS) {
        std::string start = std::string(verb) + ' ';
        if (line.compare(0, start.size(), start) == 0) return true;
    }
    return false;
}

bool left_inputs_overlap(const std::vector<StageInput>& inputs) {
    for (size_t i = 0; i < inputs.size(); i++)
        for (size_t j = i + 1; j < inputs.size(); j++) {
            const auto &a = inputs[i], &b = inputs[j];
            if (a.kind == StageInput::Right || b.kind == StageInput::Right) continue;
            // An input covers frame to frame + hold - 1. One at 10 with hold 3 covers 10, 11 and
            // 12, so another at 12 overlaps it and one at 13 does not.
            if (a.frame < b.frame + b.hold && b.frame < a.frame + a.hold) return true;
        }
    return false;
}

// Cuts the recording into runs of equal input, once per button. Left held on cell (5, 17) in
// frames 4 to 6 becomes "click 4 5 17 hold 3". All left lines come before the right ones, so the
// text is not in frame order.
std::string play_test_solution_text(const std::vector<PlayInput>& inputs) {
    std::string text;
    // Left and right runs are separate lines: the right button may be held
    // across several clicks.
    for (int side = 0; side < 2; side++) {
        size_t frame = 0;
        while (frame < inputs.size()) {
            const PlayInput& first = inputs[frame];
            bool held = side == 0 ? first.left : first.right;
            size_t end = frame + 1;
            // Only what the line will state is compared: the right side ignores the pointer, and a
            // press on the walker ignores the cell. Otherwise one long press would be split into
            // several lines.
            auto same = [&](const PlayInput& other) {
                if (side == 1) return other.right == first.right;
                return other.left == first.left && other.on_player == first.on_player &&
                       (first.on_player || (other.col == first.col && other.row == first.row));
            };
            while (end < inputs.size() && same(inputs[end])) end++;
            if (held) text += solution_line(side == 1, first, frame, static_cast<int>(end - frame));
            frame = end;
        }
    }
    return text;
}

PlayInput solution_input_at(const std::vector<StageInput>& inputs, int frame, int shift) {
    PlayInput input;
    for (const StageInput& in : inputs) {
        // Clamping moves the start but keeps the full hold: frame 1 with hold 2 and shift -3
        // covers frames 0 and 1.
        int start = in.frame + shift < 0 ? 0 : in.frame + shift;
        if (frame < start || frame >= start + in.hold) continue;
        if (in.kind == StageInput::Right) {
            input.right = true;
            continue;
        }
        input.left = true;
        input.on_player = in.kind == StageInput::OnPlayer;
        input.col = in.col;
        input.row = in.row;
    }
    return input;
}

void play_input_pointer(const PlayInput& input, int32_t* x, int32_t* y, int32_t* buttons) {
    *x = REST_X;
    *y = REST_Y;
    *buttons = input.right ? MOUSE_RIGHT : 0;
    // The right button is already set by now, so a right press alone is sent from the resting
    // place.
    if (!input.left) return;
    *buttons |= MOUSE_LEFT;
    if (input.on_player) { // where the walker stands before this frame's step
        *x = static_cast<int32_t>(game.player.x) + CELL_PIXELS / 2;
        *y = static_cast<int32_t>(game.player.y) + CELL_PIXELS / 2;
    } else {
        *x = input.col * CELL_PIXELS + CELL_PIXELS / 2;
        *y = input.row * CELL_PIXELS + CELL_PIXELS / 2;
    }
}

// A left press off the board is dropped, but the right button still counts. The walker is tested
// before the cell beneath it, and a press on it leaves col and row at 0.
PlayInput play_input_from_pointer(int32_t x, int32_t y, int32_t buttons) {
    PlayInput input;
    input.right = (buttons & MOUSE_RIGHT) != 0;
    if ((buttons & MOUSE_LEFT) && pixel_on_board(x, y)) {
        input.left = true;
        input.on_player = over_player(x, y);
        if (!input.on_player) {
            input.col = x / CELL_PIXELS;
            input.row = y / CELL_PIXELS;
        }
    }
    return input;
}

PlayResult play_frame_result() {
    // A death in the same frame as the goal fails this test and falls through to Missed.
    if (game.phase == Clear && !game.dead) return PlayResult::Cleared;
    if (game.dead || game.phase != Play) return PlayResult::Missed;
    return PlayResult::Playing;
}

bool solution_play_passes(const PlayEnd& end) {
    return end.clean_clear && end.time_left >= MIN_TIME_LEFT;
}

// Reports only the first rule broken. The idle play is judged first, because a stage that clears
// by itself proves nothing about the inputs. The shifted plays must also meet the clock rule, so a
// shifted clear with 19 units left is refused.
std::string solution_refusal(const PlayEnd& written, const PlayEnd& idle, const PlayEnd& earlier,
                             const PlayEnd& later) {
    const std::string slack = std::to_string(SOLUTION_SLACK_FRAMES) + " frames ";
    if (idle.clean_clear)
        return "the stage clears with no input at all (frame " + std::to_string(idle.frame) + ")";
    if (!written.clean_clear) return "played again, the inputs do not clear the stage";
    if (written.time_left < MIN_TIME_LEFT)
        return "the clear leaves " + std::to_string(written.time_left) +
               " of the clock; at least " + std::to_string(MIN_TIME_LEFT) + " must be left";
    if (!solution_play_passes(earlier))
        return "with every input " + slack + "earlier the stage is not cleared";
    if (!solution_play_passes(later))
        return "with every input " + slack + "later the stage is not cleared";
    return "";
}
