/*
 * Folds the fields of a GameState into one 64-bit number with a running byte hash, so two records
 * can be compared by a single value. game_digest feeds one Fnv from start to finish, and add_actor
 * and add_particle continue that same hash for the nested records. The order of the add calls is
 * part of the result, so moving one changes the digests even when the game state is the same.
 */
#include "game_digest.h"

#include <cstring>
#include <initializer_list>
#include <type_traits>

namespace {

// Xor comes before multiply, so position counts: 1 then 2 hashes differently from 2 then 1, and a
// zero byte still changes h through the multiply.
struct Fnv {
    uint64_t h = 0xcbf29ce484222325ull;
    template <typename T> void add(T value) {
        // Refuses whole structs, whose padding bytes would otherwise be hashed along with the
        // fields.
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
        // The bytes go in as they lie in memory, so digests agree only between targets with the
        // same byte order.
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            h ^= b;
            h *= 0x100000001b3ull;
        }
    }
};

void add_actor(Fnv& f, const Actor& a) {
    f.add(a.x);
    f.add(a.y);
    f.add(a.vx);
    f.add(a.saved_vx);
    f.add(a.vy);
    f.add(a.alive);
    f.add(a.kind);
    f.add(a.ceiling);
    f.add(a.flip_charge);
    f.add(a.image);
    f.add(a.height);
    f.add(a.width);
    f.add(a.hit_height);
    f.add(a.hit_width);
    f.add(a.grounded);
}

void add_particle(Fnv& f, const Particle& p) {
    f.add(p.x);
    f.add(p.y);
    f.add(p.vx);
    f.add(p.vy);
    f.add(p.speed);
    f.add(p.scale);
    f.add(p.gravity);
    f.add(p.life);
    f.add(p.image);
}

// The sizes the field lists below were written for, the same on every
// target (no pointers, no longs): a field added to the record changes them
// and stops the build until the digest covers it too.
static_assert(sizeof(Actor) == 60);
static_assert(sizeof(Particle) == 36);
static_assert(sizeof(Cell) == 8);
static_assert(sizeof(GameState) == 51864);

} // namespace

uint64_t game_digest(const GameState& s) {
    Fnv f;
    // A braced list in a range-for needs elements of one type, so a field of another type has to
    // be added by a call of its own.
    for (int32_t v :
         {s.snd_door_open,    s.snd_goal,   s.snd_get,         s.snd_damage,      s.snd_break,
          s.snd_place,        s.snd_remove, s.snd_flip,        s.snd_warp,        s.img_title,
          s.img_status_panel, s.img_back,   s.img_game_over,   s.img_life,        s.img_key,
          s.img_block_icon,   s.img_glow,   s.img_background1, s.img_background2, s.img_cursor})
        f.add(v);
    for (int32_t v : {s.lives, s.score, s.hi_score, s.time_left, s.continue_stage, s.stage, s.keys,
                      s.pickaxes, s.block_stock, s.miss_timer, s.trigger_timer})
        f.add(v);
    f.add(s.dead);
    f.add(s.blue_red_state);
    f.add(s.green_yellow_state);
    f.add(s.selected_col);
    f.add(s.selected_row);
    f.add(s.title_delay);
    f.add(s.pad);
    for (const Actor& e : s.enemies) add_actor(f, e);
    for (const auto& column : s.board)
        for (const Cell& c : column) {
            f.add(c.kind);
            f.add(c.solid);
        }
    add_actor(f, s.player);
    for (int32_t image : s.tile_images) f.add(image);
    for (const Particle& p : s.particles) add_particle(f, p);
    f.add(s.phase);
    f.add(s.title_cursor);
    f.add(s.new_game_colour);
    f.add(s.continue_colour);
    f.add(s.title_started);
    f.add(s.click_timer);
    f.add(s.second_timer);
    f.add(s.glow_angle);
    f.add(s.clear_bonus_pending);
    return f.h;
}
