#include "stage_search.h"

#include "platform/headless/headless.h"
#include "play/play.h"

#include <algorithm>
#include <bitset>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

constexpr int CELLS = BOARD_SIZE * BOARD_SIZE;
constexpr int CLICK_HOLD = 3;      // frames a searched click holds the left button
constexpr int EDIT_READY = 10;     // click_timer from which the next step may edit
constexpr int TRIGGER_READY = 100; // trigger_timer from which the next step may trigger
constexpr int MOST_ROUNDS = 15;    // the remaining actions fit in four bits of the visited table

// The inputs a state carries into its next frames.
struct Pending {
    enum Left : int8_t { None, OnCell, OnWalker };
    int8_t left = None;
    int8_t col = 0, row = 0;
    int8_t left_frames = 0; // frames the left button stays held
    int8_t right = 0;       // the right button held until the flip comes
    int16_t right_from = 0; // the frame it was pressed (not part of the state)
};

// The solution so far as a chain of inputs, shared between states.
struct Step {
    int parent;
    StageInput input;
};

struct Node {
    int steps = -1; // last input, -1 for none
    int actions = 0;
    Pending pending;
    size_t record = 0; // offset of the record in its layer's bytes
};

// What of the game record play depends on, in a compact copy: the board's
// kinds and solid flags, the player, the enemies that were spawned and the
// counters of the attempt.
struct RecordLayout {
    int enemies = 0; // enemy slots in use at the start; play never spawns more
    size_t bytes() const { return CELLS + CELLS / 8 + sizeof(Actor) * (1 + enemies) + 16 * 4; }
};

void put(uint8_t*& out, const void* data, size_t size) {
    std::memcpy(out, data, size);
    out += size;
}
void take(const uint8_t*& in, void* data, size_t size) {
    std::memcpy(data, in, size);
    in += size;
}

int32_t* const COUNTERS[] = {
    &game.keys,        &game.pickaxes,     &game.block_stock,  &game.trigger_timer,
    &game.click_timer, &game.second_timer, &game.time_left,    &game.lives,
    &game.score,       &game.miss_timer,   &game.selected_col, &game.selected_row,
};

void capture(const RecordLayout& layout, uint8_t* out) {
    uint8_t solid[CELLS / 8] = {};
    for (int i = 0; i < CELLS; i++) {
        const Cell& c = game.board[i / BOARD_SIZE][i % BOARD_SIZE];
        *out++ = static_cast<uint8_t>(c.kind);
        if (c.solid) solid[i / 8] |= static_cast<uint8_t>(1u << (i % 8));
    }
    put(out, solid, sizeof solid);
    put(out, &game.player, sizeof(Actor));
    put(out, game.enemies, sizeof(Actor) * layout.enemies);
    for (int32_t* counter : COUNTERS) put(out, counter, 4);
    int32_t flags = game.dead | game.blue_red_state << 8 | game.green_yellow_state << 16;
    put(out, &flags, 4);
    int32_t phase = game.phase;
    put(out, &phase, 4);
}

void restore(const RecordLayout& layout, const uint8_t* in) {
    for (int i = 0; i < CELLS; i++) game.board[i / BOARD_SIZE][i % BOARD_SIZE].kind = *in++;
    for (int i = 0; i < CELLS; i++)
        game.board[i / BOARD_SIZE][i % BOARD_SIZE].solid = (in[i / 8] >> (i % 8)) & 1;
    in += CELLS / 8;
    take(in, &game.player, sizeof(Actor));
    take(in, game.enemies, sizeof(Actor) * layout.enemies);
    for (int32_t* counter : COUNTERS) take(in, counter, 4);
    int32_t flags = 0, phase = 0;
    take(in, &flags, 4);
    take(in, &phase, 4);
    game.dead = flags & 0xff;
    game.blue_red_state = (flags >> 8) & 0xff;
    game.green_yellow_state = (flags >> 16) & 0xff;
    game.phase = static_cast<GamePhase>(phase);
}

// A 64-bit hash of what the future of a state depends on: the clock is left
// out (a state met earlier can do all a later copy can), and the timers are
// cut where their tests stop telling values apart.
struct Hasher {
    uint64_t h = 0x243F6A8885A308D3ull;
    void add(uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xBF58476D1CE4E5B9ull;
    }
    void add_float(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        add(bits);
    }
    void add_actor(const Actor& a) {
        add_float(a.x);
        add_float(a.y);
        add_float(a.vx);
        add_float(a.saved_vx);
        add_float(a.vy);
        add(static_cast<uint64_t>(a.alive > 0) | a.ceiling << 1 | a.grounded << 2 |
            static_cast<uint64_t>(a.kind & 0xff) << 8 |
            static_cast<uint64_t>(static_cast<uint32_t>(a.flip_charge)) << 16);
    }
};

// With no action left only the walker's own way matters: the enemies that do
// not eat blocks can end it but never change it. `with_enemies` false leaves
// those enemies out.
uint64_t state_hash(const RecordLayout& layout, const Pending& p, bool with_enemies = true) {
    Hasher hs;
    for (int c = 0; c < BOARD_SIZE; c++) {
        uint64_t word = 0;
        for (int r = 0; r < BOARD_SIZE; r++) {
            const Cell& cell = game.board[c][r];
            word = word * 131 + static_cast<uint64_t>(cell.kind) * 2 + (cell.solid & 1);
            if (r % 6 == 5) hs.add(word), word = 0;
        }
        hs.add(word);
    }
    hs.add_actor(game.player);
    for (int e = 0; e < layout.enemies; e++)
        if (game.enemies[e].alive > 0 && (with_enemies || game.enemies[e].kind == ENEMY_BREAKER))
            hs.add_actor(game.enemies[e]);
        else
            hs.add(0xdead);
    hs.add(static_cast<uint64_t>(game.keys) | static_cast<uint64_t>(game.pickaxes) << 8 |
           static_cast<uint64_t>(game.block_stock) << 16 | static_cast<uint64_t>(game.lives) << 24 |
           static_cast<uint64_t>(std::min(game.click_timer, EDIT_READY)) << 32 |
           static_cast<uint64_t>(std::min(game.trigger_timer, TRIGGER_READY)) << 40);
    hs.add(static_cast<uint64_t>(game.blue_red_state) | game.green_yellow_state << 8 |
           static_cast<uint64_t>(game.selected_col & 0xff) << 16 |
           static_cast<uint64_t>(game.selected_row & 0xff) << 24);
    hs.add(static_cast<uint64_t>(p.left) | static_cast<uint64_t>(p.col & 0xff) << 8 |
           static_cast<uint64_t>(p.row & 0xff) << 16 | static_cast<uint64_t>(p.left_frames) << 24 |
           static_cast<uint64_t>(p.right) << 32);
    return hs.h;
}

// States met so far in a round: by hash, the earliest frame it was met with
// the most actions still in hand. A state is played on only when no entry is
// at least as early with at least as many actions in hand. Open addressing.
class Visited {
  public:
    Visited() { grow_to(size_t{1} << 20); }
    // False when an entry dominates (frame, in_hand); else records it.
    bool improve(uint64_t hash, int frame, int in_hand) {
        if (used_ * 10 > keys_.size() * 7) grow_to(keys_.size() * 2);
        uint64_t key = hash | 1; // 0 marks a free slot
        size_t mask = keys_.size() - 1;
        for (size_t i = (key >> 24) & mask;; i = (i + 1) & mask) {
            if (keys_[i] == 0) {
                keys_[i] = key;
                marks_[i] = pack(frame, in_hand);
                used_++;
                return true;
            }
            if (keys_[i] != key) continue;
            int old_frame = marks_[i] >> 8, old_hand = marks_[i] & 0xff;
            if (old_frame <= frame && old_hand >= in_hand) return false;
            if (in_hand > old_hand || (in_hand == old_hand && frame < old_frame))
                marks_[i] = pack(frame, in_hand);
            return true;
        }
    }
    size_t size() const { return used_; }

  private:
    static uint32_t pack(int frame, int in_hand) {
        return static_cast<uint32_t>(frame) << 8 | static_cast<uint32_t>(in_hand);
    }
    void grow_to(size_t slots) {
        std::vector<uint64_t> old_keys;
        std::vector<uint32_t> old_marks;
        old_keys.swap(keys_);
        old_marks.swap(marks_);
        keys_.assign(slots, 0);
        marks_.assign(slots, 0);
        size_t mask = slots - 1;
        for (size_t j = 0; j < old_keys.size(); j++) {
            if (old_keys[j] == 0) continue;
            size_t i = (old_keys[j] >> 24) & mask;
            while (keys_[i] != 0) i = (i + 1) & mask;
            keys_[i] = old_keys[j];
            marks_[i] = old_marks[j];
        }
    }
    std::vector<uint64_t> keys_;
    std::vector<uint32_t> marks_;
    size_t used_ = 0;
};

// The walker's states met in one play-out: a way that comes back to one of
// them goes round for ever and never reaches the goal.
class Loop {
  public:
    void clear() {
        generation_++;
        if (generation_ == 0) std::fill(marks_.begin(), marks_.end(), 0), generation_ = 1;
    }
    // True when `hash` was met before in this play-out.
    bool seen(uint64_t hash) {
        size_t mask = keys_.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            if (marks_[i] != generation_) {
                keys_[i] = hash;
                marks_[i] = generation_;
                return false;
            }
            if (keys_[i] == hash) return true;
        }
    }

  private:
    std::vector<uint64_t> keys_ = std::vector<uint64_t>(4096);
    std::vector<uint32_t> marks_ = std::vector<uint32_t>(4096);
    uint32_t generation_ = 1;
};

using Touched = std::bitset<CELLS>;

int cell_index(int col, int row) {
    return col * BOARD_SIZE + row;
}

// Cells an actor's rules may read in a step: its box and one cell around it,
// mapped back through the quarter turns made since the state being expanded
// (a cell at column c, row r after a turn stood at column r, row 19 - c).
void mark_around(const Actor& a, int turns, Touched& touched) {
    int left = trunc_to_int(a.x) / CELL_PIXELS - 1,
        right = trunc_to_int(a.x + a.width - 1) / CELL_PIXELS + 1;
    int top = trunc_to_int(a.y) / CELL_PIXELS - 1,
        bottom = trunc_to_int(a.y + a.height - 1) / CELL_PIXELS + 1;
    for (int c = std::max(0, left); c <= std::min(BOARD_SIZE - 1, right); c++)
        for (int r = std::max(0, top); r <= std::min(BOARD_SIZE - 1, bottom); r++) {
            int col = c, row = r;
            for (int t = 0; t < turns % 4; t++) {
                int back_col = row, back_row = BOARD_SIZE - 1 - col;
                col = back_col;
                row = back_row;
            }
            touched.set(static_cast<size_t>(cell_index(col, row)));
        }
}

void mark_actors(const RecordLayout& layout, int turns, Touched& touched) {
    mark_around(game.player, turns, touched);
    for (int e = 0; e < layout.enemies; e++)
        if (living_enemy(game.enemies[e])) mark_around(game.enemies[e], turns, touched);
}

bool turned_this_step() {
    return game.trigger_timer == 0 &&
           cell_kind(board_cell_at(static_cast<double>(game.player.x) + game.player.width / 2,
                                   static_cast<double>(game.player.y) + game.player.height / 2)) ==
               Rotator;
}

enum class Run { Alive, Cleared, Lost };

class Search {
  public:
    Search(const GameState& start, const SearchSettings& settings)
        : start_(start), settings_(settings) {
        for (int e = 0; e < ENEMY_COUNT; e++)
            if (start.enemies[e].alive > 0) layout_.enemies = e + 1;
    }

    SearchResult run() {
        auto began = std::chrono::steady_clock::now();
        int last_round = std::min(settings_.most_actions, MOST_ROUNDS - 1);
        for (int budget = 0; budget <= last_round; budget++) {
            bool full = sweep(budget);
            if (settings_.tell_rounds)
                std::fprintf(stderr, "round %d: %s, %ld states, %ld frames, %.1f s\n", budget,
                             !result_.solutions.empty() ? "clears"
                             : full                     ? "no clear"
                                                        : "cut short",
                             result_.states, result_.frames,
                             std::chrono::duration<double>(std::chrono::steady_clock::now() - began)
                                 .count());
            if (!result_.solutions.empty()) {
                result_.fewest = budget;
                break;
            }
            if (!full) {
                result_.cut_short = true;
                break;
            }
            result_.complete = budget;
        }
        result_.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        return result_;
    }

  private:
    // One round: every way with at most `budget` actions, swept frame by
    // frame. The states that may still act are held step by step; a state
    // with no action left is played out at once. False when a step held more
    // states than allowed.
    bool sweep(int budget) {
        budget_ = budget;
        long round_began = result_.frames;
        visited_ = Visited();
        steps_.clear();
        game = start_;
        std::vector<Node> layer(1);
        std::vector<uint8_t> bytes(layout_.bytes());
        capture(layout_, bytes.data());
        for (int frame = 0; !layer.empty(); frame += settings_.grid) {
            next_.clear();
            next_bytes_.clear();
            for (const Node& node : layer) {
                expand(node, bytes.data() + node.record, frame);
                if (static_cast<long>(next_.size()) > settings_.most_states ||
                    result_.frames > settings_.most_frames ||
                    (budget == settings_.most_actions &&
                     result_.frames - round_began > settings_.last_round_frames))
                    return false;
            }
            result_.states += static_cast<long>(layer.size());
            layer.swap(next_);
            bytes.swap(next_bytes_);
        }
        return true;
    }

    void set_mouse(Pending& p) {
        release_mouse();
        if (p.left_frames > 0) {
            headless.mouse_buttons |= MOUSE_LEFT;
            if (p.left == Pending::OnCell) {
                headless.mouse_x = p.col * CELL_PIXELS + CELL_PIXELS / 2;
                headless.mouse_y = p.row * CELL_PIXELS + CELL_PIXELS / 2;
            } else {
                headless.mouse_x = static_cast<int>(game.player.x) + CELL_PIXELS / 2;
                headless.mouse_y = static_cast<int>(game.player.y) + CELL_PIXELS / 2;
            }
            p.left_frames--;
        }
        if (p.right) headless.mouse_buttons |= MOUSE_RIGHT;
    }

    int add_step(int parent, const StageInput& input) {
        steps_.push_back({parent, input});
        return static_cast<int>(steps_.size()) - 1;
    }

    // Plays `frames` frames from `frame` with the node's inputs; `touched`
    // (when given) collects the cells the actors come near. A clear counts
    // when it is clean and leaves the clock a solution must leave.
    Run play(Node& n, int frame, int frames, Touched* touched, int* turns) {
        for (int f = frame; f < frame + frames; f++) {
            set_mouse(n.pending);
            uint8_t ceiling = game.player.ceiling;
            game.pad = 0;
            headless.pad = 0;
            play_step();
            result_.frames++;
            if (turns && turned_this_step()) ++*turns;
            if (touched) mark_actors(layout_, turns ? *turns : 0, *touched);
            if (n.pending.right && game.player.ceiling != ceiling) {
                n.steps = add_step(n.steps, right_input(n.pending.right_from, f));
                n.pending.right = 0;
            }
            if (game.phase == Clear && !game.dead) {
                if (game.lives < 3 || game.time_left < settings_.least_time_left) return Run::Lost;
                if (n.pending.right)
                    n.steps = add_step(n.steps, right_input(n.pending.right_from, f));
                return Run::Cleared;
            }
            if (game.dead || game.phase != Play || game.time_left < settings_.least_time_left)
                return Run::Lost;
        }
        return Run::Alive;
    }

    static StageInput right_input(int from, int last) {
        StageInput in;
        in.kind = StageInput::Right;
        in.frame = from;
        in.hold = last - from + 1;
        return in;
    }

    void found(const Node& n) {
        std::vector<StageInput> inputs;
        for (int s = n.steps; s >= 0; s = steps_[static_cast<size_t>(s)].parent)
            inputs.push_back(steps_[static_cast<size_t>(s)].input);
        std::sort(inputs.begin(), inputs.end(),
                  [](const StageInput& a, const StageInput& b) { return a.frame < b.frame; });
        // One clear of each way (the same inputs at other frames are the same way).
        std::string way;
        for (const StageInput& in : inputs)
            way += std::to_string(in.kind) + "," + std::to_string(in.col) + "," +
                   std::to_string(in.row) + ";";
        if (std::find(ways_.begin(), ways_.end(), way) != ways_.end()) return;
        ways_.push_back(way);
        result_.ways++;
        if (static_cast<int>(result_.solutions.size()) < settings_.most_solutions)
            result_.solutions.push_back(inputs);
    }

    // A state that may still act, after its step, into the next step's states.
    void keep(Node& child, Run run, int frame) {
        if (run == Run::Cleared) found(child);
        if (run != Run::Alive) return;
        if (!visited_.improve(state_hash(layout_, child.pending), frame, budget_ - child.actions))
            return;
        child.record = next_bytes_.size();
        next_bytes_.resize(next_bytes_.size() + layout_.bytes());
        capture(layout_, next_bytes_.data() + child.record);
        next_.push_back(child);
    }

    // A state with no action left, played on from `frame` until it clears,
    // fails, or meets a state as good met before. The inputs it recorded go
    // again unless it cleared.
    void play_out(Node& n, int frame, size_t steps_before) {
        loop_.clear();
        for (int f = frame;; f += settings_.grid) {
            Run run = play(n, f, settings_.grid, nullptr, nullptr);
            if (run == Run::Cleared) {
                found(n);
                return;
            }
            if (run == Run::Lost ||
                !visited_.improve(state_hash(layout_, n.pending), f + settings_.grid, 0) ||
                loop_.seen(state_hash(layout_, n.pending, false)))
                break;
        }
        steps_.resize(steps_before);
    }

    // The actions worth trying now: cells some actor comes near within the
    // reach, the walker, the right button.
    std::vector<Pending> actions(const Node& node, const Touched& touched, bool can_edit) {
        std::vector<Pending> out;
        if (!node.pending.right) {
            Pending p = node.pending;
            p.right = 1;
            out.push_back(p);
        }
        if (!can_edit) return out;
        Pending base = node.pending;
        base.left_frames = CLICK_HOLD;
        if (game.player.flip_charge == FLIP_CHARGE_FULL) {
            Pending p = base;
            p.left = Pending::OnWalker;
            out.push_back(p);
        }
        for (int c = 0; c < BOARD_SIZE; c++)
            for (int r = 0; r < BOARD_SIZE; r++)
                if (worth_clicking(c, r, touched)) {
                    Pending p = base;
                    p.left = Pending::OnCell;
                    p.col = static_cast<int8_t>(c);
                    p.row = static_cast<int8_t>(r);
                    out.push_back(p);
                }
        return out;
    }

    static bool near(int c, int r, const Touched& touched) {
        return c >= 0 && r >= 0 && c < BOARD_SIZE && r < BOARD_SIZE &&
               touched.test(static_cast<size_t>(cell_index(c, r)));
    }

    bool worth_clicking(int c, int r, const Touched& touched) const {
        int kind = game.board[c][r].kind;
        int x = c * CELL_PIXELS + CELL_PIXELS / 2, y = r * CELL_PIXELS + CELL_PIXELS / 2;
        switch (kind) {
        case Brick: return near(c, r, touched);
        case HardBrick: return game.pickaxes > 0 && near(c, r, touched);
        // Taking a block back far from everyone only refills the stock, so
        // it is tried when the stock is empty, the last moment it can matter.
        case PlacedBlock: return near(c, r, touched) || game.block_stock == 0;
        case Empty:
            if (game.block_stock <= 0 || !near(c, r, touched) || inside(game.player, x, y))
                return false;
            for (int e = 0; e < layout_.enemies; e++)
                if (living_enemy(game.enemies[e]) && inside(game.enemies[e], x, y)) return false;
            return true;
        case MovableBlock: // its marks are what the next click may use
            return near(c, r, touched) || near(c + 1, r, touched) || near(c - 1, r, touched) ||
                   near(c, r + 1, touched) || near(c, r - 1, touched);
        case MoveTarget:
            return near(c, r, touched) || near(game.selected_col, game.selected_row, touched);
        default: return false;
        }
    }

    static bool inside(const Actor& a, int x, int y) {
        return a.x < x && x < a.x + CELL_PIXELS && a.y < y && y < a.y + CELL_PIXELS;
    }

    void expand(const Node& node, const uint8_t* record, int frame) {
        restore(layout_, record);
        Node wait = node;
        if (node.actions >= budget_) {
            play_out(wait, frame, steps_.size());
            return;
        }
        // Waiting, and looking `reach` frames ahead for the cells that matter.
        bool can_edit = node.pending.left_frames == 0 && game.click_timer >= EDIT_READY;
        Touched touched;
        int turns = 0;
        if (can_edit) mark_actors(layout_, 0, touched);
        Run waited = play(wait, frame, settings_.grid, can_edit ? &touched : nullptr, &turns);
        keep(wait, waited, frame + settings_.grid);
        if (waited == Run::Alive && can_edit) {
            Node ahead = wait;
            size_t steps_before = steps_.size();
            play(ahead, frame + settings_.grid, settings_.reach - settings_.grid, &touched, &turns);
            steps_.resize(steps_before);
        }
        restore(layout_, record);
        for (const Pending& p : actions(node, touched, can_edit)) {
            restore(layout_, record);
            size_t steps_before = steps_.size();
            Node child = node;
            child.pending = p;
            if (p.right && !node.pending.right)
                child.pending.right_from = static_cast<int16_t>(frame);
            child.actions++;
            if (p.left_frames > 0) child.steps = add_step(child.steps, left_input(p, frame));
            if (child.actions >= budget_) {
                play_out(child, frame, steps_before);
                continue;
            }
            keep(child, play(child, frame, settings_.grid, nullptr, nullptr),
                 frame + settings_.grid);
        }
    }

    static StageInput left_input(const Pending& p, int frame) {
        StageInput in;
        in.kind = p.left == Pending::OnCell ? StageInput::Click : StageInput::OnPlayer;
        in.frame = frame;
        in.hold = CLICK_HOLD;
        in.col = p.col;
        in.row = p.row;
        return in;
    }

    const GameState& start_;
    SearchSettings settings_;
    RecordLayout layout_;
    SearchResult result_;
    int budget_ = 0;
    Visited visited_;
    Loop loop_;
    std::vector<Step> steps_;
    std::vector<std::string> ways_; // the clears found, each as its inputs without frames
    std::vector<Node> next_;
    std::vector<uint8_t> next_bytes_;
};

} // namespace

SearchResult search_fewest_actions(const GameState& start, const SearchSettings& settings) {
    Search search(start, settings);
    return search.run();
}

std::string solution_text(const std::vector<StageInput>& inputs, const char* separator) {
    std::string text;
    char word[64];
    for (const StageInput& in : inputs) {
        if (in.kind == StageInput::Click)
            std::snprintf(word, sizeof word, "click %d %d %d hold %d", in.frame, in.col, in.row,
                          in.hold);
        else if (in.kind == StageInput::OnPlayer)
            std::snprintf(word, sizeof word, "player %d hold %d", in.frame, in.hold);
        else
            std::snprintf(word, sizeof word, "right %d hold %d", in.frame, in.hold);
        if (!text.empty()) text += separator;
        text += word;
    }
    return text;
}

std::string search_result_text(const SearchResult& r) {
    std::ostringstream out;
    out << r.fewest << ' ' << r.complete << ' ' << r.cut_short << ' ' << r.ways << ' ' << r.states
        << ' ' << r.frames << ' ' << r.seconds << '\n';
    for (const std::vector<StageInput>& inputs : r.solutions) out << solution_text(inputs) << '\n';
    return out.str();
}

// One input of solution_text's form.
static bool read_input(std::istringstream& in, StageInput& input) {
    std::string kind, hold;
    if (!(in >> kind >> input.frame)) return false;
    input.kind = kind == "click"    ? StageInput::Click
                 : kind == "player" ? StageInput::OnPlayer
                                    : StageInput::Right;
    if (kind == "click" && !(in >> input.col >> input.row)) return false;
    if (!(in >> hold >> input.hold) || hold != "hold") return false;
    return kind == "click" || kind == "player" || kind == "right";
}

bool read_search_result(const std::string& text, SearchResult& r) {
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line)) return false;
    std::istringstream head(line);
    if (!(head >> r.fewest >> r.complete >> r.cut_short >> r.ways >> r.states >> r.frames >>
          r.seconds))
        return false;
    r.solutions.clear();
    while (std::getline(lines, line)) {
        std::vector<StageInput> inputs;
        std::string part;
        for (size_t start = 0; start < line.size();) {
            size_t end = line.find("; ", start);
            part = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
            std::istringstream in(part);
            StageInput input;
            if (!read_input(in, input)) return false;
            inputs.push_back(input);
            start = end == std::string::npos ? line.size() : end + 2;
        }
        r.solutions.push_back(inputs);
    }
    return true;
}
